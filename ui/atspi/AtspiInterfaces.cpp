// The AT-SPI2 interfaces of the application root and of every node, served on the bridge's
// thread from the last snapshot of each window: Accessible, Application, Component, Action,
// Text, Table, TableCell, Value, and the Cache. Actions are queued for the window's thread.
#include <cmath>
#include <cstring>

#include "ui/AccessibleLookup.h"
#include "ui/ClientNumbers.h"
#include "ui/atspi/AtspiNames.h"
#include "ui/atspi/BridgeImpl.h"
#include "ui/atspi/TextUnits.h"

namespace ui::atspi {
namespace {

constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
constexpr const char* kApplication = "org.a11y.atspi.Application";
constexpr const char* kComponent = "org.a11y.atspi.Component";
constexpr const char* kAction = "org.a11y.atspi.Action";
constexpr const char* kText = "org.a11y.atspi.Text";
constexpr const char* kTable = "org.a11y.atspi.Table";
constexpr const char* kTableCell = "org.a11y.atspi.TableCell";
constexpr const char* kValue = "org.a11y.atspi.Value";

// AT-SPI2 coordinate types.
constexpr std::uint32_t kScreenCoordinates = 0;
constexpr std::uint32_t kParentCoordinates = 2;
constexpr std::uint32_t kWidgetLayer = 3;
constexpr std::uint32_t kWindowLayer = 7;

BridgeImpl& Self(void* data) {
  return *static_cast<BridgeImpl*>(data);
}

std::vector<const char*> InterfacesOf(const Target& target) {
  if (target.root) return {kAccessible, kApplication};
  const AccessibleNode& node = *target.node;
  std::vector<const char*> names{kAccessible, kComponent};
  if (!node.actions.empty()) names.push_back(kAction);
  if (node.role == AccessibleRole::Label || node.role == AccessibleRole::TableCell)
    names.push_back(kText);
  if (node.role == AccessibleRole::Table) names.push_back(kTable);
  if (node.role == AccessibleRole::TableCell) names.push_back(kTableCell);
  if (node.hasValue) names.push_back(kValue);
  return names;
}

// Which objects have an interface: sd-bus asks before it dispatches to the interface's table.
int Find(sd_bus*, const char* path, const char* interface, void* data, void** found,
         sd_bus_error*) {
  Target target;
  if (!Self(data).Resolve(path, target)) return 0;
  for (const char* name : InterfacesOf(target)) {
    if (std::strcmp(name, interface) == 0) {
      *found = data;
      return 1;
    }
  }
  return 0;
}

// The object a method call or property read is for; false (with a D-Bus error) when it is gone.
bool TargetOf(void* data, const char* path, Target& target, sd_bus_error* error) {
  if (Self(data).Resolve(path, target)) return true;
  Sd().sd_bus_error_set(error, SD_BUS_ERROR_UNKNOWN_OBJECT, "The object is gone");
  return false;
}
bool TargetOf(void* data, sd_bus_message* message, Target& target, sd_bus_error* error) {
  return TargetOf(data, Sd().sd_bus_message_get_path(message), target, error);
}

// A reply built in parts; sent when complete.
class Reply {
 public:
  explicit Reply(sd_bus_message* call) {
    status_ = Sd().sd_bus_message_new_method_return(call, &m_);
  }
  ~Reply() { Sd().sd_bus_message_unref(m_); }
  Reply(const Reply&) = delete;
  Reply& operator=(const Reply&) = delete;
  sd_bus_message* operator*() { return m_; }
  // Keeps the first failure of the parts appended.
  Reply& operator<<(int status) {
    if (status_ >= 0 && status < 0) status_ = status;
    return *this;
  }
  int Send() { return status_ < 0 ? status_ : Sd().sd_bus_send(nullptr, m_, nullptr); }

 private:
  sd_bus_message* m_ = nullptr;
  int status_ = 0;
};

// The node's rectangle in the coordinates a client asked for.
Rect Extents(const Target& target, std::uint32_t coordinates) {
  Rect r = target.node->bounds;
  if (coordinates == kScreenCoordinates)
    return r.Offset(target.view->origin.x, target.view->origin.y);
  const AccessibleNode* parent = NodeOf(*target.view->tree, target.node->parent);
  if (coordinates == kParentCoordinates && parent != nullptr)
    return r.Offset(-parent->bounds.left, -parent->bounds.top);
  return r;
}

// ---- Accessible

int GetName(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void* data,
            sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, path, t, error)) return -ENOENT;
  return Sd().sd_bus_message_append(
      reply, "s", t.root ? Self(data).applicationName.c_str() : t.node->name.c_str());
}

int GetEmptyString(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                   sd_bus_error*) {
  return Sd().sd_bus_message_append(reply, "s", "");
}

int GetLocaleProperty(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                      sd_bus_error*) {
  return Sd().sd_bus_message_append(reply, "s", "en_US");
}

int GetParent(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply,
              void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, path, t, error)) return -ENOENT;
  return Self(data).AppendParent(reply, t);
}

// The children of a target as (slot, id) pairs.
std::vector<std::pair<int, int>> ChildrenOf(const BridgeImpl& bridge, const Target& t) {
  std::vector<std::pair<int, int>> children;
  if (t.root) {
    for (int slot : bridge.Frames()) children.emplace_back(slot, 0);
  } else {
    for (int id : t.node->children) children.emplace_back(t.slot, id);
  }
  return children;
}

int GetChildCount(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply,
                  void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, path, t, error)) return -ENOENT;
  return Sd().sd_bus_message_append(reply, "i", static_cast<int>(ChildrenOf(Self(data), t).size()));
}

