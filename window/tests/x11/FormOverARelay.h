// The main window on a connection that goes through a latency relay, shown and settled: for the
// tests that count what the program sends the X server and what it waits for.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "testing/x11/LatencyRelay.h"
#include "testing/x11/XSession.h"
#include "window/Unit1.h"

class FormOverARelay : public ::testing::Test {
 protected:
  explicit FormOverARelay(std::chrono::microseconds latency) : relay(latency) {}

  void SetUp() override {
    application = std::make_unique<ui::x11::testing::StandInApplication>(
        ui::x11::testing::OpenPlatformOn(relay.Display()));
    (*application)->CreateForm(Form1);
    Form1->Show();
    ASSERT_TRUE(ui::x11::testing::PumpUntil(**application, [] { return Form1->Showing(); }));
    ui::x11::testing::Settle(**application);
  }
  void TearDown() override { Form1 = nullptr; }

  ui::x11::testing::LatencyRelay relay;
  // Declared after the relay: the window and its connection end while the relay carries them.
  std::unique_ptr<ui::x11::testing::StandInApplication> application;
};
