// The program's text on screens whose pixels are not colour values: 8-bit PseudoColor and
// GrayScale, where pixels index a colormap. The text must put its ink exactly where it does on
// a TrueColor screen, with nothing dark behind it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "testing/x11/PrivateXServer.h"
#include "testing/x11/ProgramProbe.h"

namespace {

using ui::Rect;
using ui::x11::testing::PrivateXServer;
using ui::x11::testing::ProgramProbe;

// The lines as the program lays them out at start-up: "Found" on the cream window and "N=" on
// the sky-blue panel.
const Rect kFoundLine{7, 160, 40, 12};
const Rect kIndexLine{24, 37, 20, 12};

// Which pixels of the area differ from its top left pixel, which lies on the background.
std::string InkMask(const std::vector<unsigned long>& values) {
  std::string mask;
  for (unsigned long value : values) mask += value == values.front() ? '0' : '1';
  return mask;
}

struct Screen {
  const char* name;
  std::vector<std::string> arguments;
};

// Runs the program on a server of its own and reads the ink of both lines once painted.
void ReadLines(const Screen& screen, std::string& found, std::string& index) {
  PrivateXServer server(screen.arguments);
  ASSERT_TRUE(server.Started()) << screen.name;
  const pid_t program = fork();
  if (program == 0) {
    setenv("DISPLAY", server.Display().c_str(), 1);
    execl(VELTRUM_EXECUTABLE, VELTRUM_EXECUTABLE, static_cast<char*>(nullptr));
    _exit(127);
  }
  {
    ProgramProbe probe(server.Display());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::vector<unsigned long> values;
    while (std::chrono::steady_clock::now() < deadline) {
      const unsigned long window = probe.FindWindow("Veltrum");
      if (window != 0 && probe.PixelValues(window, kFoundLine, values)) {
        found = InkMask(values);
        if (found.find('1') != std::string::npos && probe.PixelValues(window, kIndexLine, values)) {
          index = InkMask(values);
          break;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  kill(program, SIGTERM);
  waitpid(program, nullptr, 0);
}

TEST(Visuals, TextOnIndexedScreensPutsItsInkWhereTrueColorDoes) {
  std::string trueColorFound, trueColorIndex;
  ReadLines({"TrueColor", {"-screen", "0", "320x240x24"}}, trueColorFound, trueColorIndex);
  ASSERT_NE(trueColorFound.find('1'), std::string::npos);
  const Screen indexed[] = {
      {"PseudoColor", {"-screen", "0", "320x240x8"}},
      {"GrayScale", {"-screen", "0", "320x240x8", "-cc", "1"}},
  };
  for (const Screen& screen : indexed) {
    std::string found, index;
    ReadLines(screen, found, index);
    EXPECT_EQ(found, trueColorFound) << screen.name;
    EXPECT_EQ(index, trueColorIndex) << screen.name;
  }
}

}  // namespace