int GetChildAtIndex(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  int index = 0;
  if (int r = Sd().sd_bus_message_read(m, "i", &index); r < 0) return r;
  const auto children = ChildrenOf(Self(data), t);
  Reply reply(m);
  if (index < 0 || static_cast<std::size_t>(index) >= children.size()) {
    reply << Self(data).AppendReference(*reply, -1, 0);
  } else {
    const auto& child = children[static_cast<std::size_t>(index)];
    reply << Self(data).AppendReference(*reply, child.first, child.second);
  }
  return reply.Send();
}

int GetChildren(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  Reply reply(m);
  reply << Sd().sd_bus_message_open_container(*reply, 'a', "(so)");
  for (const auto& child : ChildrenOf(Self(data), t))
    reply << Self(data).AppendReference(*reply, child.first, child.second);
  reply << Sd().sd_bus_message_close_container(*reply);
  return reply.Send();
}

// A frame's index is its window's among the application's.
int IndexOf(const BridgeImpl& bridge, const Target& t) {
  if (t.root) return -1;
  if (t.node->parent < 0) {
    const std::vector<int> frames = bridge.Frames();
    return static_cast<int>(std::find(frames.begin(), frames.end(), t.slot) - frames.begin());
  }
  return IndexInParent(*t.view->tree, t.id);
}

int GetIndexInParent(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  return Sd().sd_bus_reply_method_return(m, "i", IndexOf(Self(data), t));
}

int GetRelationSet(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  Reply reply(m);
  reply << Sd().sd_bus_message_append(*reply, "a(ua(so))", 0);
  return reply.Send();
}

std::uint32_t RoleOf(const Target& t) {
  return t.root ? RoleApplication : RoleNumber(t.node->role);
}

int GetRole(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  return Sd().sd_bus_reply_method_return(m, "u", RoleOf(t));
}

int GetRoleName(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  return Sd().sd_bus_reply_method_return(m, "s", t.root ? "application" : RoleName(t.node->role));
}

std::vector<std::uint32_t> StatesOf(const Target& t) {
  return t.root ? std::vector<std::uint32_t>(2, 0) : StateWords(*t.node);
}

int AppendStates(sd_bus_message* message, const Target& t) {
  const std::vector<std::uint32_t> words = StatesOf(t);
  return Sd().sd_bus_message_append_array(message, 'u', words.data(),
                                          words.size() * sizeof(std::uint32_t));
}

int GetState(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  Reply reply(m);
  reply << AppendStates(*reply, t);
  return reply.Send();
}

int GetAttributes(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  Reply reply(m);
  if (!t.root && t.node->live == AccessibleLive::Polite) {
    // A status line: announced politely, always as a whole.
    reply << Sd().sd_bus_message_append(*reply, "a{ss}", 4, "live", "polite", "container-live",
                                        "polite", "atomic", "true", "container-atomic", "true");
  } else if (!t.root && !t.node->valueText.empty()) {
    // The value as the window shows it, which screen readers speak instead of the number.
    reply << Sd().sd_bus_message_append(*reply, "a{ss}", 1, "valuetext", t.node->valueText.c_str());
  } else {
    reply << Sd().sd_bus_message_append(*reply, "a{ss}", 0);
  }
  return reply.Send();
}

int GetApplication(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  Reply reply(m);
  reply << Self(data).AppendReference(*reply, t.slot, -1);
  return reply.Send();
}

int AppendInterfaces(sd_bus_message* message, const Target& t) {
  int status = Sd().sd_bus_message_open_container(message, 'a', "s");
  for (const char* name : InterfacesOf(t))
    if (status >= 0) status = Sd().sd_bus_message_append(message, "s", name);
  return status >= 0 ? Sd().sd_bus_message_close_container(message) : status;
}

int GetInterfaces(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  Reply reply(m);
  reply << AppendInterfaces(*reply, t);
  return reply.Send();
}

const sd_bus_vtable kAccessibleTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Name", "s", GetName, 0, 0),
    SD_BUS_PROPERTY("Description", "s", GetEmptyString, 0, 0),
    SD_BUS_PROPERTY("Parent", "(so)", GetParent, 0, 0),
    SD_BUS_PROPERTY("ChildCount", "i", GetChildCount, 0, 0),
    SD_BUS_PROPERTY("Locale", "s", GetLocaleProperty, 0, 0),
    SD_BUS_PROPERTY("AccessibleId", "s", GetEmptyString, 0, 0),
    SD_BUS_METHOD("GetChildAtIndex", "i", "(so)", GetChildAtIndex, 0),
    SD_BUS_METHOD("GetChildren", "", "a(so)", GetChildren, 0),
    SD_BUS_METHOD("GetIndexInParent", "", "i", GetIndexInParent, 0),
    SD_BUS_METHOD("GetRelationSet", "", "a(ua(so))", GetRelationSet, 0),
    SD_BUS_METHOD("GetRole", "", "u", GetRole, 0),
    SD_BUS_METHOD("GetRoleName", "", "s", GetRoleName, 0),
    SD_BUS_METHOD("GetLocalizedRoleName", "", "s", GetRoleName, 0),
    SD_BUS_METHOD("GetState", "", "au", GetState, 0),
    SD_BUS_METHOD("GetAttributes", "", "a{ss}", GetAttributes, 0),
    SD_BUS_METHOD("GetApplication", "", "(so)", GetApplication, 0),
    SD_BUS_METHOD("GetInterfaces", "", "as", GetInterfaces, 0),
    SD_BUS_VTABLE_END};

// ---- Application

int GetToolkitName(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                   sd_bus_error*) {
  return Sd().sd_bus_message_append(reply, "s", "Veltrum");
}

int GetVersion(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
               sd_bus_error*) {
  return Sd().sd_bus_message_append(reply, "s", "1.0");
}

