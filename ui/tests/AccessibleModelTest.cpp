// The accessible model on a scripted platform: what the controls say about themselves, that
// snapshots are built only while a bridge listens and once per idle moment however much changed,
// and that actions from assistive technology take the normal event path.
#include <gtest/gtest.h>

#include <algorithm>

#include "ui/AccessibleLookup.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/StringGrid.h"
#include "ui/UpDown.h"
#include "ui/tests/ScriptedPlatform.h"

namespace ui {
namespace {

using testing::ScriptedApplicationTest;
using Kind = AccessibleChange::Kind;

class AccessibleModel : public ScriptedApplicationTest {
 protected:
  void SetUp() override {
    form = std::make_unique<TForm>(*platform);
    form->SetBounds(0, 0, 160, 190);
    form->SetCaption("Veltrum");
    // Made bottom first, as the main window is: the reading order must not follow it.
    panel.SetParent(form.get());
    panel.SetBounds(16, 32, 125, 97);
    panel.SetCaption("Panel1");
    index.SetParent(&panel);
    index.SetBounds(8, 5, 14, 12);
    index.SetCaption("N=");
    grid.SetParent(form.get());
    grid.SetBounds(29, 53, 100, 68);
    grid.SetColCount(4);
    grid.SetRowCount(4);
    grid.SetDefaultColWidth(24);
    grid.SetDefaultRowHeight(16);
    button.SetParent(form.get());
    button.SetBounds(16, 8, 57, 18);
    button.SetCaption("Start");
    button.OnClick = [this](TObject*) { ++clicks; };
    found.SetParent(form.get());
    found.SetBounds(7, 160, 31, 12);
    found.SetCaption("Found");
    found.SetLive(AccessibleLive::Polite);
    arrows.SetParent(form.get());
    arrows.SetBounds(58, 133, 41, 17);
    arrows.SetMin(0);
    arrows.SetMax(879);
    arrows.OnClick = [this](TObject*, TUDBtnType) { ++steps; };
    form->SetActiveControl(&button);
    form->Show();
  }
  void TearDown() override {
    for (TControl* control :
         std::initializer_list<TControl*>{&index, &panel, &grid, &button, &found, &arrows})
      control->SetParent(nullptr);
  }
  // Hands out the script, then runs the loop once more so that it reaches an idle moment.
  void HandleScript() {
    while (!platform->script.empty()) application.HandleMessage(0);
    application.HandleMessage(0);
  }
  void Send(const Event& event) {
    platform->script.push_back(event);
    HandleScript();
  }
  // Starts listening and returns the first snapshot.
  const AccessibleTree& Listen() {
    platform->accessibleListening = true;
    HandleScript();
    EXPECT_EQ(platform->accessibleUpdates.size(), 1u);
    return *platform->accessibleUpdates.back().tree;
  }
  const AccessibleUpdate& Last() { return platform->accessibleUpdates.back(); }
  // The id of the first node with role and name in the last snapshot, or -1.
  int Find(AccessibleRole role, const std::string& name = {}) {
    const auto& nodes = Last().tree->nodes;
    for (std::size_t i = 0; i < nodes.size(); ++i)
      if (nodes[i].role == role && (name.empty() || nodes[i].name == name))
        return static_cast<int>(i);
    return -1;
  }
  const AccessibleNode& Node(int id) { return Last().tree->nodes.at(static_cast<std::size_t>(id)); }

