// The program's side of the X clipboard: owns the CLIPBOARD selection with the text last copied,
// answers other programs' requests for it as GTK and Qt programs do, lets go when another program
// takes it, and at the end hands the text to a clipboard manager, where one runs.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "ui/x11/Connection.h"

namespace ui::x11 {

class ClipboardOwner {
 public:
  explicit ClipboardOwner(Connection& connection) : connection_(connection) {}
  ~ClipboardOwner();
  ClipboardOwner(const ClipboardOwner&) = delete;
  ClipboardOwner& operator=(const ClipboardOwner&) = delete;

  // Takes CLIPBOARD with text (UTF-8) as of time, the time of the input that asked for the copy.
  // The window and atoms it needs are made on first use, so that a program that never copies
  // asks the server for nothing more.
  void Take(const std::string& text, Time time);

  // Answers a request for the clipboard, or lets go when another program took it; true when
  // the event was one of these. A request is answered at once and never waits on its requestor:
  // the text is small enough for one property, so the incremental transfer is never needed.
  bool Handle(const XEvent& event);

  // At the program's end, while the clipboard is still the program's and a clipboard manager
  // runs: asks the manager to keep the text (SAVE_TARGETS) and answers its requests until it
  // says it is done, waiting timeoutMs at most. Returns at once when there is no manager.
  void HandOver(int timeoutMs);

 private:
  struct Atoms {
    Atom clipboard, targets, multiple, timestamp, text, plainUtf8, manager, saveTargets, property;
  };
  void Prepare();
  void Answer(const XSelectionRequestEvent& request);
  // Writes the target's conversion to the requestor's property; false for a target not offered.
  bool Convert(Window requestor, Atom target, Atom property);
  bool ConvertMultiple(Window requestor, Atom property);

  Connection& connection_;
  Window window_ = None;
  Atoms atoms_{};
  std::string text_;
  Time acquired_ = CurrentTime;
  bool owned_ = false;
};

}  // namespace ui::x11