int GetAtspiVersion(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                    sd_bus_error*) {
  return Sd().sd_bus_message_append(reply, "s", "2.1");
}

int GetId(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* data,
          sd_bus_error*) {
  return Sd().sd_bus_message_append(reply, "i", Self(data).applicationId);
}

int SetId(sd_bus*, const char*, const char*, const char*, sd_bus_message* value, void* data,
          sd_bus_error*) {
  return Sd().sd_bus_message_read(value, "i", &Self(data).applicationId);
}

int GetLocale(sd_bus_message* m, void*, sd_bus_error*) {
  return Sd().sd_bus_reply_method_return(m, "s", "en_US");
}

int IgnoreListener(sd_bus_message* m, void*, sd_bus_error*) {
  return Sd().sd_bus_reply_method_return(m, "");
}

const sd_bus_vtable kApplicationTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("ToolkitName", "s", GetToolkitName, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Version", "s", GetVersion, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("AtspiVersion", "s", GetAtspiVersion, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_WRITABLE_PROPERTY("Id", "i", GetId, SetId, 0, 0),
    SD_BUS_METHOD("GetLocale", "u", "s", GetLocale, 0),
    SD_BUS_METHOD("RegisterEventListener", "s", "", IgnoreListener, 0),
    SD_BUS_METHOD("DeregisterEventListener", "s", "", IgnoreListener, 0),
    SD_BUS_VTABLE_END};

// ---- Component

int Contains(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  int x = 0, y = 0;
  std::uint32_t coordinates = 0;
  if (int r = Sd().sd_bus_message_read(m, "iiu", &x, &y, &coordinates); r < 0) return r;
  return Sd().sd_bus_reply_method_return(m, "b", Extents(t, coordinates).Contains({x, y}) ? 1 : 0);
}

int GetAccessibleAtPoint(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  int x = 0, y = 0;
  std::uint32_t coordinates = 0;
  if (int r = Sd().sd_bus_message_read(m, "iiu", &x, &y, &coordinates); r < 0) return r;
  // The point in the form's coordinates, then the deepest node under it.
  const Rect here = Extents(t, coordinates);
  Point at;
  // A point that leaves int's range on the way is far outside every node.
  const bool inRange = MovedPoint(x, y, std::int64_t{t.node->bounds.left} - here.left,
                                  std::int64_t{t.node->bounds.top} - here.top, at);
  // The target itself is not an answer: only a descendant is at the point.
  const int found = inRange ? NodeAt(*t.view->tree, t.id, at) : t.id;
  Reply reply(m);
  reply << Self(data).AppendReference(*reply, found == t.id ? -1 : t.slot,
                                      found == t.id ? 0 : found);
  return reply.Send();
}

int GetExtents(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  std::uint32_t coordinates = 0;
  if (int r = Sd().sd_bus_message_read(m, "u", &coordinates); r < 0) return r;
  const Rect r = Extents(t, coordinates);
  return Sd().sd_bus_reply_method_return(m, "(iiii)", r.left, r.top, r.width, r.height);
}

int GetPosition(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  std::uint32_t coordinates = 0;
  if (int r = Sd().sd_bus_message_read(m, "u", &coordinates); r < 0) return r;
  const Rect r = Extents(t, coordinates);
  return Sd().sd_bus_reply_method_return(m, "ii", r.left, r.top);
}

int GetSize(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  return Sd().sd_bus_reply_method_return(m, "ii", t.node->bounds.width, t.node->bounds.height);
}

int GetLayer(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  return Sd().sd_bus_reply_method_return(
      m, "u", t.node->role == AccessibleRole::Frame ? kWindowLayer : kWidgetLayer);
}

int GetMDIZOrder(sd_bus_message* m, void*, sd_bus_error*) {
  return Sd().sd_bus_reply_method_return(m, "n", static_cast<std::int16_t>(-1));
}

int GetAlpha(sd_bus_message* m, void*, sd_bus_error*) {
  return Sd().sd_bus_reply_method_return(m, "d", 1.0);
}

// Queues an action for the target; the reply says whether it was queued.
int Request(sd_bus_message* m, void* data, const Target& t, AccessibleAction action,
            int value = 0) {
  Self(data).Queue(t.slot, {t.id, action, value});
  return Sd().sd_bus_reply_method_return(m, "b", 1);
}

int GrabFocus(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  if (!TakesFocus(*t.view->tree, *t.node)) return Sd().sd_bus_reply_method_return(m, "b", 0);
  return Request(m, data, t, AccessibleAction::Focus);
}

// Moving, resizing and scrolling: the window is of fixed size and nothing scrolls.
int Refuse(sd_bus_message* m, void*, sd_bus_error*) {
  return Sd().sd_bus_reply_method_return(m, "b", 0);
}

const sd_bus_vtable kComponentTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Contains", "iiu", "b", Contains, 0),
    SD_BUS_METHOD("GetAccessibleAtPoint", "iiu", "(so)", GetAccessibleAtPoint, 0),
    SD_BUS_METHOD("GetExtents", "u", "(iiii)", GetExtents, 0),
    SD_BUS_METHOD("GetPosition", "u", "ii", GetPosition, 0),
    SD_BUS_METHOD("GetSize", "", "ii", GetSize, 0),
    SD_BUS_METHOD("GetLayer", "", "u", GetLayer, 0),
    SD_BUS_METHOD("GetMDIZOrder", "", "n", GetMDIZOrder, 0),
    SD_BUS_METHOD("GrabFocus", "", "b", GrabFocus, 0),
    SD_BUS_METHOD("GetAlpha", "", "d", GetAlpha, 0),
    SD_BUS_METHOD("SetExtents", "iiiiu", "b", Refuse, 0),
    SD_BUS_METHOD("SetPosition", "iiu", "b", Refuse, 0),
    SD_BUS_METHOD("SetSize", "ii", "b", Refuse, 0),
    SD_BUS_METHOD("ScrollTo", "u", "b", Refuse, 0),
    SD_BUS_METHOD("ScrollToPoint", "uii", "b", Refuse, 0),
    SD_BUS_VTABLE_END};