  std::unique_ptr<TForm> form;
  TPanel panel;
  TLabel index;
  TStringGrid grid;
  TButton button;
  TLabel found;
  TUpDown arrows;
  int clicks = 0;
  int steps = 0;
};

TEST_F(AccessibleModel, BuildsNoSnapshotUntilABridgeListensThenAWholeOne) {
  found.SetCaption("Found 880 magic squares");
  grid.SetCell(1, 2, "7");
  HandleScript();
  EXPECT_TRUE(platform->accessibleUpdates.empty());

  Listen();
  EXPECT_EQ(Last().previous, nullptr);
  EXPECT_EQ(Last().changes, (std::vector<AccessibleChange>{{Kind::Structure, 0, 0}}));

  // A bridge that stops and starts listening again gets a whole snapshot again.
  platform->accessibleListening = false;
  HandleScript();
  platform->accessibleListening = true;
  HandleScript();
  ASSERT_EQ(platform->accessibleUpdates.size(), 2u);
  EXPECT_EQ(Last().previous, nullptr);
}

// The panel is made first and the grid over it: a point on both is the grid's, as the mouse
// finds it, though the panel comes first in reading order too.
TEST_F(AccessibleModel, HitTestingFindsWhatIsPaintedOnTop) {
  const AccessibleTree& tree = Listen();
  const int panelId = Find(AccessibleRole::Panel);
  const int gridId = Find(AccessibleRole::Table);
  EXPECT_LT(Node(panelId).paintOrder, Node(gridId).paintOrder);
  // Form coordinates: the grid at (29, 53), the panel at (16, 32), the index label at (24, 37).
  EXPECT_EQ(NodeAt(tree, 0, {30, 54}), CellAt(tree, gridId, 0, 0));
  EXPECT_EQ(NodeAt(tree, 0, {25, 38}), Find(AccessibleRole::Label, "N="));
  EXPECT_EQ(NodeAt(tree, 0, {18, 34}), panelId);
  EXPECT_EQ(NodeAt(tree, 0, {7, 160}), Find(AccessibleRole::Label, "Found"));
  EXPECT_EQ(NodeAt(tree, 0, {150, 5}), 0);
}

TEST_F(AccessibleModel, DescribesEachControlInReadingOrder) {
  const AccessibleTree& tree = Listen();
  const AccessibleNode& frame = tree.nodes.at(0);
  EXPECT_EQ(frame.role, AccessibleRole::Frame);
  EXPECT_EQ(frame.name, "Veltrum");
  EXPECT_EQ(frame.bounds, (Rect{0, 0, 160, 190}));

  std::vector<std::pair<AccessibleRole, std::string>> children;
  for (int id : frame.children)
    children.emplace_back(tree.nodes[static_cast<std::size_t>(id)].role,
                          tree.nodes[static_cast<std::size_t>(id)].name);
  const std::vector<std::pair<AccessibleRole, std::string>> expected{
      {AccessibleRole::PushButton, "Start"},
      {AccessibleRole::Panel, ""},  // its caption lies under the grid
      {AccessibleRole::Table, ""},
      {AccessibleRole::SpinButton, ""},
      {AccessibleRole::Label, "Found"}};
  EXPECT_EQ(children, expected);

  const AccessibleNode& start = Node(Find(AccessibleRole::PushButton));
  EXPECT_EQ(start.actions, std::vector<AccessibleAction>{AccessibleAction::Press});
  EXPECT_EQ(start.states, states::Enabled | states::Visible | states::Showing | states::Focusable);

  // A label inside the panel: its text, and its rectangle in the form's coordinates.
  const AccessibleNode& indexNode = Node(Find(AccessibleRole::Label, "N="));
  EXPECT_EQ(indexNode.text, "N=");
  EXPECT_EQ(indexNode.bounds, (Rect{24, 37, 12, 12}));
  EXPECT_EQ(tree.nodes[static_cast<std::size_t>(indexNode.parent)].role, AccessibleRole::Panel);
  EXPECT_EQ(indexNode.live, AccessibleLive::Off);
  EXPECT_EQ(Node(Find(AccessibleRole::Label, "Found")).live, AccessibleLive::Polite);

  const AccessibleNode& arrowsNode = Node(Find(AccessibleRole::SpinButton));
  EXPECT_TRUE(arrowsNode.hasValue);
  EXPECT_EQ(arrowsNode.minimum, 0);
  EXPECT_EQ(arrowsNode.maximum, 879);
  EXPECT_EQ(arrowsNode.value, 0);
  EXPECT_EQ(arrowsNode.actions,
            (std::vector<AccessibleAction>{AccessibleAction::Decrement, AccessibleAction::Increment,
                                           AccessibleAction::First, AccessibleAction::Last}));
}

TEST_F(AccessibleModel, NamesComeFromWhatTheWindowShows) {
  TLabel elapsed;
  elapsed.SetParent(form.get());
  elapsed.SetBounds(7, 176, 66, 12);
  elapsed.SetCaption("Elapsed time");
  form->SetStatusLines({&found, &elapsed});
  index.SetFocusControl(&grid);
  arrows.SetAccessibleName("Square");
  arrows.ValueText = [](std::int16_t position) { return std::to_string(position + 1); };
  const AccessibleTree& tree = Listen();

  // The status lines, in reading order, inside one status bar on the frame.
  const AccessibleNode& bar = Node(Find(AccessibleRole::StatusBar));
  EXPECT_EQ(bar.parent, 0);
  std::vector<std::string> lines;
  for (int id : bar.children) lines.push_back(tree.nodes.at(static_cast<std::size_t>(id)).text);
  EXPECT_EQ(lines, (std::vector<std::string>{"Found", "Elapsed time"}));
  // From Found at (7, 160), 5 letters wide, to Elapsed time at (7, 176), 12 letters wide, each
  // letter 6 pixels and each line 12 pixels in the scripted platform's font.
  EXPECT_EQ(bar.bounds, (Rect{7, 160, 72, 28}));
  // An action on the bar reaches the form, which has none.
  Send(platform->AccessibleEvent(Find(AccessibleRole::StatusBar), AccessibleAction::Press));

  // The grid takes the index line's text as its name, and follows it.
  EXPECT_EQ(Node(Find(AccessibleRole::Table)).name, "N=");
  index.SetCaption("N= 880");
  arrows.SetPosition(880);
  HandleScript();
  EXPECT_EQ(Node(Find(AccessibleRole::Table)).name, "N= 880");
  const AccessibleNode& spin = Node(Find(AccessibleRole::SpinButton));
  EXPECT_EQ(spin.name, "Square");
  EXPECT_EQ(spin.valueText, "880");  // as the index line shows it
  EXPECT_EQ(spin.value, 879);        // as a number, the position
  EXPECT_EQ(spin.actionKeys,
            (std::vector<std::string>{"Alt+Left", "Alt+Right", "Alt+Home", "Alt+End"}));
  // No node speaks the panel's hidden caption.
  EXPECT_EQ(Find(AccessibleRole::Panel, "Panel1"), -1);
  elapsed.SetParent(nullptr);
}

TEST_F(AccessibleModel, APanelWhoseCaptionShowsIsNamedByIt) {
  grid.SetVisible(false);
  Listen();
  EXPECT_NE(Find(AccessibleRole::Panel, "Panel1"), -1);
}

TEST_F(AccessibleModel, AnAnnouncementGoesOutOnceWithTheNextSnapshot) {
  form->Announce("not heard: nobody listens");
  Listen();
  EXPECT_TRUE(Last().messages.empty());
  found.SetCaption("Found 880 magic squares");
  form->Announce("Found 880 magic squares");
  HandleScript();
  ASSERT_EQ(platform->accessibleUpdates.size(), 2u);
  EXPECT_EQ(Last().messages, (std::vector<AccessibleMessage>{
                                 {AccessibleMessage::Kind::Result, "Found 880 magic squares"}}));
  EXPECT_FALSE(Last().changes.empty());
  // Even without another change; and never twice.
  form->Announce("again");
  HandleScript();
  HandleScript();
  ASSERT_EQ(platform->accessibleUpdates.size(), 3u);
  EXPECT_EQ(Last().messages,
            (std::vector<AccessibleMessage>{{AccessibleMessage::Kind::Result, "again"}}));
  EXPECT_TRUE(Last().changes.empty());
}

TEST_F(AccessibleModel, APositionIsSaidOnceTheStepsPauseAndNeverWhereTheFocusSpeaksIt) {
  using Message = AccessibleMessage;
  Listen();
  const auto said = [this] {
    std::vector<Message> messages;
    for (const AccessibleUpdate& update : platform->accessibleUpdates)
      messages.insert(messages.end(), update.messages.begin(), update.messages.end());
    return messages;
  };
  // Time passes; the timers due fire, and the next idle moment publishes what they did.
  const auto wait = [this](int ms) {
    platform->now += ms;
    HandleScript();
    HandleScript();
  };
  // A held key: a step every 100 ms, each telling where it led. Nothing until they pause.
  for (int step = 1; step <= 5; ++step) {
    form->AnnouncePosition(arrows, "Square " + std::to_string(step));
    wait(TUpDown::RepeatIntervalMs);
  }
  EXPECT_EQ(said(), std::vector<Message>{});
  wait(TForm::PositionPauseMs);
  EXPECT_EQ(said(), (std::vector<Message>{{Message::Kind::Position, "Square 5"}}));
  wait(1000);
  EXPECT_EQ(said().size(), 1u);  // once

  // With the focus on the arrows, the screen reader speaks their value: no message, and a step
  // there drops the message of one before it that still waits.
  Event activated;
  activated.type = Event::Type::Activated;
  activated.window = platform->lastWindow;
  Send(activated);
  form->AnnouncePosition(arrows, "Square 6");  // the focus is on Start
  form->SetActiveControl(&arrows);
  form->AnnouncePosition(arrows, "Square 7");
  wait(1000);
  EXPECT_EQ(said().size(), 1u);
  // A step said while the window is not active, though the arrows are its active control.
  Event deactivated = activated;
  deactivated.type = Event::Type::Deactivated;
  Send(deactivated);
  form->AnnouncePosition(arrows, "Square 8");
  wait(1000);
  EXPECT_EQ(said().back(), (Message{Message::Kind::Position, "Square 8"}));

  // A result replaces a position still waiting.
  form->AnnouncePosition(arrows, "Square 9");
  form->Announce("Found 880 magic squares");
  wait(1000);
  EXPECT_EQ(said(), (std::vector<Message>{{Message::Kind::Position, "Square 5"},
                                          {Message::Kind::Position, "Square 8"},
                                          {Message::Kind::Result, "Found 880 magic squares"}}));
  // Nothing is kept for later while nobody listens.
  platform->accessibleListening = false;
  form->AnnouncePosition(arrows, "Square 10");
  wait(1000);
  platform->accessibleListening = true;
  wait(1000);
  EXPECT_EQ(said().size(), 3u);
}

TEST_F(AccessibleModel, AltAndAnArrowStepTheArrowsWhereverTheFocusIs) {
  arrows.SetPosition(880);  // as after a run: the known position is one past the last
  struct Case {
    TControl* focus;
    Key key;
    bool alt;
    int position;  // afterwards
    int steps;
    std::pair<int, int> gridCell;  // the grid's current column and row afterwards
  };
  const Case cases[] = {
      {&button, Key::Left, true, 878, 1, {0, 0}},  // from 879, one step back
      {&button, Key::Right, true, 879, 2, {0, 0}},
      // At the last square: the position reported is the known one, so no step runs.
      {&grid, Key::Right, true, 879, 2, {0, 0}},
      {&grid, Key::Right, false, 879, 2, {1, 0}},  // Right alone stays the grid's
      {&grid, Key::Down, true, 879, 2, {1, 1}},    // a key no control claims goes to the focus
      // Alt+Home and Alt+End move to the ends by the same rule, from any control.
      {&button, Key::Home, true, 0, 3, {1, 1}},
      {&grid, Key::Home, true, 0, 3, {1, 1}},  // at the first square already: no step
      {&grid, Key::End, true, 879, 4, {1, 1}},
      {&button, Key::End, true, 879, 4, {1, 1}},  // at the last square already
      {&button, Key::Left, true, 878, 5, {1, 1}},
      {&grid, Key::End, false, 878, 5, {3, 1}},  // End alone stays the grid's
      {&grid, Key::Home, false, 878, 5, {0, 1}},
      {&grid, Key::End, true, 879, 6, {0, 1}},
  };
  for (const Case& c : cases) {
    form->SetActiveControl(c.focus);
    Event key;
    key.type = Event::Type::KeyDown;
    key.window = platform->lastWindow;
    key.key = c.key;
    key.alt = c.alt;
    Send(key);
    EXPECT_EQ(arrows.Position(), c.position);
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(std::make_pair(grid.Col(), grid.Row()), c.gridCell);
  }
}

TEST_F(AccessibleModel, TheGridIsATableOfItsCellsRowByRow) {
  grid.SetCell(3, 1, "12");
  const AccessibleTree& tree = Listen();
  const AccessibleNode& table = Node(Find(AccessibleRole::Table));
  EXPECT_EQ(table.rows, 4);
  EXPECT_EQ(table.columns, 4);
  EXPECT_EQ(table.row, 0);
  EXPECT_EQ(table.column, 0);
  ASSERT_EQ(table.children.size(), 16u);
  const AccessibleNode& cell = tree.nodes.at(static_cast<std::size_t>(table.children[4 * 1 + 3]));
  EXPECT_EQ(cell.role, AccessibleRole::TableCell);
  EXPECT_EQ(cell.text, "12");
  EXPECT_EQ(cell.row, 1);
  EXPECT_EQ(cell.column, 3);
  EXPECT_EQ(cell.bounds, (Rect{29 + 3 * 25, 53 + 1 * 17, 24, 16}));
  // The current cell is the only selected one.
  for (int i = 0; i < 16; ++i) {
    const auto& c = tree.nodes.at(static_cast<std::size_t>(table.children[i]));
    EXPECT_EQ((c.states & states::Selected) != 0, i == 0) << i;
    EXPECT_NE(c.states & states::Selectable, 0u);
  }
}

TEST_F(AccessibleModel, ARunOfChangesBetweenIdleMomentsIsOneUpdateWithTheFinalState) {
  Listen();
  const int foundId = Find(AccessibleRole::Label, "Found");
  const int arrowsId = Find(AccessibleRole::SpinButton);
  const int tableId = Find(AccessibleRole::Table);
  // As a run does: every square into the grid, no idle moment in between.
  for (int square = 1; square <= 880; ++square) {
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 4; ++col) grid.SetCell(col, row, std::to_string(square % 7 + col));
    form->PaintNow(grid.FormRect());
  }
  found.SetCaption("Found 880 magic squares");
  arrows.SetPosition(880);
  HandleScript();

