// How the bridge has a message said: which registrations hear announcements, and the
// notification that shows a message inside the status bar for readers that hear none.
#include <gtest/gtest.h>

#include "ui/atspi/Messages.h"

namespace ui::atspi {
namespace {

TEST(Messages, ARegistrationHearsAnnouncementsWhenItCoversTheirEvent) {
  const std::pair<const char*, bool> cases[] = {
      // As the registry names them in its list and in its signals.
      {"Object:Announcement:", true},
      {"Object:Announcement", true},
      {"object:announcement", true},
      {"Object::", true},  // every object event
      {"Object", true},
      {"", true},  // every event
      {"Object:StateChanged:Showing", false},
      {"Object:TextChanged:", false},
      {"Window:Activate", false},
      {"Object:AnnouncementX", false},
      {"Focus:", false},
  };
  for (const auto& [event, hears] : cases) EXPECT_EQ(CoversAnnouncements(event), hears) << event;
}

TEST(Messages, ListenersAreFollowedThroughTheListAndTheSignals) {
  AnnouncementListeners listeners;
  EXPECT_FALSE(listeners.Any());
  listeners.Reset({{":1.5", "Object:StateChanged:Showing:"}, {":1.7", "Object:Announcement:"}});
  EXPECT_TRUE(listeners.Any());
  listeners.Deregistered(":1.7", "Object:Announcement:");
  EXPECT_FALSE(listeners.Any());
  // Two registrations of one reader: one goes, the other still hears.
  listeners.Registered(":1.8", "Object:Announcement");
  listeners.Registered(":1.8", "Object");
  listeners.Deregistered(":1.8", "Object");
  EXPECT_TRUE(listeners.Any());
  listeners.Deregistered(":1.8", "Object:StateChanged");  // never registered: nothing goes
  EXPECT_TRUE(listeners.Any());
  // A reader that leaves the bus takes all its registrations along.
  listeners.Registered(":1.8", "Object::");
  listeners.Deregistered(":1.8", "");
  EXPECT_FALSE(listeners.Any());
  listeners.Registered(":1.9", "Object:Announcement");
  listeners.Reset({});
  EXPECT_FALSE(listeners.Any());
}

TEST(Messages, TheNotificationIsTheLastChildOfTheStatusBarAndKeepsTheOtherIds) {
  AccessibleTree tree;
  AccessibleNode frame;
  frame.role = AccessibleRole::Frame;
  tree.Add(-1, frame);
  AccessibleNode bar;
  bar.role = AccessibleRole::StatusBar;
  bar.bounds = {7, 160, 66, 28};
  const int barId = tree.Add(0, bar);
  AccessibleNode line;
  line.role = AccessibleRole::Label;
  tree.Add(barId, line);
  AccessibleNode button;
  button.role = AccessibleRole::PushButton;
  tree.Add(0, button);
  EXPECT_EQ(NotificationOf(tree), -1);

  const auto shown = WithNotification(tree, "Square 5: 1 12 13 8, 15 6 3 10, 14 7 2 11, 4 9 16 5");
  const int id = NotificationOf(*shown);
  ASSERT_EQ(id, 4);
  const AccessibleNode& notification = shown->Node(id);
  EXPECT_EQ(notification.role, AccessibleRole::Notification);
  EXPECT_EQ(notification.name, "Square 5: 1 12 13 8, 15 6 3 10, 14 7 2 11, 4 9 16 5");
  EXPECT_EQ(notification.parent, barId);
  EXPECT_EQ(shown->Node(barId).children, (std::vector<int>{2, id}));
  EXPECT_NE(notification.states & states::Showing, 0u);
  EXPECT_TRUE(notification.bounds.Empty());
  for (int node = 0; node < id; ++node)
    EXPECT_EQ(shown->Node(node).role, tree.Node(node).role) << node;

  // Without a status bar, on the frame.
  tree.Node(barId).role = AccessibleRole::Panel;
  EXPECT_EQ(WithNotification(tree, "Found")->nodes.back().parent, 0);
}

}  // namespace
}  // namespace ui::atspi