// ---- Action

int GetNActions(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply,
                void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, path, t, error)) return -ENOENT;
  return Sd().sd_bus_message_append(reply, "i", static_cast<int>(t.node->actions.size()));
}

// The action at the index the call names, or nullptr when there is none.
const AccessibleAction* ActionAt(sd_bus_message* m, const Target& t) {
  int index = -1;
  if (Sd().sd_bus_message_read(m, "i", &index) < 0) return nullptr;
  if (index < 0 || static_cast<std::size_t>(index) >= t.node->actions.size()) return nullptr;
  return &t.node->actions[static_cast<std::size_t>(index)];
}

int GetActionName(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  const AccessibleAction* action = ActionAt(m, t);
  return Sd().sd_bus_reply_method_return(m, "s", action ? ActionName(*action) : "");
}

int GetActionDescription(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  const AccessibleAction* action = ActionAt(m, t);
  return Sd().sd_bus_reply_method_return(m, "s", action ? ActionDescription(*action) : "");
}

int GetKeyBinding(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  const AccessibleAction* action = ActionAt(m, t);
  const auto index = static_cast<std::size_t>(action - t.node->actions.data());
  const bool hasKey = action != nullptr && index < t.node->actionKeys.size();
  return Sd().sd_bus_reply_method_return(
      m, "s", hasKey ? KeyBinding(t.node->actionKeys[index]).c_str() : "");
}

int GetActions(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  Reply reply(m);
  reply << Sd().sd_bus_message_open_container(*reply, 'a', "(sss)");
  for (AccessibleAction action : t.node->actions)
    reply << Sd().sd_bus_message_append(*reply, "(sss)", ActionName(action),
                                        ActionDescription(action), "");
  reply << Sd().sd_bus_message_close_container(*reply);
  return reply.Send();
}

int DoAction(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  const AccessibleAction* action = ActionAt(m, t);
  if (action == nullptr) return Sd().sd_bus_reply_method_return(m, "b", 0);
  return Request(m, data, t, *action);
}

const sd_bus_vtable kActionTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("NActions", "i", GetNActions, 0, 0),
    SD_BUS_METHOD("GetDescription", "i", "s", GetActionDescription, 0),
    SD_BUS_METHOD("GetName", "i", "s", GetActionName, 0),
    SD_BUS_METHOD("GetLocalizedName", "i", "s", GetActionName, 0),
    SD_BUS_METHOD("GetKeyBinding", "i", "s", GetKeyBinding, 0),
    SD_BUS_METHOD("GetActions", "", "a(sss)", GetActions, 0),
    SD_BUS_METHOD("DoAction", "i", "b", DoAction, 0),
    SD_BUS_VTABLE_END};

// ---- Value

int GetMinimum(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply,
               void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, path, t, error)) return -ENOENT;
  return Sd().sd_bus_message_append(reply, "d", static_cast<double>(t.node->minimum));
}

int GetMaximum(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply,
               void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, path, t, error)) return -ENOENT;
  return Sd().sd_bus_message_append(reply, "d", static_cast<double>(t.node->maximum));
}

int GetIncrement(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                 sd_bus_error*) {
  return Sd().sd_bus_message_append(reply, "d", 1.0);
}

int GetCurrent(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply,
               void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, path, t, error)) return -ENOENT;
  return Sd().sd_bus_message_append(reply, "d", static_cast<double>(t.node->value));
}

int GetValueText(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply,
                 void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, path, t, error)) return -ENOENT;
  const std::string text =
      t.node->valueText.empty() ? std::to_string(t.node->value) : t.node->valueText;
  return Sd().sd_bus_message_append(reply, "s", text.c_str());
}

int SetCurrent(sd_bus*, const char* path, const char*, const char*, sd_bus_message* value,
               void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, path, t, error)) return -ENOENT;
  double requested = 0;
  if (int r = Sd().sd_bus_message_read(value, "d", &requested); r < 0) return r;
  if (!std::isfinite(requested)) return -EINVAL;
  // The model clamps to the range; clamping here first keeps the conversion defined.
  const double clamped = std::min(std::max(requested, -1e9), 1e9);
  Self(data).Queue(t.slot,
                   {t.id, AccessibleAction::SetValue, static_cast<int>(std::lround(clamped))});
  return 0;
}

const sd_bus_vtable kValueTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("MinimumValue", "d", GetMinimum, 0, 0),
    SD_BUS_PROPERTY("MaximumValue", "d", GetMaximum, 0, 0),
    SD_BUS_PROPERTY("MinimumIncrement", "d", GetIncrement, 0, 0),
    SD_BUS_WRITABLE_PROPERTY("CurrentValue", "d", GetCurrent, SetCurrent, 0, 0),
    SD_BUS_PROPERTY("Text", "s", GetValueText, 0, 0),
    SD_BUS_VTABLE_END};

// ---- Text (labels and cells: one line, never editable, no selection)

int GetCharacterCount(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply,
                      void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, path, t, error)) return -ENOENT;
  return Sd().sd_bus_message_append(reply, "i", CharacterCount(t.node->text));
}

int GetCaretOffset(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                   sd_bus_error*) {
  return Sd().sd_bus_message_append(reply, "i", 0);
}

