// A seeded, bounded random session over the whole window through real input: presses,
// releases, drags, keys, Tab, the arrows held down, Start now and then, minimize and restore.
// After every action the window must still agree with itself and with the table of squares.
// VELTRUM_SESSION_SEED and VELTRUM_SESSION_ACTIONS change the seed and the length.
#include <X11/keysym.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <string>

#include "window/tests/GridText.h"
#include "window/tests/x11/MainWindowFixture.h"

namespace {

using veltrum::testing::GridText;

unsigned long EnvironmentNumber(const char* name, unsigned long fallback) {
  const char* text = std::getenv(name);
  return text != nullptr && *text != '\0' ? std::strtoul(text, nullptr, 10) : fallback;
}

class RandomSession : public MainWindow {
 protected:
  void SetUp() override {
    MainWindow::SetUp();
    reference = std::make_unique<veltrum::MagicSearch>();
    reference->BuildQuads();
    reference->Count = 0;
    reference->SearchSquares([](const veltrum::Square&) {});
    const auto start = Form1->Button1.OnClick;
    Form1->Button1.OnClick = [this, start](ui::TObject* sender) {
      ++runs;
      start(sender);
    };
  }

  // What the window shows must be one square of the table, named by the index line.
  void CheckConsistent(unsigned long action, const std::string& what) {
    ASSERT_EQ(ui::x11::testing::XSession::ProgramProtocolErrors(), 0)
        << "after action " << action << ": " << what;
    const std::string& line = Form1->Label3.Caption();
    if (line == "N=") {
      for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
          ASSERT_EQ(Form1->StringGrid1.Cell(col, row), "")
              << "after action " << action << ": " << what;
      return;
    }
    ASSERT_EQ(line.rfind("N= ", 0), 0u) << line;
    const int number = std::stoi(line.substr(3));
    ASSERT_TRUE(number >= 1 && number <= 880) << line << " after action " << action << ": " << what;
    ASSERT_EQ(GridText(), SquareText(Form1->Search.Squares[number - 1]))
        << line << " after action " << action << ": " << what;
    if (runs > 0) {
      ASSERT_TRUE(Form1->Search.Squares == reference->Squares) << "after action " << action;
    }
  }

  std::unique_ptr<veltrum::MagicSearch> reference;
  int runs = 0;
};

TEST_F(RandomSession, SurvivesThousandsOfRandomActions) {
  const unsigned long seed = EnvironmentNumber("VELTRUM_SESSION_SEED", 20261215);
  const unsigned long actions = EnvironmentNumber("VELTRUM_SESSION_ACTIONS", 5000);
  std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  auto anywhere = [&] { return ui::Point{below(158), below(193)}; };
  const unsigned long keys[] = {XK_Left,   XK_Right, XK_Up,  XK_Down,  XK_Tab,  XK_space, XK_Return,
                                XK_Escape, XK_Home,  XK_End, XK_Prior, XK_Next, XK_a};
  const ui::Point arrows[] = {{66, 141}, {90, 141}};
  int minimized = 0;

  for (unsigned long action = 1; action <= actions;) {
    std::string what;
    const int kind = below(100);
    if (kind < 25) {
      const ui::Point at = anywhere();
      const unsigned button = 1 + static_cast<unsigned>(below(3));
      session.MoveTo(Window(), at);
      session.ButtonDown(button);
      session.ButtonUp(button);
      what = "click of button " + std::to_string(button) + " at " + std::to_string(at.x) + "," +
             std::to_string(at.y);
    } else if (kind < 35) {
      session.MoveTo(Window(), anywhere());
      session.ButtonDown();
      ProcessEvents();
      session.MoveTo(Window(), anywhere());
      session.ButtonUp();
      what = "drag";
    } else if (kind < 65) {
      const unsigned long key = keys[below(static_cast<int>(std::size(keys)))];
      const bool shift = below(4) == 0;
      // Start by key only now and then: a run takes the window's whole attention.
      if ((key == XK_space || key == XK_Return) && Form1->Button1.Focused() && below(10) != 0)
        continue;
      session.KeyTap(key, shift);
      what = std::string("key ") + std::to_string(key) + (shift ? " with Shift" : "");
    } else if (kind < 95) {
      session.Click(Window(), arrows[below(2)]);
      what = "arrow click";
    } else if (kind < 96) {
      // Long enough, most times, to pass the first delay of the repeat.
      session.MoveTo(Window(), arrows[below(2)]);
      session.ButtonDown();
      Settle(200 + below(500));
      session.ButtonUp();
      what = "arrow held";
    } else if (kind < 98) {
      session.Minimize(Window());
      ProcessEvents();
      session.Restore(Window());
      ++minimized;
      what = "minimize and restore";
    } else {
      session.Click(Window(), {40, 16});
      what = "Start";
    }
    ProcessEvents();
    CheckConsistent(action, what);
    if (HasFatalFailure()) return;
    ++action;
  }
  std::cout << "random session: seed " << seed << ", " << actions << " actions, " << runs
            << " runs, " << minimized << " minimize and restore, "
            << ui::x11::testing::XSession::ProgramProtocolErrors() << " X errors\n";
  EXPECT_GT(runs, 0);
}

}  // namespace
