// The application object: connects to the desktop, creates the forms, runs the event loop until
// the main form closes, and shows escaping exceptions in the standard exception display.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "ui/Form.h"
#include "ui/Platform.h"

namespace ui {

class TApplication {
 public:
  TApplication() = default;
  ~TApplication();

  // Connects to the desktop; throws PlatformError when there is none.
  void Initialize();
  // The same with a platform already open.
  void Initialize(std::unique_ptr<Platform> platform);
  Platform& GetPlatform() { return *platform_; }

  // Creates a form of class F; the first one created is the main form.
  template <typename F>
  void CreateForm(F*& reference) {
    auto form = std::make_unique<F>();
    reference = form.get();
    forms_.push_back(std::move(form));
    if (mainForm_ == nullptr) mainForm_ = reference;
  }
  TForm* MainForm() const { return mainForm_; }

  // Shows the main form and handles events until it is closed or the program is asked to end
  // (in a page: returns at once, and the page's events are handled as they come).
  // Throws PlatformError when another program destroyed the main window.
  void Run();
  // True once the program was asked to end (Event::Type::Quit).
  bool Terminated() const { return terminated_; }
  // Paints what is damaged, then waits at most timeoutMs for one event and handles it, then
  // fires due timers. Exceptions from handlers are shown, and the loop goes on.
  void HandleMessage(int timeoutMs);
  // Handles every event already waiting, without blocking, then paints what is damaged and
  // hands the painting to the display server.
  void ProcessMessages();

  // The executable's file name without directory and from its first dot on, with every
  // character after the first in lower case.
  std::string Title();
  // The standard exception display: the error box, or standard error where no box can be shown.
  void ShowException(const std::exception& exception);
  // Tells the user that the program cannot start (ui::ReportStartupFailure), with the title.
  void ReportStartupFailure(const std::string& text);

 private:
  void Dispatch(const Event& event);
  void PaintForms();
  std::unique_ptr<Platform> platform_;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
};

// The program's one application object.
extern TApplication* Application;

// The title the application takes from the path of its executable.
std::string TitleFromExecutablePath(const std::string& path);
// The message as the standard exception display shows it: a full stop appended when the message
// is not empty and its last character sorts after the full stop.
std::string ExceptionDisplayText(const std::string& message);

}  // namespace ui