int GetText(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  int start = 0, end = -1;
  if (int r = Sd().sd_bus_message_read(m, "ii", &start, &end); r < 0) return r;
  return Sd().sd_bus_reply_method_return(m, "s", Substring(t.node->text, start, end).c_str());
}

int GetCharacterAtOffset(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  int offset = 0;
  if (int r = Sd().sd_bus_message_read(m, "i", &offset); r < 0) return r;
  return Sd().sd_bus_reply_method_return(m, "i",
                                         static_cast<int>(CharacterAt(t.node->text, offset)));
}

int ReplyRange(sd_bus_message* m, const TextRange& range) {
  return Sd().sd_bus_reply_method_return(m, "sii", range.text.c_str(), range.start, range.end);
}

int GetStringAtOffset(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  int offset = 0;
  std::uint32_t granularity = 0;
  if (int r = Sd().sd_bus_message_read(m, "iu", &offset, &granularity); r < 0) return r;
  return ReplyRange(m, StringAtOffset(t.node->text, offset, granularity));
}

int GetTextAtOffset(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  int offset = 0;
  std::uint32_t boundary = 0;
  if (int r = Sd().sd_bus_message_read(m, "iu", &offset, &boundary); r < 0) return r;
  return ReplyRange(m, TextAtOffset(t.node->text, offset, boundary));
}

// Before and after: the unit that ends where the one at offset starts, or starts where it ends.
int GetTextBeforeOffset(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  int offset = 0;
  std::uint32_t boundary = 0;
  if (int r = Sd().sd_bus_message_read(m, "iu", &offset, &boundary); r < 0) return r;
  const TextRange at = TextAtOffset(t.node->text, offset, boundary);
  return ReplyRange(
      m, at.start > 0 ? TextAtOffset(t.node->text, at.start - 1, boundary) : TextRange{});
}

int GetTextAfterOffset(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  int offset = 0;
  std::uint32_t boundary = 0;
  if (int r = Sd().sd_bus_message_read(m, "iu", &offset, &boundary); r < 0) return r;
  const int count = CharacterCount(t.node->text);
  // An offset outside the text has nothing after it, as it has nothing at it.
  if (offset < 0 || offset > count) return ReplyRange(m, TextRange{});
  const TextRange at = TextAtOffset(t.node->text, offset, boundary);
  return ReplyRange(m, at.end < count ? TextAtOffset(t.node->text, at.end, boundary)
                                      : TextRange{"", count, count});
}

int ReplyNoAttributes(sd_bus_message* m, int start, int end) {
  Reply reply(m);
  reply << Sd().sd_bus_message_append(*reply, "a{ss}ii", 0, start, end);
  return reply.Send();
}

int GetTextAttributes(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  return ReplyNoAttributes(m, 0, CharacterCount(t.node->text));
}

int GetAttributeRun(sd_bus_message* m, void* data, sd_bus_error* error) {
  return GetTextAttributes(m, data, error);
}

int GetDefaultAttributes(sd_bus_message* m, void*, sd_bus_error*) {
  Reply reply(m);
  reply << Sd().sd_bus_message_append(*reply, "a{ss}", 0);
  return reply.Send();
}

int GetAttributeValue(sd_bus_message* m, void*, sd_bus_error*) {
  return Sd().sd_bus_reply_method_return(m, "s", "");
}

// Characters share the line's height; across it they share its width evenly, which is exact for
// the digits of the cells and close for the labels' proportional text.
Rect CharacterBox(const Target& t, int start, int end, std::uint32_t coordinates) {
  const Rect all = Extents(t, coordinates);
  const int count = CharacterCount(t.node->text);
  if (count == 0) return {all.left, all.top, 0, all.height};
  start = std::clamp(start, 0, count);
  end = std::clamp(end, start, count);
  const int left = all.left + all.width * start / count;
  return {left, all.top, all.left + all.width * end / count - left, all.height};
}

int GetCharacterExtents(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  int offset = 0;
  std::uint32_t coordinates = 0;
  if (int r = Sd().sd_bus_message_read(m, "iu", &offset, &coordinates); r < 0) return r;
  // An offset that names no character has no box, as it has no character.
  const Rect r = IsCharacterOffset(offset, CharacterCount(t.node->text))
                     ? CharacterBox(t, offset, offset + 1, coordinates)
                     : Rect{};
  return Sd().sd_bus_reply_method_return(m, "iiii", r.left, r.top, r.width, r.height);
}

int GetRangeExtents(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  int start = 0, end = 0;
  std::uint32_t coordinates = 0;
  if (int r = Sd().sd_bus_message_read(m, "iiu", &start, &end, &coordinates); r < 0) return r;
  const Rect r = CharacterBox(t, start, end, coordinates);
  return Sd().sd_bus_reply_method_return(m, "iiii", r.left, r.top, r.width, r.height);
}

int GetOffsetAtPoint(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  int x = 0, y = 0;
  std::uint32_t coordinates = 0;
  if (int r = Sd().sd_bus_message_read(m, "iiu", &x, &y, &coordinates); r < 0) return r;
  const Rect all = Extents(t, coordinates);
  const int count = CharacterCount(t.node->text);
  if (!all.Contains({x, y}) || count == 0) return Sd().sd_bus_reply_method_return(m, "i", -1);
  return Sd().sd_bus_reply_method_return(m, "i", (x - all.left) * count / all.width);
}

int GetNSelections(sd_bus_message* m, void*, sd_bus_error*) {
  return Sd().sd_bus_reply_method_return(m, "i", 0);
}

int GetSelection(sd_bus_message* m, void*, sd_bus_error*) {
  return Sd().sd_bus_reply_method_return(m, "ii", 0, 0);
}

