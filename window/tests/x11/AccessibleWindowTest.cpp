// The main window as screen readers see it, on a scripted platform: a press of Start through the
// accessible model runs the search, and the next idle moment publishes its final state once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ui/Application.h"
#include "ui/tests/ScriptedPlatform.h"
#include "window/Unit1.h"

namespace {

using Kind = ui::AccessibleChange::Kind;

class AccessibleWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    auto owned = std::make_unique<ui::testing::ScriptedPlatform>();
    platform = owned.get();
    platform->accessibleListening = true;
    // An application of the test's own, so that each test starts with a new main window.
    ui::Application = &application;
    ui::Application->Initialize(std::move(owned));
    ui::Application->CreateForm(Form1);
    Form1->Show();
    Idle();
  }
  void TearDown() override { ui::Application = programApplication; }
  void Idle() {
    while (!platform->script.empty()) ui::Application->HandleMessage(0);
    ui::Application->HandleMessage(0);
  }
  const ui::AccessibleTree& Tree() { return *platform->accessibleUpdates.back().tree; }
  const ui::AccessibleNode& Node(int id) { return Tree().nodes.at(static_cast<std::size_t>(id)); }
  int Find(ui::AccessibleRole role, const std::string& name = {}) {
    for (std::size_t i = 0; i < Tree().nodes.size(); ++i)
      if (Tree().nodes[i].role == role && (name.empty() || Tree().nodes[i].name == name))
        return static_cast<int>(i);
    return -1;
  }
  // The sixteen cell texts of the table, row by row, separated by spaces.
  std::string TableText() {
    std::string text;
    const auto& cells = Node(Find(ui::AccessibleRole::Table)).children;
    for (std::size_t i = 0; i < cells.size(); ++i)
      text += (i == 0 ? "" : " ") + Node(cells[i]).text;
    return text;
  }
  void Request(int node, ui::AccessibleAction action) {
    platform->script.push_back(platform->AccessibleEvent(node, action));
    Idle();
  }

  ui::TApplication* const programApplication = ui::Application;
  ui::TApplication application;
  ui::testing::ScriptedPlatform* platform = nullptr;
};

TEST_F(AccessibleWindow, ShowsTheControlsWithTheirTexts) {
  EXPECT_EQ(Node(0).name, "Veltrum");
  EXPECT_NE(Find(ui::AccessibleRole::PushButton, "Start"), -1);
  // No line is a live region: what the user must hear comes as one message each, never also as
  // a stream of changes.
  for (const char* text : {"N=", "Found", "Elapsed time"}) {
    const int id = Find(ui::AccessibleRole::Label, text);
    ASSERT_NE(id, -1) << text;
    EXPECT_EQ(Node(id).live, ui::AccessibleLive::Off) << text;
  }
  EXPECT_EQ(TableText(), std::string(15, ' '));  // sixteen empty cells
  const ui::AccessibleNode& arrows = Node(Find(ui::AccessibleRole::SpinButton));
  EXPECT_EQ(arrows.value, 0);
  EXPECT_EQ(arrows.maximum, 879);
}

TEST_F(AccessibleWindow, StartRunsTheSearchAndTheEndIsPublishedOnce) {
  const std::size_t before = platform->accessibleUpdates.size();
  const int foundId = Find(ui::AccessibleRole::Label, "Found");
  Request(Find(ui::AccessibleRole::PushButton, "Start"), ui::AccessibleAction::Press);

  ASSERT_EQ(platform->accessibleUpdates.size(), before + 1);
  EXPECT_EQ(Node(foundId).text, "Found 880 magic squares");
  EXPECT_EQ(Node(Find(ui::AccessibleRole::Label, "N= 880")).text, "N= 880");
  EXPECT_EQ(TableText(), "7 14 4 9 15 6 12 1 2 3 13 16 10 11 5 8");
  EXPECT_EQ(Node(Find(ui::AccessibleRole::SpinButton)).value, 879);
  const auto& changes = platform->accessibleUpdates.back().changes;
  EXPECT_NE(std::find(changes.begin(), changes.end(), ui::AccessibleChange{Kind::Text, foundId, 0}),
            changes.end());
  // The result, said once: the two status lines.
  const auto& messages = platform->accessibleUpdates.back().messages;
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].kind, ui::AccessibleMessage::Kind::Result);
  EXPECT_EQ(messages[0].text, "Found 880 magic squares, " + Form1->Label1.Caption());

  // The arrows through the model: the same steps as presses, with the known position 880.
  const int arrowsId = Find(ui::AccessibleRole::SpinButton);
  Request(arrowsId, ui::AccessibleAction::Decrement);
  EXPECT_EQ(Form1->Label3.Caption(), "N= 879");
  EXPECT_EQ(Node(arrowsId).value, 878);
  Request(arrowsId, ui::AccessibleAction::Increment);
  EXPECT_EQ(Form1->Label3.Caption(), "N= 880");
  EXPECT_EQ(TableText(), "7 14 4 9 15 6 12 1 2 3 13 16 10 11 5 8");
}

TEST_F(AccessibleWindow, EachStepFromTheKeyboardIsSaidAsTheSquareShownOnceTheStepsPause) {
  Request(Find(ui::AccessibleRole::PushButton, "Start"), ui::AccessibleAction::Press);
  std::vector<ui::AccessibleMessage> said;
  const auto keys = [&](ui::Key key, int times) {
    for (int i = 0; i < times; ++i) {
      ui::Event down;
      down.type = ui::Event::Type::KeyDown;
      down.window = platform->lastWindow;
      down.key = key;
      down.alt = true;
      down.repeat = i > 0;
      platform->script.push_back(down);
      platform->now += ui::TUpDown::RepeatIntervalMs / 2;
      Idle();
    }
    const std::size_t before = platform->accessibleUpdates.size();
    // The pause: its timer fires, and the next idle moment publishes the message.
    platform->now += ui::TForm::PositionPauseMs;
    Idle();
    Idle();
    said.clear();
    for (std::size_t i = before; i < platform->accessibleUpdates.size(); ++i)
      for (const auto& message : platform->accessibleUpdates[i].messages) said.push_back(message);
  };
  keys(ui::Key::Home, 1);  // from Start
  const ui::AccessibleMessage first{ui::AccessibleMessage::Kind::Position,
                                    "Square 1: 1 14 15 4, 6 12 9 7, 11 5 8 10, 16 3 2 13"};
  EXPECT_EQ(said, std::vector<ui::AccessibleMessage>{first});
  // Held: one message, for the square shown at the end.
  keys(ui::Key::Right, 12);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].text.rfind("Square 13: ", 0), 0u) << said[0].text;
  EXPECT_EQ(Form1->Label3.Caption(), "N= 13");
  // From the grid, to the last square.
  Form1->SetActiveControl(&Form1->StringGrid1);
  keys(ui::Key::End, 1);
  EXPECT_EQ(said, (std::vector<ui::AccessibleMessage>{
                      {ui::AccessibleMessage::Kind::Position,
                       "Square 880: 7 14 4 9, 15 6 12 1, 2 3 13 16, 10 11 5 8"}}));
}

}  // namespace
