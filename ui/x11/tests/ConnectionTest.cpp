// Opening the display, and what happens on protocol errors and on losing the server.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "ui/Exception.h"
#include "ui/x11/tests/X11TestSupport.h"

namespace ui::x11::testing {
namespace {

// Sets DISPLAY for one scope and puts the old value back.
class DisplayVariable {
 public:
  explicit DisplayVariable(const char* value) {
    if (const char* old = std::getenv("DISPLAY")) old_ = old;
    value ? setenv("DISPLAY", value, 1) : unsetenv("DISPLAY");
  }
  ~DisplayVariable() { old_ ? setenv("DISPLAY", old_->c_str(), 1) : unsetenv("DISPLAY"); }

 private:
  std::optional<std::string> old_;
};

// An id no client has made: the server allots ids from the top bits down, never this one.
constexpr Window kNoSuchWindow = 0x1fffffff;

TEST(OpenX11PlatformTest, MissingDisplayThrowsNamingIt) {
  struct Case {
    const char* display;
    std::string message;
  };
  const Case cases[] = {
      {":4242", "cannot open display \":4242\""},
      {nullptr, "cannot open display (DISPLAY is not set)"},
  };
  for (const Case& c : cases) {
    DisplayVariable variable(c.display);
    try {
      OpenX11Platform();
      ADD_FAILURE() << "opened " << (c.display ? c.display : "nothing");
    } catch (const PlatformError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

using ConnectionTest = X11Test;

TEST_F(ConnectionTest, ProtocolErrorsAreCountedAndReportedWithTheRequest) {
  auto window = platform->CreateWindow(SampleRequest());
  Display* display = XDisplayOf(*window);
  const int before = ProtocolErrorCount();
  XMapWindow(display, kNoSuchWindow);
  XSync(display, False);
  EXPECT_EQ(ProtocolErrorCount(), before + 1);

  // The report goes to standard error; a child process shows what it writes.
  EXPECT_EXIT(
      {
        auto child = OpenX11Platform();
        auto childWindow = child->CreateWindow(SampleRequest());
        XMapWindow(XDisplayOf(*childWindow), kNoSuchWindow);
        XSync(XDisplayOf(*childWindow), False);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "X error: BadWindow.* X_MapWindow \\(major 8, minor 0");
}

TEST_F(ConnectionTest, CursorsAndPointerCaptureRaiseNoProtocolError) {
  auto window = ShowWindow(SampleRequest());
  const int before = ProtocolErrorCount();
  for (PointerShape shape : {PointerShape::NoDrop, PointerShape::Arrow, PointerShape::NoDrop}) {
    window->SetCursor(shape);
  }
  window->CapturePointer(true);
  window->CapturePointer(false);
  XSync(XDisplayOf(*window), False);
  EXPECT_EQ(ProtocolErrorCount(), before);
}

TEST_F(ConnectionTest, ExecutablePathAndClockComeFromTheSystem) {
  const std::string path = platform->ExecutablePath();
  EXPECT_EQ(path.front(), '/');
  EXPECT_EQ(path.substr(path.rfind('/') + 1), "ui_x11_tests");
  // Across a sleep of 50 ms the clock moves by at least that much, and by no more than a steady
  // clock read around it saw pass.
  const auto before = std::chrono::steady_clock::now();
  const std::int64_t first = platform->NowMs();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::int64_t second = platform->NowMs();
  const auto passed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - before);
  EXPECT_GE(second - first, 50);
  EXPECT_LE(second - first, passed.count() + 1);
}

TEST(LostServerTest, ExitsWithOneLineNamingTheDisplay) {
  const std::string name = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  EXPECT_EXIT(
      {
        auto platform = OpenX11Platform();
        auto window = platform->CreateWindow(SampleRequest());
        close(ConnectionNumber(XDisplayOf(*window)));
        Event event;
        platform->WaitEvent(event, -1);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(1),
      "^veltrum: lost the connection to the X server \"" + name + "\"\n$");
}

}  // namespace
}  // namespace ui::x11::testing