int GetBoundedRanges(sd_bus_message* m, void*, sd_bus_error*) {
  Reply reply(m);
  reply << Sd().sd_bus_message_append(*reply, "a(iisv)", 0);
  return reply.Send();
}

const sd_bus_vtable kTextTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("CharacterCount", "i", GetCharacterCount, 0, 0),
    SD_BUS_PROPERTY("CaretOffset", "i", GetCaretOffset, 0, 0),
    SD_BUS_METHOD("GetStringAtOffset", "iu", "sii", GetStringAtOffset, 0),
    SD_BUS_METHOD("GetText", "ii", "s", GetText, 0),
    SD_BUS_METHOD("SetCaretOffset", "i", "b", Refuse, 0),
    SD_BUS_METHOD("GetTextBeforeOffset", "iu", "sii", GetTextBeforeOffset, 0),
    SD_BUS_METHOD("GetTextAtOffset", "iu", "sii", GetTextAtOffset, 0),
    SD_BUS_METHOD("GetTextAfterOffset", "iu", "sii", GetTextAfterOffset, 0),
    SD_BUS_METHOD("GetCharacterAtOffset", "i", "i", GetCharacterAtOffset, 0),
    SD_BUS_METHOD("GetAttributeValue", "is", "s", GetAttributeValue, 0),
    SD_BUS_METHOD("GetAttributes", "i", "a{ss}ii", GetTextAttributes, 0),
    SD_BUS_METHOD("GetDefaultAttributes", "", "a{ss}", GetDefaultAttributes, 0),
    SD_BUS_METHOD("GetCharacterExtents", "iu", "iiii", GetCharacterExtents, 0),
    SD_BUS_METHOD("GetOffsetAtPoint", "iiu", "i", GetOffsetAtPoint, 0),
    SD_BUS_METHOD("GetNSelections", "", "i", GetNSelections, 0),
    SD_BUS_METHOD("GetSelection", "i", "ii", GetSelection, 0),
    SD_BUS_METHOD("AddSelection", "ii", "b", Refuse, 0),
    SD_BUS_METHOD("RemoveSelection", "i", "b", Refuse, 0),
    SD_BUS_METHOD("SetSelection", "iii", "b", Refuse, 0),
    SD_BUS_METHOD("GetRangeExtents", "iiu", "iiii", GetRangeExtents, 0),
    SD_BUS_METHOD("GetBoundedRanges", "iiiiuuu", "a(iisv)", GetBoundedRanges, 0),
    SD_BUS_METHOD("GetAttributeRun", "ib", "a{ss}ii", GetAttributeRun, 0),
    SD_BUS_METHOD("GetDefaultAttributeSet", "", "a{ss}", GetDefaultAttributes, 0),
    SD_BUS_METHOD("ScrollSubstringTo", "iiu", "b", Refuse, 0),
    SD_BUS_METHOD("ScrollSubstringToPoint", "iiuii", "b", Refuse, 0),
    SD_BUS_VTABLE_END};

// ---- Table: the cells are the table's children, row by row

int CellOf(const Target& t, int row, int column) {
  return CellAt(*t.view->tree, t.id, row, column);
}

bool CellSelected(const Target& t, int row, int column) {
  const AccessibleNode* cell = NodeOf(*t.view->tree, CellOf(t, row, column));
  return cell != nullptr && (cell->states & states::Selected);
}

bool RowSelected(const Target& t, int row) {
  if (row < 0 || row >= t.node->rows) return false;
  for (int column = 0; column < t.node->columns; ++column)
    if (!CellSelected(t, row, column)) return false;
  return true;
}

bool ColumnSelected(const Target& t, int column) {
  if (column < 0 || column >= t.node->columns) return false;
  for (int row = 0; row < t.node->rows; ++row)
    if (!CellSelected(t, row, column)) return false;
  return true;
}

std::vector<int> SelectedRows(const Target& t) {
  std::vector<int> rows;
  for (int row = 0; row < t.node->rows; ++row)
    if (RowSelected(t, row)) rows.push_back(row);
  return rows;
}

std::vector<int> SelectedColumns(const Target& t) {
  std::vector<int> columns;
  for (int column = 0; column < t.node->columns; ++column)
    if (ColumnSelected(t, column)) columns.push_back(column);
  return columns;
}

int GetNRows(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply, void* data,
             sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, path, t, error)) return -ENOENT;
  return Sd().sd_bus_message_append(reply, "i", t.node->rows);
}

int GetNColumns(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply,
                void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, path, t, error)) return -ENOENT;
  return Sd().sd_bus_message_append(reply, "i", t.node->columns);
}

int GetNullReference(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                     void* data, sd_bus_error*) {
  return Self(data).AppendReference(reply, -1, 0);
}

int GetNSelectedRows(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply,
                     void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, path, t, error)) return -ENOENT;
  return Sd().sd_bus_message_append(reply, "i", static_cast<int>(SelectedRows(t).size()));
}

int GetNSelectedColumns(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply,
                        void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, path, t, error)) return -ENOENT;
  return Sd().sd_bus_message_append(reply, "i", static_cast<int>(SelectedColumns(t).size()));
}

int GetAccessibleAt(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  int row = 0, column = 0;
  if (int r = Sd().sd_bus_message_read(m, "ii", &row, &column); r < 0) return r;
  const int cell = CellOf(t, row, column);
  Reply reply(m);
  reply << Self(data).AppendReference(*reply, cell < 0 ? -1 : t.slot, cell < 0 ? 0 : cell);
  return reply.Send();
}

int GetIndexAt(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  int row = 0, column = 0;
  if (int r = Sd().sd_bus_message_read(m, "ii", &row, &column); r < 0) return r;
  return Sd().sd_bus_reply_method_return(
      m, "i",
      CellOf(t, row, column) < 0 ? -1 : CellIndex(row, column, t.node->rows, t.node->columns));
}

