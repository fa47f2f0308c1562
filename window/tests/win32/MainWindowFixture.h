// The main window under Windows, created in the test's process as the program creates it, and
// what the Windows window tests read of it and do to it. The window takes the desktop's DPI and
// the user's settings as they are when it opens: a test sets those first, or changes them while
// it runs.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "testing/win32/WindowProbe.h"
#include "ui/Application.h"
#include "ui/Density.h"
#include "ui/win32/Win32Platform.h"
#include "window/Unit1.h"
#include "window/tests/GridText.h"

class MainWindow : public ::testing::Test {
 protected:
  // Creates the form and shows it, as the program does.
  static void Open() {
    ui::Application->Initialize();
    ui::Application->CreateForm(Form1);
    Form1->Show();
  }
  // Handles events until the window is on the screen; false when it is not within 5 seconds.
  static bool WaitUntilShown() {
    return ui::win32::testing::PumpUntil(*ui::Application, [] { return Form1->Showing(); });
  }

  static ui::NativeWindow& Window() { return *Form1->Window(); }
  static HWND Handle() { return ui::win32::WindowHandleOf(Window()); }
  static ui::Color Pixel(ui::Point at) { return ui::win32::testing::ScreenPixel(Window(), at); }
  // Runs the event loop for a while.
  static void Pump(int ms) {
    ui::win32::testing::PumpUntil(
        *ui::Application, [] { return false; }, ms);
  }
  // A click on Start, at the middle the form's design gives it (16, 8, 57 by 18) at the
  // window's DPI, and the whole run; fails the test when the run does not end within a minute.
  static void RunStart() {
    Form1->Search.Count = 0;  // the run counts up to 880 again
    const int dpi = Form1->PixelsPerInch();
    ui::win32::testing::PostClick(
        Window(), {ui::ScaleToDensity(16 + 28, dpi), ui::ScaleToDensity(8 + 9, dpi)});
    ASSERT_TRUE(ui::win32::testing::PumpUntil(
        *ui::Application, [] { return Form1->Search.Count == 880; }, 60000));
    ui::Application->ProcessMessages();
  }

  // The sixteen grid texts, row by row, separated by spaces.
  static std::string GridText() { return veltrum::testing::GridText(); }
  // The index line above the grid: the shown square's number, counted from 1 ("N= 880").
  static std::string IndexLine() { return Form1->Label3.Caption(); }
};
