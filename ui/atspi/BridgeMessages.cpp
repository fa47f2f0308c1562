// The bridge's thread has the window's messages said: it follows the registry's list of event
// listeners, and sends each message as an announcement where some listener hears announcements,
// else shows it as the notification of the window's status bar. Never both.
#include <string>
#include <utility>
#include <vector>

#include "ui/atspi/BridgeImpl.h"

namespace ui::atspi {
namespace {

constexpr const char* kObjectEvents = "org.a11y.atspi.Event.Object";
constexpr const char* kRegistry = "org.a11y.atspi.Registry";
constexpr const char* kRegistryPath = "/org/a11y/atspi/registry";

}  // namespace

bool BridgeImpl::FollowAnnouncementListeners() {
  announcementListeners_ = {};
  // The signals before the answer: the registry answers in order, so a listener registered
  // after it answered comes as a signal after the answer.
  return Sd().sd_bus_match_signal(bus_, nullptr, nullptr, kRegistryPath, kRegistry,
                                  "EventListenerRegistered", OnListenerChanged<true>, this) >= 0 &&
         Sd().sd_bus_match_signal(bus_, nullptr, nullptr, kRegistryPath, kRegistry,
                                  "EventListenerDeregistered", OnListenerChanged<false>,
                                  this) >= 0 &&
         Sd().sd_bus_call_method_async(bus_, nullptr, kRegistry, kRegistryPath, kRegistry,
                                       "GetRegisteredEvents", OnRegisteredEvents, this, "") >= 0;
}

int BridgeImpl::OnRegisteredEvents(sd_bus_message* reply, void* data, sd_bus_error*) {
  auto& bridge = *static_cast<BridgeImpl*>(data);
  if (Sd().sd_bus_message_is_method_error(reply, nullptr) ||
      Sd().sd_bus_message_enter_container(reply, 'a', "(ss)") < 0)
    return 0;
  std::vector<std::pair<std::string, std::string>> registered;
  const char* bus = nullptr;
  const char* event = nullptr;
  while (Sd().sd_bus_message_read(reply, "(ss)", &bus, &event) > 0)
    registered.emplace_back(bus, event);
  Sd().sd_bus_message_exit_container(reply);
  bridge.announcementListeners_.Reset(registered);
  return 0;
}

template <bool Registered>
int BridgeImpl::OnListenerChanged(sd_bus_message* signal, void* data, sd_bus_error*) {
  auto& listeners = static_cast<BridgeImpl*>(data)->announcementListeners_;
  const char* bus = nullptr;
  const char* event = nullptr;
  if (Sd().sd_bus_message_read(signal, "ss", &bus, &event) < 0) return 0;
  if (Registered)
    listeners.Registered(bus, event);
  else
    listeners.Deregistered(bus, event);
  return 0;
}

void BridgeImpl::Say(int slot, const std::shared_ptr<const AccessibleTree>& formTree,
                     const std::string& text) {
  if (announcementListeners_.Any()) {
    // Politely (1): after what is being said. From the frame, as toolkits send it.
    EmitEvent(bus_, PathOf(slot, 0), kObjectEvents, "Announcement", "", 1, 0, "s", text.c_str());
    return;
  }
  WindowView& view = views_[static_cast<std::size_t>(slot)];
  const int shown = NotificationOf(*view.tree);
  // The last message is hidden first, so that the next one starts showing anew.
  if (shown >= 0)
    EmitEvent(bus_, PathOf(slot, shown), kObjectEvents, "StateChanged", "showing", 0, 0, "i", 0);
  view.notification = text;
  view.tree = WithNotification(*formTree, text);
  const int id = NotificationOf(*view.tree);
  const AccessibleNode& notification = view.tree->Node(id);
  const std::string path = PathOf(slot, id);
  if (shown < 0) {
    const int index = static_cast<int>(view.tree->Node(notification.parent).children.size()) - 1;
    EmitEvent(bus_, PathOf(slot, notification.parent), kObjectEvents, "ChildrenChanged", "add",
              index, 0, "(so)", UniqueName(), path.c_str());
  } else {
    EmitEvent(bus_, path, kObjectEvents, "PropertyChange", "accessible-name", 0, 0, "s",
              text.c_str());
  }
  EmitEvent(bus_, path, kObjectEvents, "StateChanged", "showing", 1, 0, "i", 0);
}

}  // namespace ui::atspi
