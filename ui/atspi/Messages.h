// How the bridge has a message said: as an announcement where some screen reader has registered
// for announcements with the registry, else as a notification shown inside the window's status
// bar, which screen readers too old to hear announcements speak as it starts showing.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Accessible.h"

namespace ui::atspi {

// Whether a listener registered for event, as the registry names it ("Object:Announcement",
// "Object::", "" for everything), hears announcements.
bool CoversAnnouncements(std::string_view event);

// The registrations that hear announcements, followed through the registry's answer to
// GetRegisteredEvents and its EventListenerRegistered and EventListenerDeregistered signals.
class AnnouncementListeners {
 public:
  // The registry's whole list, (bus name, event) pairs.
  void Reset(const std::vector<std::pair<std::string, std::string>>& registered);
  void Registered(const std::string& bus, const std::string& event);
  // An empty event: everything that bus registered, as when it leaves the bus.
  void Deregistered(const std::string& bus, const std::string& event);
  bool Any() const { return !buses_.empty(); }

 private:
  std::vector<std::pair<std::string, std::string>> buses_;  // one per registration that hears
};

// The snapshot with a notification whose name is text, showing, as the last child of its status
// bar (of the frame where it has none); the ids of the snapshot's own nodes stay as they were.
std::shared_ptr<const AccessibleTree> WithNotification(const AccessibleTree& tree,
                                                       const std::string& text);
// The notification's id in a snapshot that WithNotification made, or -1.
int NotificationOf(const AccessibleTree& tree);

}  // namespace ui::atspi
