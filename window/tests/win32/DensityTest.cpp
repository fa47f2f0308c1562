// The main window under Windows at the screen's density: the awareness the manifest gives, the
// window at the desktop's DPI (the prefix's LogPixels, set between runs of a child process, as a
// user sets it between sessions), its texts drawn whole there with GDI's metrics, and a move to a
// screen of another DPI.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "testing/win32/ProgramProcess.h"
#include "testing/win32/WindowProbe.h"
#include "ui/Application.h"
#include "ui/win32/Win32Platform.h"
#include "ui/win32/WindowsHeaders.h"
#include "window/Unit1.h"
#include "window/tests/ScaledWindow.h"
#include "window/tests/TextInk.h"
#include "window/tests/win32/MainWindowFixture.h"

namespace {

using ui::win32::testing::PostClick;
using ui::win32::testing::ProgramProcess;
using ui::win32::testing::PumpUntil;
using ui::win32::testing::ScreenPixels;
using ui::win32::testing::StartOptions;
using ui::win32::testing::StartOutput;
using veltrum::testing::Ink;
using veltrum::testing::InkOf;

const wchar_t kDesktopKey[] = L"Control Panel\\Desktop";
const wchar_t kLogPixels[] = L"LogPixels";
const char kExpectedDpi[] = "VELTRUM_EXPECTED_DPI";

RECT ClientRectOf(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return client;
}

// The manifest that the tests carry is the program's (see ResourcesTest), and Windows gave them
// the per-monitor density that it declares.
TEST(ProgramOnWindows, RunsPerMonitorDensityAwareAsItsManifestDeclares) {
  using GetAwareness = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);
  using GetContext = DPI_AWARENESS_CONTEXT(WINAPI*)();
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  const auto awarenessOf = reinterpret_cast<GetAwareness>(
      reinterpret_cast<void*>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
  const auto threadContext = reinterpret_cast<GetContext>(
      reinterpret_cast<void*>(GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
  ASSERT_TRUE(awarenessOf != nullptr && threadContext != nullptr);
  EXPECT_EQ(awarenessOf(threadContext()), DPI_AWARENESS_PER_MONITOR_AWARE);
}

// Sets the desktop's DPI for programs started from now on, and puts the old one back.
class DesktopDpi {
 public:
  DesktopDpi() {
    DWORD size = sizeof saved_;
    had_ = RegGetValueW(HKEY_CURRENT_USER, kDesktopKey, kLogPixels, RRF_RT_REG_DWORD, nullptr,
                        &saved_, &size) == ERROR_SUCCESS;
  }
  ~DesktopDpi() {
    if (had_) {
      Set(static_cast<int>(saved_));
    } else {
      RegDeleteKeyValueW(HKEY_CURRENT_USER, kDesktopKey, kLogPixels);
    }
  }
  DesktopDpi(const DesktopDpi&) = delete;
  DesktopDpi& operator=(const DesktopDpi&) = delete;

  static void Set(int dpi) {
    const DWORD value = static_cast<DWORD>(dpi);
    RegSetKeyValueW(HKEY_CURRENT_USER, kDesktopKey, kLogPixels, REG_DWORD, &value, sizeof value);
  }

 private:
  bool had_ = false;
  DWORD saved_ = 0;
};

// The number of tests that a GoogleTest XML report counts, or -1 without a report.
int TestsInReport(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string report{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::string count = "<testsuites tests=\"";
  const std::size_t at = report.find(count);
  return at == std::string::npos ? -1 : std::atoi(report.c_str() + at + count.size());
}

// Runs the child test of this program with VELTRUM_EXPECTED_DPI set, its output among this
// test's; its exit status, or -1 when it did not start or hung. A filter that selects no test
// passes in GoogleTest, so the child's report must count the one test it ran.
long RunChild(int dpi) {
  const std::string report = ::testing::TempDir() + "veltrum-density-child.xml";
  std::remove(report.c_str());
  StartOptions child;
  child.arguments =
      "--gtest_filter=MainWindowAtDesktopDpi.DISABLED_RunsAtItsDpi --gtest_also_run_disabled_tests"
      " \"--gtest_output=xml:" +
      report + "\"";
  child.environment = {{kExpectedDpi, std::to_string(dpi)}};
  child.output = StartOutput::Shared;
  ProgramProcess process(ui::win32::RunningProgramPath(), child);
  const long status = process.WaitForExit(120000);
  EXPECT_EQ(TestsInReport(report), 1) << "the child at " << dpi << " dpi ran no test";
  return status;
}

class MainWindowOnWindows : public MainWindow {};
class MainWindowAtDesktopDpi : public MainWindow {};

TEST_F(MainWindowOnWindows, RunsAtTheDesktopsDpi) {
  DesktopDpi desktop;
  for (const int dpi : {96, 144, 192}) {
    DesktopDpi::Set(dpi);
    EXPECT_EQ(RunChild(dpi), 0) << "at " << dpi << " dpi";
  }
}

// Draws texts alone, unclipped, to read their ink: on a window of its own at the top left of
// the screen (clear of the form), with a line's height of room all around the widest of them.
class TextsAlone {
 public:
  TextsAlone(const ui::Font& font, const std::vector<std::string>& texts)
      : font_(font), room_(font.LineHeight()) {
    int widest = 0;
    for (const std::string& text : texts) widest = std::max(widest, font.TextWidth(text));
    area_ = {0, 0, widest + 2 * room_, font.LineHeight() + 2 * room_};
    window_ = ui::Application->GetPlatform().CreateWindow(
        {"Ink", "VeltrumInk", {0, 0, area_.width, area_.height}, true, {}, {}});
    window_->Show();
    PumpUntil(*ui::Application, [this] { return window_->Visible(); });
  }

  Ink InkOf(const std::string& text) {
    ui::Canvas& canvas = window_->BeginPaint(area_);
    canvas.FillRect(area_, ui::colors::Window);
    canvas.DrawText(font_, room_, room_, text, ui::colors::WindowText);
    window_->EndPaint();
    return veltrum::testing::InkOf(ScreenPixels(*window_, area_), area_, {room_, room_});
  }

 private:
  const ui::Font& font_;
  int room_;
  ui::Rect area_;
  std::unique_ptr<ui::NativeWindow> window_;
};

// Every text of the window is drawn whole: the ink inside the line box of each status line and
// each cell equals the ink of the same text drawn unclipped on its own. (The error box is the
// system's message box on Windows, drawn by the system in its own font.)
void ExpectEveryTextWhole(ui::NativeWindow& window, int dpi) {
  struct Text {
    std::string name, text;
    ui::Rect box;
    std::vector<ui::Color> pixels;
  };
  const int width = Form1->Width();
  const std::vector<ui::Color> shot = ScreenPixels(window, {0, 0, width, Form1->Height()});
  ASSERT_EQ(shot.size(), static_cast<std::size_t>(width * Form1->Height()));
  std::vector<Text> texts;
  for (ui::TLabel* label : {&Form1->Label3, &Form1->Label4, &Form1->Label1}) {
    const ui::Rect at = label->FormRect();
    texts.push_back({label->Name, label->Caption(), at, veltrum::testing::Cut(shot, width, at)});
  }
  ui::TStringGrid& grid = Form1->StringGrid1;
  const ui::Rect gridAt = grid.FormRect();
  const int inset = veltrum::testing::WindowAt(dpi).textInset;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      const ui::Rect cell = grid.CellRect(col, row).Offset(gridAt.left, gridAt.top);
      const ui::Rect at{cell.left + inset, cell.top + inset, cell.width - inset,
                        cell.height - inset};
      texts.push_back({"cell " + std::to_string(col) + "," + std::to_string(row),
                       grid.Cell(col, row), at, veltrum::testing::Cut(shot, width, at)});
    }
  }
  std::vector<std::string> strings;
  for (const Text& text : texts) strings.push_back(text.text);
  TextsAlone drawnAlone(Form1->GetFont(), strings);
  for (const Text& text : texts) {
    SCOPED_TRACE(text.name + " \"" + text.text + "\" at " + std::to_string(dpi) + " dpi");
    const Ink inside = InkOf(text.pixels, {0, 0, text.box.width, text.box.height}, {0, 0});
    const Ink alone = drawnAlone.InkOf(text.text);
    EXPECT_FALSE(alone.empty());
    EXPECT_EQ(inside, alone) << "in the window: " << veltrum::testing::DescribeInk(inside)
                             << "; alone: " << veltrum::testing::DescribeInk(alone)
                             << "; line box height " << text.box.height;
  }
}

// Started by RunsAtTheDesktopsDpi with the desktop at VELTRUM_EXPECTED_DPI.
TEST_F(MainWindowAtDesktopDpi, DISABLED_RunsAtItsDpi) {
  const char* expected = std::getenv(kExpectedDpi);
  ASSERT_NE(expected, nullptr);
  const int dpi = std::atoi(expected);
  const veltrum::testing::ScaledWindow& scaled = veltrum::testing::WindowAt(dpi);
  Open();
  ASSERT_TRUE(WaitUntilShown());
  EXPECT_EQ(Form1->PixelsPerInch(), dpi);
  const RECT client = ClientRectOf(Handle());
  EXPECT_EQ(client.right, scaled.bounds.width);
  EXPECT_EQ(client.bottom, scaled.bounds.height);
  EXPECT_EQ(Form1->GetFont().LineHeight() >= scaled.fontHeight, true);

  ASSERT_NO_FATAL_FAILURE(RunStart());
  EXPECT_EQ(Form1->Label4.Caption(), "Found 880 magic squares");
  EXPECT_EQ(IndexLine(), "N= 880");
  EXPECT_EQ(GridText(), "7 14 4 9 15 6 12 1 2 3 13 16 10 11 5 8");
  // The line after the grid's first column, and the far corner of the client area.
  const ui::Rect grid = Form1->StringGrid1.FormRect();
  EXPECT_EQ(Pixel({grid.left + Form1->StringGrid1.DefaultColWidth(), grid.top + 4}),
            ui::colors::Silver);
  EXPECT_EQ(Pixel({client.right - 1, client.bottom - 1}), ui::colors::Cream);
  ExpectEveryTextWhole(Window(), dpi);
}

// Sends what Windows sends when the window moves to a screen of another DPI.
void MoveToScreenOfDpi(HWND window, int dpi, const RECT& suggested) {
  RECT rect = suggested;
  SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&rect));
}

