// A top-level window of the class library: its native window and font, the keyboard focus and
// tab order, the damaged area, painting, timers, the dispatch of input to its controls, and the
// scale of its layout to the screen's pixel density.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/Control.h"
#include "ui/SystemColors.h"

namespace ui {

class TForm : public TWinControl {
 public:
  explicit TForm(Platform& platform);
  ~TForm() override;
  TForm* AsForm() override { return this; }

  // What a control may ask of its form, the one it finds with TControl::Form(): the keyboard
  // focus and whether its window has it, focus cues, the font, painting, timers, a new
  // accessible snapshot and the clipboard. A control asks nothing else of its form.
  TControl* ActiveControl() const { return active_; }
  void SetActiveControl(TControl* control);
  // True while the window has the keyboard focus: focus rectangles show only then.
  bool WindowActive() const { return windowActive_; }
  // Whether the controls draw focus rectangles: not until the keyboard is used in the window.
  bool FocusCuesVisible() const;
  // The form's font; a form that sets none gets the desktop's sans-serif, opened on first use.
  const Font& GetFont();
  void InvalidateArea(const Rect& area);
  // Paints area now and hands it to the display server, without waiting for the server.
  void PaintNow(const Rect& area);
  void SetControlTimer(TControl* control, int delayMs);
  void KillControlTimer(TControl* control);
  void MarkAccessibleChanged() { accessibleDirty_ = true; }
  // Puts text on the desktop's clipboard (Platform::SetClipboardText).
  void SetClipboardText(const std::string& text);

  // The form's bounds are its position on the screen and the size of its client area.
  void SetCaption(const std::string& caption);
  const std::string& Caption() const { return caption_; }
  // The font as designed at 96 pixels per inch; it opens at the form's density.
  void SetFont(const FontSpec& request);

  // Lays the form and its controls out at pixelsPerInch, from the designed layout, and gives
  // the window the new client size in place. Show does this for the desktop's density and the
  // window's, and a DensityChanged event for the new one.
  void ScaleTo(int pixelsPerInch);
  void ChangeScale(int pixelsPerInch) override;

  // Moves the focus to the next (or previous) tab stop in tab order, wrapping around, unless the
  // window lets the focus leave there (NativeWindow::LetFocusLeave): then no control has it.
  void SelectNext(bool forward);
  // A key pressed with Ctrl (without Alt) that the focused control did not take as its own
  // shortcut; true when the form took it. Keys not taken go on as ordinary keys.
  std::function<bool(Key key)> OnShortCut;

  // Creates the native window if needed and puts it on the screen.
  void Show();
  // True while painting reaches the screen: the window exists and is not minimized.
  bool Showing() const;
  void Close() { closed_ = true; }
  bool Closed() const { return closed_; }
  // True once another program destroyed the native window; the form is then closed as well.
  bool WindowDestroyed() const { return windowDestroyed_; }
  // The sizes of the window's icon, given to the native window when it is created.
  void SetIcon(std::vector<IconImage> icon) { icon_ = std::move(icon); }
  // The program's desktop entry (WindowSpec::appId), given to the native window likewise.
  void SetAppId(std::string appId) { appId_ = std::move(appId); }
  NativeWindow* Window() const { return window_.get(); }
  static TForm* FromWindow(const NativeWindow* window);
  static const std::vector<TForm*>& All();

  Rect Damage() const { return damage_; }
  // The ordinary paint of the event loop: everything damaged since the last one.
  void PaintDamage();

  void HandleEvent(const Event& event);
  // The system took the mouse away: the capture and any drag end, and every control ends its
  // press without acting on it.
  void CancelCapture();

  // A system colour's current value on this form's desktop; a fixed colour as it is.
  Color Resolve(Color color) const { return palette_.Resolve(color); }

  // Milliseconds until the next timer is due (0 when overdue), or -1 when none is set.
  int MsUntilNextTimer();
  void FireDueTimers();

  void Paint(Canvas& canvas, const Rect& at) override;

  // Hands everything painted so far to the display server now, in one go, without waiting: the
  // end of a step that repaints several controls outside the event loop (a square of the run).
  // Costs nothing when nothing was painted since; the event loop needs no call, since what was
  // painted always goes out before the program waits for anything.
  void Flush();
  // Waits until everything painted so far is on the screen: one round trip to the display
  // server, for a figure that must include the drawing. Painting itself never waits.
  void WaitUntilOnScreen();

  // Screen readers: at the event loop's idle moment, hands the window's bridge a new snapshot
  // when it listens and something changed since the last one; costs nothing more otherwise.
  void UpdateAccessible();
  void Describe(AccessibleTree& tree, int id) override;
  // Groups lines of text, controls of the form itself, as the window's status bar, which screen
  // readers read out by a command of their own.
  void SetStatusLines(std::vector<TControl*> lines);
  // Asks screen readers to say text at once, wherever the user is; sent with the next snapshot.
  // Nothing is kept while no screen reader listens. A result replaces a position still waiting.
  void Announce(std::string text);
  // Asks screen readers to say where a step of control led, once the steps have paused for
  // PositionPauseMs: while a key repeats, one message for where it stopped. Nothing while
  // control has the focus, whose own change a screen reader speaks; a step there drops the
  // message of an earlier one still waiting.
  void AnnouncePosition(const TControl& control, std::string text);
  static constexpr int PositionPauseMs = 200;
  // The pause after the last position: its message goes out.
  void TimerFired() override;

 private:
  void DescribeControl(AccessibleTree& tree, TControl& control, int parent);
  int AddStatusBar(AccessibleTree& tree, int parent);
  void NameLabelledControls(AccessibleTree& tree);
  bool OfferAltKey(TWinControl& container, Key key);
  bool ShortCut(Key key);
  void HandleAccessible(const AccessibleRequest& request);
  void PaintArea(const Rect& area);
  void PaintTree(Canvas& canvas, TWinControl& container, const Rect& clip);
  void HandleMouseDown(const Event& event);
  void HandleMouseUp(const Event& event);
  Point ToControl(TControl& control, Point formPoint);
  void KeyboardUsed(Key key);

  Platform& platform_;
  std::unique_ptr<NativeWindow> window_;
  void OpenFont();

  std::unique_ptr<Font> font_;
  FontSpec fontSpec_{{"sans-serif"}, 12, false};  // designed
  std::string caption_;
  TControl* active_ = nullptr;
  TControl* captured_ = nullptr;  // receives the mouse while a button is held on it
  bool dragging_ = false;
  bool closed_ = false;
  bool windowDestroyed_ = false;
  std::vector<IconImage> icon_;
  std::string appId_;
  Rect damage_;
  SystemPalette palette_;
  std::vector<std::pair<TControl*, std::int64_t>> timers_;
  bool windowActive_ = false;  // the window has the keyboard focus
  bool accessibleDirty_ = true;
  bool accessibleShowing_ = false;  // Showing() when the last snapshot was built
  std::shared_ptr<const AccessibleTree> accessibleTree_;  // the snapshot last published
  std::vector<TControl*> accessibleOwners_;               // the control behind each of its nodes
  std::vector<TControl*> statusLines_;
  std::vector<AccessibleMessage> messages_;  // for the next snapshot
  std::string position_;                     // the position to say after the pause, or empty
};

}  // namespace ui
