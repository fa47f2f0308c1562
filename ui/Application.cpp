/*
 * Runs the program as a loop of painting, waiting for one event and firing due timers. Events go
 * by window to their form, and exceptions that a form's event or timer handler throws are caught
 * here and shown, so the loop goes on. A platform has to be set by Initialize before Run, which
 * dereferences it once there is a main form.
 */
#include "ui/Application.h"

#include <cctype>
#include <iostream>

#include "ui/Exception.h"
#include "ui/ProcessServices.h"

namespace ui {

namespace {
TApplication theApplication;
}  // namespace

TApplication* Application = &theApplication;

TApplication::~TApplication() {
  // Forms first: their windows and fonts belong to the platform.
  forms_.clear();
  platform_.reset();
}

void TApplication::Initialize() {
  Initialize(OpenPlatform());
}

void TApplication::Initialize(std::unique_ptr<Platform> platform) {
  platform_ = std::move(platform);
}

void TApplication::Run() {
  if (mainForm_ == nullptr) return;
  mainForm_->Show();
  platform_->RunEventLoop([this] {
    // Tested before each round, so a close or quit handled in one round ends the loop before the
    // next wait.
    if (mainForm_->Closed() || terminated_) return false;
    HandleMessage(-1);
    return true;
  });
  if (mainForm_->WindowDestroyed())
    throw PlatformError("the main window was destroyed by another program");
}

void TApplication::PaintForms() {
  for (TForm* form : TForm::All()) {
    form->PaintDamage();
    form->UpdateAccessible();
  }
}

void TApplication::HandleMessage(int timeoutMs) {
  PaintForms();
  for (TForm* form : TForm::All()) {
    const int untilTimer = form->MsUntilNextTimer();
    // The wait shrinks to the nearest timer; negative means no limit on one side and no timer on
    // the other. With -1 asked and timers due in 40 and 15 ms, it waits 15.
    if (untilTimer >= 0 && (timeoutMs < 0 || untilTimer < timeoutMs)) timeoutMs = untilTimer;
  }
  Event event;
  if (platform_->WaitEvent(event, timeoutMs)) Dispatch(event);
  for (TForm* form : TForm::All()) {
    // Caught per form, so one failing timer does not keep the other forms' timers from firing.
    try {
      form->FireDueTimers();
    } catch (const std::exception& exception) {
      ShowException(exception);
    }
  }
}

void TApplication::ProcessMessages() {
  Event event;
  while (platform_->WaitEvent(event, 0)) Dispatch(event);
  PaintForms();
  // The caller goes on without waiting for an event: what was painted goes out now.
  for (TForm* form : TForm::All()) form->Flush();
}

void TApplication::Dispatch(const Event& event) {
  if (event.type == Event::Type::Quit) {
    terminated_ = true;
    return;
  }
  TForm* form = TForm::FromWindow(event.window);
  if (form == nullptr) return;
  try {
    form->HandleEvent(event);
  } catch (const std::exception& exception) {
    ShowException(exception);
  }
}

std::string TitleFromExecutablePath(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string title = path.substr(slash == std::string::npos ? 0 : slash + 1);
  // Cuts at the first dot, not the last: "/opt/MyTool.v2.exe" gives "Mytool" once the loop below
  // has run.
  title = title.substr(0, title.find('.'));
  for (std::size_t i = 1; i < title.size(); ++i)
    title[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(title[i])));
  return title;
}

std::string ExceptionDisplayText(const std::string& message) {
  // "Disk full" gains a stop; "Stop!" does not, as '!' sorts before '.', but "Why?" becomes
  // "Why?.". The unsigned cast makes bytes above 127 count as after it.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

std::string TApplication::Title() {
  return platform_ != nullptr ? TitleFromExecutablePath(platform_->ExecutablePath())
                              : std::string();
}

void TApplication::ShowException(const std::exception& exception) {
  const std::string text = ExceptionDisplayText(exception.what());
  if (platform_ != nullptr) {
    try {
      platform_->ShowErrorBox(Title(), text);
      return;
    } catch (const std::exception&) {
      // The box cannot be drawn (no font at all, say): the message still reaches the user.
    }
  }
  const std::string title = Title();
  std::cerr << (title.empty() ? text : title + ": " + text) << '\n';
}

void TApplication::ReportStartupFailure(const std::string& text) {
  // The qualifier is needed: unqualified, the name would find this one-argument member instead of
  // the free function.
  ui::ReportStartupFailure(Title(), text);
}

}  // namespace ui
