// The event loop's own rules, on a scripted platform: exceptions from handlers are shown and the
// loop goes on; the up-down repeats on its timer; a close request or a quit ends the loop; a lost
// capture ends every press; focus rectangles wait for the keyboard; Tab wraps around inside a
// desktop window and leaves a page's at both ends.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <stdexcept>

#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Exception.h"
#include "ui/UpDown.h"
#include "ui/tests/ScriptedPlatform.h"

namespace ui {
namespace {

using testing::ScriptedApplicationTest;
using testing::ScriptedPlatform;

class EventLoop : public ScriptedApplicationTest {
 protected:
  void SetUp() override {
    form = std::make_unique<TForm>(*platform);
    form->SetBounds(0, 0, 200, 100);
    button.SetParent(form.get());
    button.SetBounds(10, 10, 60, 20);
    arrows.SetParent(form.get());
    arrows.SetBounds(100, 10, 40, 16);
    arrows.SetMin(0);
    arrows.SetMax(879);
    arrows.OnClick = [this](TObject*, TUDBtnType) { ++steps; };
    form->Show();
  }
  void TearDown() override {
    button.SetParent(nullptr);
    arrows.SetParent(nullptr);
  }
  void Click(Point at) {
    platform->script.push_back(platform->Mouse(Event::Type::MouseDown, at));
    platform->script.push_back(platform->Mouse(Event::Type::MouseUp, at));
  }
  void HandleScript() {
    while (!platform->script.empty()) application.HandleMessage(0);
  }

