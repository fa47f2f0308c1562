#include "ui/atspi/Messages.h"

#include <algorithm>
#include <cctype>

namespace ui::atspi {
namespace {

bool SameWord(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The part of event before the colon at or after start, and where the next part begins.
std::string_view Part(std::string_view event, std::size_t& start) {
  if (start > event.size()) return {};
  const std::size_t colon = std::min(event.find(':', start), event.size());
  const std::string_view part = event.substr(start, colon - start);
  start = colon + 1;
  return part;
}

}  // namespace

bool CoversAnnouncements(std::string_view event) {
  std::size_t start = 0;
  const std::string_view category = Part(event, start);
  const std::string_view kind = Part(event, start);
  // An empty part stands for all of its kind.
  return (category.empty() || SameWord(category, "object")) &&
         (kind.empty() || SameWord(kind, "announcement"));
}

void AnnouncementListeners::Reset(
    const std::vector<std::pair<std::string, std::string>>& registered) {
  buses_.clear();
  for (const auto& [bus, event] : registered) Registered(bus, event);
}

void AnnouncementListeners::Registered(const std::string& bus, const std::string& event) {
  if (CoversAnnouncements(event)) buses_.emplace_back(bus, event);
}

void AnnouncementListeners::Deregistered(const std::string& bus, const std::string& event) {
  if (event.empty()) {
    buses_.erase(std::remove_if(buses_.begin(), buses_.end(),
                                [&](const auto& entry) { return entry.first == bus; }),
                 buses_.end());
    return;
  }
  // The registry names the event as it did when it was registered: one registration goes.
  const auto at = std::find(buses_.begin(), buses_.end(), std::make_pair(bus, event));
  if (at != buses_.end()) buses_.erase(at);
}

std::shared_ptr<const AccessibleTree> WithNotification(const AccessibleTree& tree,
                                                       const std::string& text) {
  auto shown = std::make_shared<AccessibleTree>(tree);
  int parent = 0;
  for (std::size_t id = 0; id < tree.nodes.size(); ++id)
    if (tree.nodes[id].role == AccessibleRole::StatusBar) parent = static_cast<int>(id);
  AccessibleNode notification;
  notification.role = AccessibleRole::Notification;
  notification.name = text;
  notification.states = states::Enabled | states::Visible | states::Showing;
  // Nothing of it is painted: an empty rectangle where its bar begins, which no point hits.
  const Rect& bar = tree.nodes.at(static_cast<std::size_t>(parent)).bounds;
  notification.bounds = {bar.left, bar.top, 0, 0};
  shown->Add(parent, std::move(notification));
  return shown;
}

int NotificationOf(const AccessibleTree& tree) {
  if (tree.nodes.empty() || tree.nodes.back().role != AccessibleRole::Notification) return -1;
  return static_cast<int>(tree.nodes.size()) - 1;
}

}  // namespace ui::atspi