  ASSERT_EQ(platform->accessibleUpdates.size(), 2u);
  EXPECT_EQ(Node(foundId).text, "Found 880 magic squares");
  EXPECT_EQ(Node(arrowsId).value, 879);
  const auto& cells = Node(tableId).children;
  EXPECT_EQ(Node(cells[4 * 2 + 3]).text, std::to_string(880 % 7 + 3));
  int cellTexts = 0;
  for (const AccessibleChange& change : Last().changes) {
    if (change.kind == Kind::Text && Node(change.node).role == AccessibleRole::TableCell)
      ++cellTexts;
  }
  EXPECT_EQ(cellTexts, 16);
  const std::vector<AccessibleChange>& changes = Last().changes;
  for (const AccessibleChange& expected :
       {AccessibleChange{Kind::Text, foundId, 0}, AccessibleChange{Kind::Name, foundId, 0},
        AccessibleChange{Kind::Bounds, foundId, 0}, AccessibleChange{Kind::Value, arrowsId, 0}})
    EXPECT_NE(std::find(changes.begin(), changes.end(), expected), changes.end())
        << static_cast<int>(expected.kind);

  // Nothing changed since: no update. A change undone before the idle moment: none either.
  HandleScript();
  found.SetCaption("Found");
  found.SetCaption("Found 880 magic squares");
  HandleScript();
  EXPECT_EQ(platform->accessibleUpdates.size(), 2u);
}

TEST_F(AccessibleModel, FocusFollowsTheActiveControlWhileTheWindowIsActive) {
  Listen();
  EXPECT_EQ(Last().tree->focus, -1);  // the window is not active yet
  Event activated;
  activated.type = Event::Type::Activated;
  activated.window = platform->lastWindow;
  Send(activated);
  const int buttonId = Find(AccessibleRole::PushButton);
  EXPECT_EQ(Last().tree->focus, buttonId);
  EXPECT_NE(Node(0).states & states::Active, 0u);
  EXPECT_EQ(Last().changes.back(), (AccessibleChange{Kind::Focus, buttonId, 0}));

  // Focus through the model; the grid's current cell holds the focus within the table.
  Send(platform->AccessibleEvent(Find(AccessibleRole::Table), AccessibleAction::Focus));
  EXPECT_EQ(form->ActiveControl(), &grid);
  const int firstCell = Node(Find(AccessibleRole::Table)).children[0];
  EXPECT_EQ(Last().tree->focus, firstCell);
  EXPECT_NE(Node(firstCell).states & states::Focused, 0u);
  EXPECT_EQ(Node(buttonId).states & states::Focused, 0u);

  Event key;
  key.type = Event::Type::KeyDown;
  key.window = platform->lastWindow;
  key.key = Key::Right;
  key.shift = true;
  Send(key);
  const int tableId = Find(AccessibleRole::Table);
  EXPECT_EQ(Node(tableId).column, 1);
  EXPECT_NE(Node(Node(tableId).children[1]).states & states::Selected, 0u);
  EXPECT_NE(Node(Node(tableId).children[0]).states & states::Selected, 0u);
  const auto& changes = Last().changes;
  EXPECT_NE(
      std::find(changes.begin(), changes.end(), AccessibleChange{Kind::CurrentCell, tableId, 0}),
      changes.end());
}

TEST_F(AccessibleModel, ANewPixelDensityMovesEveryRectangle) {
  Listen();
  const int buttonId = Find(AccessibleRole::PushButton);
  Event density;
  density.type = Event::Type::DensityChanged;
  density.window = platform->lastWindow;
  density.pixelsPerInch = 192;
  Send(density);

  EXPECT_EQ(Node(buttonId).bounds, (Rect{32, 16, 114, 36}));
  const AccessibleNode& cell = Node(Node(Find(AccessibleRole::Table)).children[4 * 1 + 1]);
  // The grid at (58, 106), its cells 48 by 32 after lines 2 pixels wide: cell 1,1 starts one
  // cell and one line further on.
  EXPECT_EQ(cell.bounds, (Rect{58 + 48 + 2, 106 + 32 + 2, 48, 32}));
  const auto& changes = Last().changes;
  EXPECT_NE(std::find(changes.begin(), changes.end(), AccessibleChange{Kind::Bounds, buttonId, 0}),
            changes.end());
}

TEST_F(AccessibleModel, PressingTheButtonIsOneClick) {
  Listen();
  Send(platform->AccessibleEvent(Find(AccessibleRole::PushButton), AccessibleAction::Press));
  EXPECT_EQ(clicks, 1);
  // Actions the node does not offer, and nodes that do not exist, do nothing.
  Send(platform->AccessibleEvent(Find(AccessibleRole::PushButton), AccessibleAction::Increment));
  Send(platform->AccessibleEvent(Find(AccessibleRole::Label, "Found"), AccessibleAction::Press));
  Send(platform->AccessibleEvent(-1, AccessibleAction::Press));
  Send(platform->AccessibleEvent(10000, AccessibleAction::Press));
  EXPECT_EQ(clicks, 1);
}

TEST_F(AccessibleModel, ActionsBeforeAnySnapshotAreIgnored) {
  Send(platform->AccessibleEvent(3, AccessibleAction::Press));
  Send(platform->AccessibleEvent(0, AccessibleAction::Press));
  EXPECT_EQ(clicks, 0);
}

TEST_F(AccessibleModel, SpinButtonActionsArePressesWithTheKnownPositionRule) {
  const struct {
    std::int16_t setPosition;  // what a run or step set: the known position
    AccessibleAction action;
    int value;
    int position;  // afterwards
    int steps;     // click handler runs
  } cases[] = {
      {0, AccessibleAction::Decrement, 0, 0, 0},  // at the bottom: no step
      {0, AccessibleAction::Increment, 0, 1, 1},
      {880, AccessibleAction::Increment, 0, 879, 1},  // after a run: 879 differs from 880
      {880, AccessibleAction::Decrement, 0, 878, 1},
      {5, AccessibleAction::SetValue, 400, 400, 1},
      {5, AccessibleAction::SetValue, 5, 5, 0},
      {5, AccessibleAction::SetValue, 100000, 879, 1},
      {5, AccessibleAction::SetValue, -3, 0, 1},
      {880, AccessibleAction::SetValue, 879, 879, 1},
  };
  Listen();
  const int arrowsId = Find(AccessibleRole::SpinButton);
  for (const auto& c : cases) {
    arrows.SetPosition(c.setPosition);
    steps = 0;
    Send(platform->AccessibleEvent(arrowsId, c.action, c.value));
    EXPECT_EQ(arrows.Position(), c.position) << c.setPosition << " " << c.value;
    EXPECT_EQ(steps, c.steps) << c.setPosition << " " << c.value;
    EXPECT_EQ(Node(arrowsId).value, c.position);
  }
}

TEST_F(AccessibleModel, AControlAddedOrRemovedMakesANewTree) {
  Listen();
  auto extra = std::make_unique<TButton>();
  int extraClicks = 0;
  extra->OnClick = [&](TObject*) { ++extraClicks; };
  extra->SetParent(form.get());
  extra->SetBounds(100, 8, 40, 18);
  extra->SetCaption("Stop");
  HandleScript();
  EXPECT_EQ(Last().changes, (std::vector<AccessibleChange>{{Kind::Structure, 0, 0}}));
  const int extraId = Find(AccessibleRole::PushButton, "Stop");
  ASSERT_NE(extraId, -1);

  // Gone before the next idle moment: a press still aimed at its id reaches nothing.
  extra.reset();
  form->HandleEvent(platform->AccessibleEvent(extraId, AccessibleAction::Press));
  EXPECT_EQ(extraClicks, 0);
  HandleScript();
  EXPECT_EQ(Last().changes, (std::vector<AccessibleChange>{{Kind::Structure, 0, 0}}));
  EXPECT_EQ(Find(AccessibleRole::PushButton, "Stop"), -1);
}

}  // namespace
}  // namespace ui