int GetRowAtIndex(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  int index = 0;
  if (int r = Sd().sd_bus_message_read(m, "i", &index); r < 0) return r;
  int row = -1, column = -1;
  CellOfIndex(index, static_cast<int>(t.node->children.size()), t.node->columns, row, column);
  return Sd().sd_bus_reply_method_return(m, "i", row);
}

int GetColumnAtIndex(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  int index = 0;
  if (int r = Sd().sd_bus_message_read(m, "i", &index); r < 0) return r;
  int row = -1, column = -1;
  CellOfIndex(index, static_cast<int>(t.node->children.size()), t.node->columns, row, column);
  return Sd().sd_bus_reply_method_return(m, "i", column);
}

int GetDescriptionOf(sd_bus_message* m, void*, sd_bus_error*) {
  return Sd().sd_bus_reply_method_return(m, "s", "");
}

int GetExtentOne(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  int row = 0, column = 0;
  if (int r = Sd().sd_bus_message_read(m, "ii", &row, &column); r < 0) return r;
  return Sd().sd_bus_reply_method_return(m, "i", CellOf(t, row, column) < 0 ? 0 : 1);
}

int GetHeader(sd_bus_message* m, void* data, sd_bus_error*) {
  Reply reply(m);
  reply << Self(data).AppendReference(*reply, -1, 0);
  return reply.Send();
}

int ReplyInts(sd_bus_message* m, const std::vector<int>& values) {
  Reply reply(m);
  reply << Sd().sd_bus_message_append_array(*reply, 'i', values.data(),
                                            values.size() * sizeof(int));
  return reply.Send();
}

int GetSelectedRows(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  return ReplyInts(m, SelectedRows(t));
}

int GetSelectedColumns(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  return ReplyInts(m, SelectedColumns(t));
}

int IsRowSelected(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  int row = 0;
  if (int r = Sd().sd_bus_message_read(m, "i", &row); r < 0) return r;
  return Sd().sd_bus_reply_method_return(m, "b", RowSelected(t, row) ? 1 : 0);
}

int IsColumnSelected(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  int column = 0;
  if (int r = Sd().sd_bus_message_read(m, "i", &column); r < 0) return r;
  return Sd().sd_bus_reply_method_return(m, "b", ColumnSelected(t, column) ? 1 : 0);
}

int IsSelected(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  int row = 0, column = 0;
  if (int r = Sd().sd_bus_message_read(m, "ii", &row, &column); r < 0) return r;
  return Sd().sd_bus_reply_method_return(m, "b", CellSelected(t, row, column) ? 1 : 0);
}

int GetRowColumnExtentsAtIndex(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  int index = 0;
  if (int r = Sd().sd_bus_message_read(m, "i", &index); r < 0) return r;
  int row = 0, column = 0;
  if (!CellOfIndex(index, static_cast<int>(t.node->children.size()), t.node->columns, row, column))
    return Sd().sd_bus_reply_method_return(m, "biiiib", 0, 0, 0, 0, 0, 0);
  return Sd().sd_bus_reply_method_return(m, "biiiib", 1, row, column, 1, 1,
                                         CellSelected(t, row, column) ? 1 : 0);
}

const sd_bus_vtable kTableTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("NRows", "i", GetNRows, 0, 0),
    SD_BUS_PROPERTY("NColumns", "i", GetNColumns, 0, 0),
    SD_BUS_PROPERTY("Caption", "(so)", GetNullReference, 0, 0),
    SD_BUS_PROPERTY("Summary", "(so)", GetNullReference, 0, 0),
    SD_BUS_PROPERTY("NSelectedRows", "i", GetNSelectedRows, 0, 0),
    SD_BUS_PROPERTY("NSelectedColumns", "i", GetNSelectedColumns, 0, 0),
    SD_BUS_METHOD("GetAccessibleAt", "ii", "(so)", GetAccessibleAt, 0),
    SD_BUS_METHOD("GetIndexAt", "ii", "i", GetIndexAt, 0),
    SD_BUS_METHOD("GetRowAtIndex", "i", "i", GetRowAtIndex, 0),
    SD_BUS_METHOD("GetColumnAtIndex", "i", "i", GetColumnAtIndex, 0),
    SD_BUS_METHOD("GetRowDescription", "i", "s", GetDescriptionOf, 0),
    SD_BUS_METHOD("GetColumnDescription", "i", "s", GetDescriptionOf, 0),
    SD_BUS_METHOD("GetRowExtentAt", "ii", "i", GetExtentOne, 0),
    SD_BUS_METHOD("GetColumnExtentAt", "ii", "i", GetExtentOne, 0),
    SD_BUS_METHOD("GetRowHeader", "i", "(so)", GetHeader, 0),
    SD_BUS_METHOD("GetColumnHeader", "i", "(so)", GetHeader, 0),
    SD_BUS_METHOD("GetSelectedRows", "", "ai", GetSelectedRows, 0),
    SD_BUS_METHOD("GetSelectedColumns", "", "ai", GetSelectedColumns, 0),
    SD_BUS_METHOD("IsRowSelected", "i", "b", IsRowSelected, 0),
    SD_BUS_METHOD("IsColumnSelected", "i", "b", IsColumnSelected, 0),
    SD_BUS_METHOD("IsSelected", "ii", "b", IsSelected, 0),
    SD_BUS_METHOD("AddRowSelection", "i", "b", Refuse, 0),
    SD_BUS_METHOD("AddColumnSelection", "i", "b", Refuse, 0),
    SD_BUS_METHOD("RemoveRowSelection", "i", "b", Refuse, 0),
    SD_BUS_METHOD("RemoveColumnSelection", "i", "b", Refuse, 0),
    SD_BUS_METHOD("GetRowColumnExtentsAtIndex", "i", "biiiib", GetRowColumnExtentsAtIndex, 0),
    SD_BUS_VTABLE_END};