TEST_F(MainWindowOnWindows, AMoveToAScreenOfAnotherDpiRescalesInPlace) {
  Open();
  ASSERT_TRUE(WaitUntilShown());
  HWND handle = Handle();
  const int dpi = Form1->PixelsPerInch();
  ASSERT_NO_FATAL_FAILURE(RunStart());
  ASSERT_EQ(IndexLine(), "N= 880");

  RECT before{};
  GetWindowRect(handle, &before);
  const int target = dpi == 192 ? 96 : 192;
  // Windows suggests the window's rectangle scaled about its top left, a little way over.
  const RECT suggested{before.left + 20, before.top + 10,
                       before.left + 20 + (before.right - before.left) * target / dpi,
                       before.top + 10 + (before.bottom - before.top) * target / dpi};
  MoveToScreenOfDpi(handle, target, suggested);
  ASSERT_TRUE(PumpUntil(*ui::Application, [&] { return Form1->PixelsPerInch() == target; }));
  ui::Application->ProcessMessages();
  Pump(200);

  const RECT client = ClientRectOf(handle);
  const veltrum::testing::ScaledWindow& scaled = veltrum::testing::WindowAt(target);
  EXPECT_EQ(client.right, scaled.bounds.width);
  EXPECT_EQ(client.bottom, scaled.bounds.height);
  RECT after{};
  GetWindowRect(handle, &after);
  EXPECT_EQ(after.left, suggested.left);
  EXPECT_EQ(after.top, suggested.top);
  EXPECT_EQ(Form1->Label4.Caption(), "Found 880 magic squares");
  EXPECT_EQ(IndexLine(), "N= 880");
  EXPECT_EQ(GridText(), "7 14 4 9 15 6 12 1 2 3 13 16 10 11 5 8");
  EXPECT_EQ(Form1->UpDown1.Position(), 879);
  EXPECT_EQ(Form1->ActiveControl(), &Form1->Button1);
  EXPECT_EQ(Form1->StringGrid1.FormRect().left, scaled.gridLeft);
  EXPECT_EQ(Pixel({client.right - 1, client.bottom - 1}), ui::colors::Cream);

  // The left arrow at its new place steps back.
  const ui::Rect arrows = Form1->UpDown1.FormRect();
  PostClick(Window(), {arrows.left + arrows.width / 4, arrows.top + arrows.height / 2});
  ASSERT_TRUE(PumpUntil(*ui::Application, [] { return IndexLine() == "N= 879"; }));
}

}  // namespace
