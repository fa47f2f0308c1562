// The Accessible and Application interfaces: what every object is (name, role, states) and
// where it stands in the tree, and the application root's own properties.
#include <algorithm>

#include "ui/AccessibleLookup.h"
#include "ui/atspi/AtspiNames.h"
#include "ui/atspi/Interfaces.h"

namespace ui::atspi {
namespace {

// Answers D-Bus queries about one object in the tree from the snapshots the bridge holds. A
// handler wrapped in NodeProperty or NodeMethod is given a Target, either the application root or
// a node of one window. The root carries no node, so code here looks at t.root before it touches
// t.node. Children travel as (slot, id) pairs, slot for the window and id for the node in its
// tree, and AppendReference turns a pair into a bus name and object path. The tables at the end
// bind the handlers to their D-Bus members.
constexpr char kNoText[] = "";
constexpr char kLocale[] = "en_US";
constexpr char kToolkitName[] = "Veltrum";
// The macro must expand to a string literal, since it initialises a char array.
constexpr char kToolkitVersion[] = VELTRUM_VERSION;
constexpr char kAtspiVersion[] = "2.1";

// A text property that never changes.
template <const char* Text>
int ConstantText(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                 sd_bus_error*) {
  // Text is a template argument, so each constant gets its own getter and needs no user data. A
  // string literal cannot be a template argument, which is why the values are named arrays.
  return Sd().sd_bus_message_append(reply, "s", Text);
}

int GetName(sd_bus_message* reply, BridgeImpl& bridge, const Target& t) {
  // The root's name is the one Connect took from the program's file name; a node's name comes from
  // its snapshot.
  return Sd().sd_bus_message_append(reply, "s",
                                    t.root ? bridge.applicationName.c_str() : t.node->name.c_str());
}

int GetParent(sd_bus_message* reply, BridgeImpl& bridge, const Target& t) {
  return bridge.AppendParent(reply, t);
}

int GetChildCount(sd_bus_message* reply, BridgeImpl& bridge, const Target& t) {
  return Sd().sd_bus_message_append(reply, "i", static_cast<int>(ChildrenOf(bridge, t).size()));
}

int GetChildAtIndex(sd_bus_message* m, BridgeImpl& bridge, const Target& t) {
  int index = 0;
  // A negative result goes back to sd-bus, which answers the caller with an error.
  if (int r = Sd().sd_bus_message_read(m, "i", &index); r < 0) return r;
  const auto children = ChildrenOf(bridge, t);
  Reply reply(m);
  if (index < 0 || static_cast<std::size_t>(index) >= children.size()) {
    // Slot -1 with an id of 0 makes AppendReference write the null reference. An id of -1 would
    // name the application root instead.
    reply << bridge.AppendReference(*reply, -1, 0);
  } else {
    const auto& child = children[static_cast<std::size_t>(index)];
    reply << bridge.AppendReference(*reply, child.first, child.second);
  }
  return reply.Send();
}

int GetChildren(sd_bus_message* m, BridgeImpl& bridge, const Target& t) {
  Reply reply(m);
  // The container has to be closed again before the reply is sent. An object without children
  // gives an empty array, not an error.
  reply << Sd().sd_bus_message_open_container(*reply, 'a', "(so)");
  for (const auto& child : ChildrenOf(bridge, t))
    reply << bridge.AppendReference(*reply, child.first, child.second);
  reply << Sd().sd_bus_message_close_container(*reply);
  return reply.Send();
}

int GetIndexInParent(sd_bus_message* m, BridgeImpl& bridge, const Target& t) {
  return Sd().sd_bus_reply_method_return(m, "i", IndexOf(bridge, t));
}

int GetRelationSet(sd_bus_message* m, BridgeImpl&, const Target&) {
  Reply reply(m);
  // The count of 0 appends an empty array, so no object reports relations.
  reply << Sd().sd_bus_message_append(*reply, "a(ua(so))", 0);
  return reply.Send();
}

int GetRole(sd_bus_message* m, BridgeImpl&, const Target& t) {
  return Sd().sd_bus_reply_method_return(m, "u", RoleOf(t));
}

int GetRoleName(sd_bus_message* m, BridgeImpl&, const Target& t) {
  return Sd().sd_bus_reply_method_return(m, "s", t.root ? "application" : RoleName(t.node->role));
}

std::vector<std::uint32_t> StatesOf(const Target& t) {
  // The root has no node to take states from, so it reports two zero words: 64 state bits, none
  // set.
  return t.root ? std::vector<std::uint32_t>(2, 0) : StateWords(*t.node);
}

int GetState(sd_bus_message* m, BridgeImpl&, const Target& t) {
  Reply reply(m);
  reply << AppendStates(*reply, t);
  return reply.Send();
}

// The branches exclude each other: a polite live node that also has a value text reports only the
// live attributes. The number after the signature counts pairs, so 4 is followed by eight strings.
int GetAttributes(sd_bus_message* m, BridgeImpl&, const Target& t) {
  Reply reply(m);
  if (!t.root && t.node->live == AccessibleLive::Polite) {
    // A status line: announced politely, always as a whole.
    reply << Sd().sd_bus_message_append(*reply, "a{ss}", 4, "live", "polite", "container-live",
                                        "polite", "atomic", "true", "container-atomic", "true");
  } else if (!t.root && !t.node->valueText.empty()) {
    // The value as the window shows it, which screen readers speak instead of the number.
    reply << Sd().sd_bus_message_append(*reply, "a{ss}", 1, "valuetext", t.node->valueText.c_str());
  } else {
    // Even with nothing to tell, an empty dictionary is appended, because the reply must match the
    // declared a{ss}.
    reply << Sd().sd_bus_message_append(*reply, "a{ss}", 0);
  }
  return reply.Send();
}

int GetApplication(sd_bus_message* m, BridgeImpl& bridge, const Target& t) {
  Reply reply(m);
  // With an id of -1 PathOf returns the root path whatever the slot is, so every object names the
  // same application.
  reply << bridge.AppendReference(*reply, t.slot, -1);
  return reply.Send();
}

int GetInterfaces(sd_bus_message* m, BridgeImpl&, const Target& t) {
  Reply reply(m);
  reply << AppendInterfaces(*reply, t);
  return reply.Send();
}

int GetId(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* data,
          sd_bus_error*) {
  return Sd().sd_bus_message_append(reply, "i", Self(data).applicationId);
}

int SetId(sd_bus*, const char*, const char*, const char*, sd_bus_message* value, void* data,
          sd_bus_error*) {
  // Stores the number straight into the field that GetId reports.
  return Sd().sd_bus_message_read(value, "i", &Self(data).applicationId);
}

int GetLocale(sd_bus_message* m, void*, sd_bus_error*) {
  // The method's argument is left unread: the answer is the same for every locale category.
  return Sd().sd_bus_reply_method_return(m, "s", kLocale);
}

int IgnoreListener(sd_bus_message* m, void*, sd_bus_error*) {
  // Serves both registering and deregistering. The empty reply tells the caller that the call
  // succeeded, though nothing is recorded.
  return Sd().sd_bus_reply_method_return(m, "");
}

}  // namespace

// The children of a target as (slot, id) pairs.
std::vector<std::pair<int, int>> ChildrenOf(const BridgeImpl& bridge, const Target& t) {
  std::vector<std::pair<int, int>> children;
  if (t.root) {
    // Id 0 is a window's frame. Frames skips slots without a tree, so with trees in slots 0 and 2
    // the root's children are (0, 0) and (2, 0).
    for (int slot : bridge.Frames()) children.emplace_back(slot, 0);
  } else {
    for (int id : t.node->children) children.emplace_back(t.slot, id);
  }
  return children;
}

// A frame's index is its window's among the application's.
int IndexOf(const BridgeImpl& bridge, const Target& t) {
  if (t.root) return -1;
  if (t.node->parent < 0) {
    // The index counts only slots that hold a tree, so it can be lower than the slot: with trees
    // in slots 0 and 2, the frame in slot 2 has index 1. It must agree with the order ChildrenOf
    // gives for the root, which comes from Frames too.
    const std::vector<int> frames = bridge.Frames();
    return static_cast<int>(std::find(frames.begin(), frames.end(), t.slot) - frames.begin());
  }
  return IndexInParent(*t.view->tree, t.id);
}

std::uint32_t RoleOf(const Target& t) {
  return t.root ? RoleApplication : RoleNumber(t.node->role);
}

int AppendStates(sd_bus_message* message, const Target& t) {
  const std::vector<std::uint32_t> words = StatesOf(t);
  // The size is in bytes, not elements: the root's two words make 8.
  return Sd().sd_bus_message_append_array(message, 'u', words.data(),
                                          words.size() * sizeof(std::uint32_t));
}

// The signatures must match what the handlers read and append, so change both together. Name
// carries no constant flag because it can change; AtspiBridge.cpp reports that with a
// PropertyChange event.
const sd_bus_vtable kAccessibleTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("Name", "s", NodeProperty<GetName>, 0, 0),
    SD_BUS_PROPERTY("Description", "s", ConstantText<kNoText>, 0, 0),
    SD_BUS_PROPERTY("Parent", "(so)", NodeProperty<GetParent>, 0, 0),
    SD_BUS_PROPERTY("ChildCount", "i", NodeProperty<GetChildCount>, 0, 0),
    SD_BUS_PROPERTY("Locale", "s", ConstantText<kLocale>, 0, 0),
    SD_BUS_PROPERTY("AccessibleId", "s", ConstantText<kNoText>, 0, 0),
    SD_BUS_METHOD("GetChildAtIndex", "i", "(so)", NodeMethod<GetChildAtIndex>, 0),
    SD_BUS_METHOD("GetChildren", "", "a(so)", NodeMethod<GetChildren>, 0),
    SD_BUS_METHOD("GetIndexInParent", "", "i", NodeMethod<GetIndexInParent>, 0),
    SD_BUS_METHOD("GetRelationSet", "", "a(ua(so))", NodeMethod<GetRelationSet>, 0),
    SD_BUS_METHOD("GetRole", "", "u", NodeMethod<GetRole>, 0),
    SD_BUS_METHOD("GetRoleName", "", "s", NodeMethod<GetRoleName>, 0),
    SD_BUS_METHOD("GetLocalizedRoleName", "", "s", NodeMethod<GetRoleName>, 0),
    SD_BUS_METHOD("GetState", "", "au", NodeMethod<GetState>, 0),
    SD_BUS_METHOD("GetAttributes", "", "a{ss}", NodeMethod<GetAttributes>, 0),
    SD_BUS_METHOD("GetApplication", "", "(so)", NodeMethod<GetApplication>, 0),
    SD_BUS_METHOD("GetInterfaces", "", "as", NodeMethod<GetInterfaces>, 0),
    SD_BUS_VTABLE_END};

// These handlers plug in without NodeProperty or NodeMethod, as their answers depend on no target.
// Id is the only writable entry.
const sd_bus_vtable kApplicationTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("ToolkitName", "s", ConstantText<kToolkitName>, 0,
                    SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Version", "s", ConstantText<kToolkitVersion>, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("AtspiVersion", "s", ConstantText<kAtspiVersion>, 0,
                    SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_WRITABLE_PROPERTY("Id", "i", GetId, SetId, 0, 0),
    SD_BUS_METHOD("GetLocale", "u", "s", GetLocale, 0),
    SD_BUS_METHOD("RegisterEventListener", "s", "", IgnoreListener, 0),
    SD_BUS_METHOD("DeregisterEventListener", "s", "", IgnoreListener, 0),
    SD_BUS_VTABLE_END};

}  // namespace ui::atspi
