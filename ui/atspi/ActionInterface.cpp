// The Action and Value interfaces: the actions a node offers by name and a spin button's value;
// both are queued for the window's thread.
#include <algorithm>
#include <cmath>

#include "ui/AccessibleLookup.h"
#include "ui/atspi/AtspiNames.h"
#include "ui/atspi/Interfaces.h"

namespace ui::atspi {
namespace {

// Answers from the node's snapshot and passes changes on as requests, so a value that was just
// written reads back as the old one until the window's thread publishes a new tree. Calls that
// name an action by index go through ActionAt, which both reads the argument and checks it.
// Handlers that take a Target use t.node without looking at t.root, so they need a target that has
// a node.
int GetNActions(sd_bus_message* reply, BridgeImpl&, const Target& t) {
  return Sd().sd_bus_message_append(reply, "i", static_cast<int>(t.node->actions.size()));
}

// The action at the index the call names, or nullptr when there is none.
const AccessibleAction* ActionAt(sd_bus_message* m, const Target& t) {
  // Reading moves the message on, so this can be called only once per call message. The pointer
  // leads into the snapshot's own list and must not outlive it.
  int index = -1;
  if (Sd().sd_bus_message_read(m, "i", &index) < 0) return nullptr;
  // With two actions, 0 and 1 are valid and 2 gives nullptr, the same result as an unreadable
  // argument.
  if (index < 0 || static_cast<std::size_t>(index) >= t.node->actions.size()) return nullptr;
  return &t.node->actions[static_cast<std::size_t>(index)];
}

int GetActionName(sd_bus_message* m, BridgeImpl&, const Target& t) {
  const AccessibleAction* action = ActionAt(m, t);
  // An index without an action is answered with an empty string, not an error.
  return Sd().sd_bus_reply_method_return(m, "s", action ? ActionName(*action) : "");
}

int GetActionDescription(sd_bus_message* m, BridgeImpl&, const Target& t) {
  const AccessibleAction* action = ActionAt(m, t);
  return Sd().sd_bus_reply_method_return(m, "s", action ? ActionDescription(*action) : "");
}

int GetKeyBinding(sd_bus_message* m, BridgeImpl&, const Target& t) {
  const AccessibleAction* action = ActionAt(m, t);
  const auto index = static_cast<std::size_t>(action - t.node->actions.data());
  // actionKeys runs parallel to actions but may be shorter: with three actions and one key, only
  // index 0 has a binding.
  const bool hasKey = action != nullptr && index < t.node->actionKeys.size();
  return Sd().sd_bus_reply_method_return(
      m, "s", hasKey ? KeyBinding(t.node->actionKeys[index]).c_str() : "");
}

int GetActions(sd_bus_message* m, BridgeImpl&, const Target& t) {
  Reply reply(m);
  reply << Sd().sd_bus_message_open_container(*reply, 'a', "(sss)");
  for (AccessibleAction action : t.node->actions)
    reply << Sd().sd_bus_message_append(*reply, "(sss)", ActionName(action),
                                        ActionDescription(action), "");
  reply << Sd().sd_bus_message_close_container(*reply);
  return reply.Send();
}

int DoAction(sd_bus_message* m, BridgeImpl& bridge, const Target& t) {
  const AccessibleAction* action = ActionAt(m, t);
  // A "b" argument is passed as an int, so 0 is the false that reports no such action.
  if (action == nullptr) return Sd().sd_bus_reply_method_return(m, "b", 0);
  return Request(m, bridge, t, *action);
}

int GetMinimum(sd_bus_message* reply, BridgeImpl&, const Target& t) {
  // The cast matters: "d" takes a double from the variable arguments, and an integer there would
  // be misread.
  return Sd().sd_bus_message_append(reply, "d", static_cast<double>(t.node->minimum));
}

int GetMaximum(sd_bus_message* reply, BridgeImpl&, const Target& t) {
  return Sd().sd_bus_message_append(reply, "d", static_cast<double>(t.node->maximum));
}

int GetIncrement(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void*,
                 sd_bus_error*) {
  // Positions are whole numbers, so the smallest step is 1 for every node.
  return Sd().sd_bus_message_append(reply, "d", 1.0);
}

int GetCurrent(sd_bus_message* reply, BridgeImpl&, const Target& t) {
  return Sd().sd_bus_message_append(reply, "d", static_cast<double>(t.node->value));
}

int GetValueText(sd_bus_message* reply, BridgeImpl&, const Target& t) {
  return Sd().sd_bus_message_append(reply, "s", ShownValue(*t.node).c_str());
}

int SetCurrent(sd_bus_message* value, BridgeImpl& bridge, const Target& t) {
  double requested = 0;
  if (int r = Sd().sd_bus_message_read(value, "d", &requested); r < 0) return r;
  // NaN would pass through min and max unchanged and leave lround without a defined result, so it
  // is refused, as are the infinities.
  if (!std::isfinite(requested)) return -EINVAL;
  // The model clamps to the range; clamping here first keeps the conversion defined.
  const double clamped = std::min(std::max(requested, -1e9), 1e9);
  // A request of 5e9 becomes 1e9, which fits an int. Halves round away from zero: 2.5 gives 3 and
  // -2.5 gives -3.
  bridge.Queue(t.slot, {t.id, AccessibleAction::SetValue, static_cast<int>(std::lround(clamped))});
  // Success does not mean that the value was applied: Queue returns nothing, and drops the request
  // when the window or node is gone.
  return 0;
}

}  // namespace

// GetName and GetLocalizedName share one handler, so both return the same text.
const sd_bus_vtable kActionTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("NActions", "i", NodeProperty<GetNActions>, 0, 0),
    SD_BUS_METHOD("GetDescription", "i", "s", NodeMethod<GetActionDescription>, 0),
    SD_BUS_METHOD("GetName", "i", "s", NodeMethod<GetActionName>, 0),
    SD_BUS_METHOD("GetLocalizedName", "i", "s", NodeMethod<GetActionName>, 0),
    SD_BUS_METHOD("GetKeyBinding", "i", "s", NodeMethod<GetKeyBinding>, 0),
    SD_BUS_METHOD("GetActions", "", "a(sss)", NodeMethod<GetActions>, 0),
    SD_BUS_METHOD("DoAction", "i", "b", NodeMethod<DoAction>, 0),
    SD_BUS_VTABLE_END};

// CurrentValue is the only writable entry; its getter reads the snapshot while its setter queues a
// request.
const sd_bus_vtable kValueTable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_PROPERTY("MinimumValue", "d", NodeProperty<GetMinimum>, 0, 0),
    SD_BUS_PROPERTY("MaximumValue", "d", NodeProperty<GetMaximum>, 0, 0),
    SD_BUS_PROPERTY("MinimumIncrement", "d", GetIncrement, 0, 0),
    SD_BUS_WRITABLE_PROPERTY("CurrentValue", "d", NodeProperty<GetCurrent>,
                             NodeProperty<SetCurrent>, 0, 0),
    SD_BUS_PROPERTY("Text", "s", NodeProperty<GetValueText>, 0, 0),
    SD_BUS_VTABLE_END};

}  // namespace ui::atspi