  std::unique_ptr<TForm> form;
  TButton button;
  TUpDown arrows;
  int steps = 0;
};

TEST_F(EventLoop, ShowsAnExceptionFromAHandlerAndGoesOn) {
  int clicks = 0;
  button.OnClick = [&](TObject*) {
    ++clicks;
    if (clicks == 1) throw Exception("Nothing to show");
    if (clicks == 2) throw std::runtime_error("out of range");
  };
  Click({20, 20});
  Click({20, 20});
  Click({20, 20});
  HandleScript();
  EXPECT_EQ(clicks, 3);
  ASSERT_EQ(platform->errorBoxes.size(), 2u);
  EXPECT_EQ(platform->errorBoxes[0],
            std::make_pair(std::string("Veltrum"), std::string("Nothing to show.")));
  EXPECT_EQ(platform->errorBoxes[1],
            std::make_pair(std::string("Veltrum"), std::string("out of range.")));
}

TEST_F(EventLoop, AnExceptionGoesToStandardErrorWhenTheBoxCannotBeShown) {
  platform->errorBoxFails = true;
  std::ostringstream captured;
  std::streambuf* const previous = std::cerr.rdbuf(captured.rdbuf());
  application.ShowException(Exception("No font"));
  std::cerr.rdbuf(previous);
  EXPECT_TRUE(platform->errorBoxes.empty());
  EXPECT_EQ(captured.str(), "Veltrum: No font.\n");
}

TEST_F(EventLoop, AHeldArrowStepsAtOnceThenAfterTheFirstDelayThenAtASteadyRate) {
  const Point leftArrow{105, 18};
  platform->script.push_back(platform->Mouse(Event::Type::MouseDown, leftArrow));
  arrows.SetPosition(500);
  HandleScript();
  EXPECT_EQ(arrows.Position(), 499);
  const struct {
    int advanceMs;
    int position;
  } timeline[] = {
      {TUpDown::FirstRepeatDelayMs - 1, 499}, {1, 498},
      {TUpDown::RepeatIntervalMs - 1, 498},   {1, 497},
      {TUpDown::RepeatIntervalMs, 496},
  };
  for (const auto& moment : timeline) {
    platform->now += moment.advanceMs;
    application.HandleMessage(0);
    EXPECT_EQ(arrows.Position(), moment.position) << "at +" << moment.advanceMs << " ms";
  }
  platform->script.push_back(platform->Mouse(Event::Type::MouseUp, leftArrow));
  HandleScript();
  platform->now += 10 * TUpDown::RepeatIntervalMs;
  application.HandleMessage(0);
  EXPECT_EQ(arrows.Position(), 496) << "the repeat goes on after the release";
  EXPECT_EQ(steps, 4);
}

TEST_F(EventLoop, AWindowDestroyedByAnotherProgramClosesItsForm) {
  Event destroyed;
  destroyed.type = Event::Type::Destroyed;
  destroyed.window = platform->lastWindow;
  platform->script.push_back(destroyed);
  HandleScript();
  EXPECT_TRUE(form->Closed());
  EXPECT_TRUE(form->WindowDestroyed());
}

// The window opens where it was designed wherever it fits; else it moves just enough, and a
// window larger than the screen shows its top left corner.
TEST(FormPlacement, KeepsTheDesignedPositionWhereTheWindowFitsAndElseMovesJustEnough) {
  const struct {
    Rect workArea;
    Point at;
  } cases[] = {
      {{0, 0, 1024, 768}, {3, 112}},     // fits
      {{0, 0, 160, 400}, {2, 112}},      // one column too far right
      {{0, 0, 400, 300}, {3, 107}},      // too low
      {{0, 0, 120, 100}, {0, 0}},        // a screen smaller than the window
      {{50, 200, 400, 400}, {50, 200}},  // a work area that starts below a panel
  };
  for (const auto& c : cases) {
    auto owned = std::make_unique<ScriptedPlatform>();
    ScriptedPlatform& platform = *owned;
    platform.workArea = c.workArea;
    TApplication application;
    application.Initialize(std::move(owned));
    TForm form(platform);
    form.SetBounds(3, 112, 158, 193);
    form.Show();
    const Rect bounds = platform.lastRequest.bounds;
    EXPECT_EQ(bounds.left, c.at.x) << "work area width " << c.workArea.width;
    EXPECT_EQ(bounds.top, c.at.y) << "work area height " << c.workArea.height;
    EXPECT_EQ(bounds.width, 158);
    EXPECT_EQ(bounds.height, 193);
  }
}

TEST_F(EventLoop, ACloseRequestEndsTheRun) {
  Event close;
  close.type = Event::Type::Close;
  close.window = platform->lastWindow;
  platform->script.push_back(close);
  EXPECT_FALSE(form->Closed());
  HandleScript();
  EXPECT_TRUE(form->Closed());
}

TEST_F(EventLoop, AQuitEndsTheRunWithoutClosingTheWindow) {
  Event quit;
  quit.type = Event::Type::Quit;
  platform->script.push_back(quit);
  HandleScript();
  EXPECT_TRUE(application.Terminated());
  EXPECT_FALSE(form->Closed());
}

TEST_F(EventLoop, ALostCaptureEndsEveryPressWithoutItsEffect) {
  int clicks = 0;
  button.OnClick = [&](TObject*) { ++clicks; };
  Event lost;
  lost.type = Event::Type::CaptureLost;
  lost.window = platform->lastWindow;
  const Point leftArrow{105, 18}, onButton{20, 20};
  arrows.SetPosition(500);

  // A held arrow stops stepping; its release, wherever it comes, does nothing.
  platform->script.push_back(platform->Mouse(Event::Type::MouseDown, leftArrow));
  platform->script.push_back(lost);
  HandleScript();
  platform->now += 10 * TUpDown::RepeatIntervalMs;
  application.HandleMessage(0);
  EXPECT_EQ(arrows.Position(), 499);
  // A held button comes up without a click, also when the release lands on it.
  platform->script.push_back(platform->Mouse(Event::Type::MouseDown, onButton));
  platform->script.push_back(lost);
  platform->script.push_back(platform->Mouse(Event::Type::MouseUp, onButton));
  HandleScript();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(arrows.Position(), 499);
  EXPECT_EQ(steps, 1);

  // The next press works as before.
  Click(onButton);
  HandleScript();
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventLoop, FocusRectanglesShowOnceTheKeyboardMovesAround) {
  button.SetFocus();
  Event key;
  key.type = Event::Type::KeyDown;
  key.window = platform->lastWindow;
  const struct {
    Key key;
    bool shown;
  } presses[] = {
      {Key::Other, false}, {Key::Space, false}, {Key::Escape, false}, {Key::Right, true}};
  for (const auto& press : presses) {
    key.key = press.key;
    platform->script.push_back(key);
    HandleScript();
    EXPECT_EQ(form->FocusCuesVisible(), press.shown) << static_cast<int>(press.key);
  }
}

// Tab and Shift+Tab, and the focus coming in by them from around the window (tab: 1 by Tab, -1
// by Shift+Tab); each step names the control that has the focus after it.
TEST_F(EventLoop, TabWrapsAroundOnTheDesktopAndLeavesAPageAtBothEnds) {
  TButton second;
  second.SetParent(form.get());
  second.SetBounds(10, 40, 60, 20);
  button.SetTabOrder(0);
  second.SetTabOrder(1);
  // A Tab key, or the focus coming in by one (type Activated).
  const auto tab = [this](Event::Type type, bool shift) {
    Event event;
    event.type = type;
    event.window = platform->lastWindow;
    event.key = Key::Tab;
    event.shift = shift;
    return event;
  };
  const auto key = [&](bool shift) { return tab(Event::Type::KeyDown, shift); };
  const auto comeIn = [&](bool shift) { return tab(Event::Type::Activated, shift); };
  struct Step {
    Event event;
    TControl* focused;
  };
  const struct {
    const char* what;
    bool page;
    std::vector<Step> steps;
  } cases[] = {
      {"desktop",
       false,
       {{key(false), &second}, {key(false), &button}, {key(true), &second}, {key(true), &button}}},
      {"page",
       true,
       {{key(false), &second},
        {key(false), nullptr},
        {comeIn(true), &second},
        {key(true), &button},
        {key(true), nullptr},
        {comeIn(false), &button},
        {comeIn(true), &second}}},
  };
  for (const auto& c : cases) {
    platform->focusLeaves = c.page;
    button.SetFocus();
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      platform->script.push_back(c.steps[i].event);
      HandleScript();
      EXPECT_EQ(form->ActiveControl(), c.steps[i].focused) << c.what << ", step " << i + 1;
    }
  }
  EXPECT_TRUE(form->FocusCuesVisible());
  second.SetParent(nullptr);
}

}  // namespace
}  // namespace ui
