// The entry routine: answers the command line's requests that need no window (help, version,
// the squares as text, a misused option); otherwise initializes the application, creates the
// main window and runs the event loop until the window is closed. A failure ends the program
// with status 1.
#include <clocale>
#include <string>
#include <vector>

#include "ui/Application.h"
#include "ui/Exception.h"
#include "ui/ProcessServices.h"
#include "window/Answers.h"
#include "window/CommandLine.h"
#include "window/Unit1.h"

int main(int argc, char** argv) {
  // The elapsed time is written with the decimal character of the user's locale.
  std::setlocale(LC_ALL, "");
  const std::string program = veltrum::ProgramName(argc > 0 ? argv[0] : nullptr);
  const veltrum::CommandLine line =
      veltrum::ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  if (line.request != veltrum::Request::Window) return veltrum::AnswerWithoutWindow(line, program);
  if (!line.display.empty()) ui::UseDisplay(line.display);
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