// ---- TableCell

int GetSpanOne(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
               sd_bus_error*) {
  return Sd().sd_bus_message_append(reply, "i", 1);
}

int GetCellPosition(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply,
                    void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, path, t, error)) return -ENOENT;
  return Sd().sd_bus_message_append(reply, "(ii)", t.node->row, t.node->column);
}

int GetCellTable(sd_bus*, const char* path, const char*, const char*, sd_bus_message* reply,
                 void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, path, t, error)) return -ENOENT;
  return Self(data).AppendReference(reply, t.slot, t.node->parent);
}

int GetRowColumnSpan(sd_bus_message* m, void* data, sd_bus_error* error) {
  Target t;
  if (!TargetOf(data, m, t, error)) return -ENOENT;
  return Sd().sd_bus_reply_method_return(m, "iiii", t.node->row, t.node->column, 1, 1);
}

int GetHeaderCells(sd_bus_message* m, void*, sd_bus_error*) {
  Reply reply(m);
  reply << Sd().sd_bus_message_append(*reply, "a(so)", 0);
  return reply.Send();
}

const sd_bus_vtable kTableCellTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("ColumnSpan", "i", GetSpanOne, 0, 0),
    SD_BUS_PROPERTY("RowSpan", "i", GetSpanOne, 0, 0),
    SD_BUS_PROPERTY("Position", "(ii)", GetCellPosition, 0, 0),
    SD_BUS_PROPERTY("Table", "(so)", GetCellTable, 0, 0),
    SD_BUS_METHOD("GetRowColumnSpan", "", "iiii", GetRowColumnSpan, 0),
    SD_BUS_METHOD("GetColumnHeaderCells", "", "a(so)", GetHeaderCells, 0),
    SD_BUS_METHOD("GetRowHeaderCells", "", "a(so)", GetHeaderCells, 0),
    SD_BUS_VTABLE_END};

// ---- Cache: every object at once, for clients that read the whole application in one call

int AppendCacheItem(const BridgeImpl& bridge, sd_bus_message* message, const Target& t) {
  const std::string path = t.root ? kRootPath : bridge.PathOf(t.slot, t.id);
  int status = Sd().sd_bus_message_open_container(message, 'r', "(so)(so)(so)iiassusau");
  if (status >= 0)
    status = Sd().sd_bus_message_append(message, "(so)", bridge.UniqueName(), path.c_str());
  if (status >= 0) status = bridge.AppendReference(message, t.slot, -1);
  if (status >= 0) status = bridge.AppendParent(message, t);
  if (status >= 0)
    status = Sd().sd_bus_message_append(message, "ii", IndexOf(bridge, t),
                                        static_cast<int>(ChildrenOf(bridge, t).size()));
  if (status >= 0) status = AppendInterfaces(message, t);
  if (status >= 0)
    status = Sd().sd_bus_message_append(
        message, "sus", t.root ? bridge.applicationName.c_str() : t.node->name.c_str(), RoleOf(t),
        "");
  if (status >= 0) status = AppendStates(message, t);
  return status >= 0 ? Sd().sd_bus_message_close_container(message) : status;
}

int GetItems(sd_bus_message* m, void* data, sd_bus_error*) {
  const BridgeImpl& bridge = Self(data);
  Reply reply(m);
  reply << Sd().sd_bus_message_open_container(*reply, 'a', "((so)(so)(so)iiassusau)");
  Target root;
  root.root = true;
  reply << AppendCacheItem(bridge, *reply, root);
  for (int slot : bridge.Frames()) {
    const std::string frame = bridge.PathOf(slot, 0);
    Target first;
    bridge.Resolve(frame.c_str(), first);
    for (std::size_t id = 0; id < first.view->tree->nodes.size(); ++id) {
      Target t;
      bridge.Resolve(bridge.PathOf(slot, static_cast<int>(id)).c_str(), t);
      reply << AppendCacheItem(bridge, *reply, t);
    }
  }
  reply << Sd().sd_bus_message_close_container(*reply);
  return reply.Send();
}

const sd_bus_vtable kCacheTable[] = {
    SD_BUS_VTABLE_START(0), SD_BUS_METHOD("GetItems", "", "a((so)(so)(so)iiassusau)", GetItems, 0),
    SD_BUS_SIGNAL("AddAccessible", "((so)(so)(so)iiassusau)", 0),
    SD_BUS_SIGNAL("RemoveAccessible", "(so)", 0), SD_BUS_VTABLE_END};

}  // namespace

int AddInterfaces(BridgeImpl& bridge) {
  const struct {
    const char* name;
    const sd_bus_vtable* table;
  } interfaces[] = {
      {kAccessible, kAccessibleTable}, {kApplication, kApplicationTable},
      {kComponent, kComponentTable},   {kAction, kActionTable},
      {kValue, kValueTable},           {kText, kTextTable},
      {kTable, kTableTable},           {kTableCell, kTableCellTable},
  };
  for (const auto& interface : interfaces) {
    const int status = Sd().sd_bus_add_fallback_vtable(
        bridge.Bus(), nullptr, kNodePathPrefix, interface.name, interface.table, Find, &bridge);
    if (status < 0) return status;
  }
  return Sd().sd_bus_add_object_vtable(bridge.Bus(), nullptr, kCachePath, "org.a11y.atspi.Cache",
                                       kCacheTable, &bridge);
}

}  // namespace ui::atspi
