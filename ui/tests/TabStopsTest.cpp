// Tab and Shift+Tab on a scripted platform: the focus goes round the visible tab stops in their
// tab order, and a hidden control is no stop until it shows again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/tests/ScriptedPlatform.h"

namespace ui {
namespace {

using testing::ScriptedApplicationTest;

class TabStops : public ScriptedApplicationTest {
 protected:
  void SetUp() override {
    form = std::make_unique<TForm>(*platform);
    form->SetBounds(0, 0, 200, 100);
    first.Name = "First";
    hidden.Name = "Hidden";
    last.Name = "Last";
    int order = 0;
    for (TButton* button : {&first, &hidden, &last}) {
      button->SetParent(form.get());
      button->SetBounds(10, 10 + 25 * order, 60, 20);
      button->SetTabOrder(order++);
    }
    hidden.SetVisible(false);
    form->Show();
    first.SetFocus();
  }
  void TearDown() override {
    for (TButton* button : {&first, &hidden, &last}) button->SetParent(nullptr);
  }
  // The name of the control that has the focus after the key.
  std::string Tab(bool shift) {
    Event key;
    key.type = Event::Type::KeyDown;
    key.window = platform->lastWindow;
    key.key = Key::Tab;
    key.shift = shift;
    platform->script.push_back(key);
    while (!platform->script.empty()) application.HandleMessage(0);
    return form->ActiveControl() != nullptr ? form->ActiveControl()->Name : "none";
  }

  std::unique_ptr<TForm> form;
  TButton first, hidden, last;
};

TEST_F(TabStops, TabAndShiftTabPassOverAHiddenControlUntilItShows) {
  const struct {
    bool shift;
    TControl* focus;
  } steps[] = {
      {false, &last},   // over the hidden one
      {false, &first},  // round from the last stop
      {true, &last},    // round backwards
      {true, &first},   // over the hidden one backwards
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.shift ? "Shift+Tab" : "Tab");
    EXPECT_EQ(Tab(step.shift), step.focus->Name);
  }

  hidden.SetVisible(true);
  EXPECT_EQ(Tab(false), "Hidden");
  EXPECT_EQ(Tab(true), "First");
}

}  // namespace
}  // namespace ui
