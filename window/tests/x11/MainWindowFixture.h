// The main window created as the program creates it, shown on the virtual X server, with a
// second X connection that reads pixels back and drives the window with real input.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "search/MagicSearch.h"
#include "testing/x11/XSession.h"
#include "ui/Application.h"
#include "window/Unit1.h"

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Application->Initialize();
    ui::Application->CreateForm(Form1);
    Form1->Show();
    ASSERT_TRUE(ui::x11::testing::PumpUntil(*ui::Application, [] { return Form1->Showing(); }));
    ui::x11::testing::Settle(*ui::Application);
  }

  ui::NativeWindow& Window() { return *Form1->Window(); }
  ui::Color Pixel(int x, int y) { return session.PixelAt(Window(), x, y); }
  bool Pump(const std::function<bool()>& done, int timeoutMs = 5000) {
    return ui::x11::testing::PumpUntil(*ui::Application, done, timeoutMs);
  }
  void Settle(int forMs = 100) { ui::x11::testing::Settle(*ui::Application, forMs); }
  // Handles what the X server has queued for the window, and paints.
  void ProcessEvents() {
    ui::Application->ProcessMessages();
    ui::Application->HandleMessage(1);
  }

  static std::string SquareText(const veltrum::Square& square) {
    std::string text;
    for (int value : square) text += (text.empty() ? "" : " ") + std::to_string(value);
    return text;
  }

  ui::x11::testing::XSession session;
};
