// A program whose window's timer handler throws, so that the exception escapes into the event
// loop and reaches the standard exception display: the error box, on whichever backend the
// program chose. Once the box is dismissed it prints "dismissed" and ends with status 0.
// Usage: error_box_probe MESSAGE
#include <cstdio>
#include <stdexcept>
#include <string>

#include "ui/Application.h"

namespace {

class FailingForm : public ui::TForm {
 public:
  FailingForm() : TForm(ui::Application->GetPlatform()) {
    SetBounds(0, 0, 200, 100);
    SetCaption("Owner");
    SetColor(ui::colors::Cream);
    SetControlTimer(this, kMsUntilTheFault);
  }

  static std::string message;

  // The first time the handler throws; the next, due at once, comes after the box is gone.
  void TimerFired() override {
    if (thrown_) {
      std::puts("dismissed");
      std::fflush(stdout);
      Close();
      return;
    }
    thrown_ = true;
    SetControlTimer(this, 0);
    throw std::runtime_error(message);
  }

 private:
  static constexpr int kMsUntilTheFault = 100;  // the window is on the screen by then
  bool thrown_ = false;
};

std::string FailingForm::message;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s MESSAGE\n", argv[0]);
    return 2;
  }
  FailingForm::message = argv[1];
  FailingForm* form = nullptr;
  ui::Application->Initialize();
  ui::Application->CreateForm(form);
  ui::Application->Run();
  return 0;
}
