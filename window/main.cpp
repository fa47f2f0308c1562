// The entry routine: initializes the application, creates the main window and runs the event
// loop until the window is closed. A failure ends the program with status 1.
#include <clocale>

#include "ui/Application.h"
#include "ui/Exception.h"
#include "window/Unit1.h"

int main() {
  // The elapsed time is written with the decimal character of the user's locale.
  std::setlocale(LC_ALL, "");
  try {
    ui::Application->Initialize();
    ui::Application->CreateForm(Form1);
    ui::Application->Run();
  } catch (const ui::PlatformError& error) {
    // No display, window or font: there may be no window to show the message in.
    ui::Application->ReportStartupFailure(error.what());
    return 1;
  } catch (const ui::Exception& exception) {
    // Shown in the box, or on standard error where none can be drawn; the program failed.
    ui::Application->ShowException(exception);
    return 1;
  } catch (...) {
    ui::Application->ShowException(ui::Exception(""));
    return 1;
  }
  return 0;
}
