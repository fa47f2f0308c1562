#include "ui/Form.h"

#include <algorithm>

namespace ui {

namespace {

// Past any window size that a display server allows.
constexpr int kMaxClientExtent = 1 << 16;

// Every live form, so that the event loop can paint them and route events to them. Never
// destroyed, so that forms that outlive static destruction can still unregister.
std::vector<TForm*>& LiveForms() {
  static auto* forms = new std::vector<TForm*>();
  return *forms;
}

}  // namespace

TForm::TForm(Platform& platform) : platform_(platform) {
  LiveForms().push_back(this);
  SetColor(colors::ButtonFace);
}

TForm::~TForm() {
  auto& forms = LiveForms();
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
}

const std::vector<TForm*>& TForm::All() {
  return LiveForms();
}

TForm* TForm::FromWindow(const NativeWindow* window) {
  for (TForm* form : LiveForms())
    if (form->window_.get() == window) return form;
  return nullptr;
}

void TForm::SetCaption(const std::string& caption) {
  caption_ = caption;
  MarkAccessibleChanged();
}

void TForm::SetFont(const FontSpec& request) {
  fontSpec_ = request;
  OpenFont();
  for (TControl* child : Controls()) child->ParentChanged();
  Invalidate();
}

void TForm::OpenFont() {
  FontSpec scaled = fontSpec_;
  scaled.pixelHeight = Scale(fontSpec_.pixelHeight);
  font_ = platform_.OpenFont(scaled);
}

const Font& TForm::GetFont() {
  if (font_ == nullptr) OpenFont();
  return *font_;
}

void TForm::ScaleTo(int pixelsPerInch) {
  if (pixelsPerInch <= 0 || pixelsPerInch == PixelsPerInch()) return;
  ChangeScale(pixelsPerInch);
  if (window_ != nullptr) window_->ResizeClient(Width(), Height());
  Invalidate();
}

void TForm::ChangeScale(int pixelsPerInch) {
  TControl::ChangeScale(pixelsPerInch);
  // The font first: labels size themselves to their text in it.
  if (font_ != nullptr) OpenFont();
  for (TControl* child : Controls()) child->ChangeScale(pixelsPerInch);
}

void TForm::SetActiveControl(TControl* control) {
  if (control == active_) return;
  TControl* previous = active_;
  active_ = control;
  if (previous != nullptr) previous->FocusChanged();
  if (active_ != nullptr) active_->FocusChanged();
}

void TForm::SelectNext(bool forward) {
  std::vector<TControl*> stops;
  for (TControl* child : Controls())
    if (child->TabStop() && child->CanFocus() && child->Visible()) stops.push_back(child);
  if (stops.empty()) return;
  std::stable_sort(stops.begin(), stops.end(),
                   [](TControl* a, TControl* b) { return a->TabOrder() < b->TabOrder(); });
  auto at = std::find(stops.begin(), stops.end(), active_);
  std::size_t next = 0;
  if (at != stops.end()) {
    const std::size_t index = static_cast<std::size_t>(at - stops.begin());
    const bool wraps = forward ? index + 1 == stops.size() : index == 0;
    // The next Tab into the window starts again from the end it came in at.
    if (wraps && window_ != nullptr && window_->LetFocusLeave()) return SetActiveControl(nullptr);
    next = forward ? (index + 1) % stops.size() : (index + stops.size() - 1) % stops.size();
  } else if (!forward) {
    next = stops.size() - 1;
  }
  SetActiveControl(stops[next]);
}

void TForm::Show() {
  if (window_ == nullptr) {
    ScaleTo(platform_.PixelsPerInch());
    WindowSpec request;
    request.title = caption_;
    request.className = caption_.empty() ? Name : caption_;
    // The designed position where the window fits on the screen, else just enough moved.
    request.bounds = KeptInside(BoundsRect(), platform_.WorkArea());
    request.fixedSize = true;
    request.icons = icon_;
    request.appId = appId_;
    window_ = platform_.CreateWindow(request);
    // The window may have come up on a screen of another density than the desktop's.
    ScaleTo(window_->PixelsPerInch());
    palette_.Read(platform_);
  }
  window_->Show();
  InvalidateArea({0, 0, Width(), Height()});
}

bool TForm::Showing() const {
  return window_ != nullptr && window_->Visible();
}

void TForm::InvalidateArea(const Rect& area) {
  // The client area the system gives the window can be larger than the form (a forced
  // maximize); the window clips the damage to it.
  damage_ = damage_.Union(area.Intersect({0, 0, kMaxClientExtent, kMaxClientExtent}));
  accessibleDirty_ = true;
}

void TForm::PaintNow(const Rect& area) {
  if (!Showing()) return;
  const Rect clipped = area.Intersect({0, 0, Width(), Height()});
  if (!clipped.Empty()) PaintArea(clipped);
}

void TForm::PaintDamage() {
  if (!Showing() || damage_.Empty()) return;
  const Rect area = damage_;
  damage_ = Rect{};
  PaintArea(area);
}

void TForm::PaintArea(const Rect& area) {
  Canvas& target = window_->BeginPaint(area);
  PaletteCanvas canvas(target, palette_);
  PaintTree(canvas, *this, area);
  canvas.ResetClip();
  window_->EndPaint();
}

void TForm::Flush() {
  if (window_ != nullptr) window_->Flush();
}

void TForm::WaitUntilOnScreen() {
  if (window_ != nullptr) window_->WaitUntilOnScreen();
}

// Paints container and its visible children that meet clip, bottom first, each clipped to its
// own rectangle. What lies under a control that covers the whole clip is not painted at all:
// every control paints its full rectangle.
void TForm::PaintTree(Canvas& canvas, TWinControl& container, const Rect& clip) {
  const auto& children = container.Controls();
  std::size_t first = children.size();
  while (first > 0) {
    TControl* child = children[first - 1];
    if (child->Visible() && child->FormRect().Intersect(clip) == clip) break;
    --first;
  }
  if (first == 0) {
    canvas.ClipTo(clip);
    container.Paint(canvas, container.FormRect());
  } else {
    --first;
  }
  for (std::size_t i = first; i < children.size(); ++i) {
    TControl* child = children[i];
    if (!child->Visible()) continue;
    const Rect at = child->FormRect();
    const Rect visible = at.Intersect(clip);
    if (visible.Empty()) continue;
    if (TWinControl* inner = child->AsContainer()) {
      PaintTree(canvas, *inner, visible);
    } else {
      canvas.ClipTo(visible);
      child->Paint(canvas, at);
    }
  }
}

void TForm::Paint(Canvas& canvas, const Rect& at) {
  // Beyond the form's own size as well, wherever the client area reaches.
  canvas.FillRect(at.Union(canvas.Clip()), PaintColor());
}

Point TForm::ToControl(TControl& control, Point formPoint) {
  const Rect at = control.FormRect();
  return {formPoint.x - at.left, formPoint.y - at.top};
}

void TForm::HandleEvent(const Event& event) {
  switch (event.type) {
    case Event::Type::AreaExposed:
      InvalidateArea(event.area);
      break;
    case Event::Type::Close:
      Close();
      break;
    case Event::Type::MouseDown:
      HandleMouseDown(event);
      break;
    case Event::Type::MouseMove:
      if (captured_ != nullptr && !dragging_) captured_->MouseMove(ToControl(*captured_, event.at));
      break;
    case Event::Type::MouseUp:
      HandleMouseUp(event);
      break;
    case Event::Type::KeyDown:
      KeyboardUsed(event.key);
      if (event.alt && OfferAltKey(*this, event.key)) break;
      if (event.ctrl && !event.alt && ShortCut(event.key)) break;
      if (event.key == Key::Tab) {
        SelectNext(!event.shift);
      } else if (active_ != nullptr) {
        active_->KeyDown(event.key, event.shift);
      }
      break;
    case Event::Type::KeyUp:
      if (active_ != nullptr) active_->KeyUp(event.key);
      break;
    case Event::Type::Activated:
    case Event::Type::Deactivated:
      windowActive_ = event.type == Event::Type::Activated;
      MarkAccessibleChanged();
      if (active_ != nullptr) active_->FocusChanged();
      if (windowActive_ && event.key == Key::Tab) {
        // Tabbed into from around the window: the tab stop at that end takes the focus.
        KeyboardUsed(Key::Tab);
        SetActiveControl(nullptr);
        SelectNext(!event.shift);
      }
      break;
    case Event::Type::DensityChanged:
      ScaleTo(event.pixelsPerInch);
      break;
    case Event::Type::Destroyed:
      windowDestroyed_ = true;
      windowActive_ = false;
      captured_ = nullptr;
      dragging_ = false;
      Close();
      break;
    case Event::Type::Accessible:
      HandleAccessible(event.accessible);
      break;
    case Event::Type::ShowingChanged:
      // Repaints dropped while minimized are made good once restored; the showing states of
      // the controls follow at the next snapshot.
      InvalidateArea({0, 0, Width(), Height()});
      break;
    case Event::Type::CaptureLost:
      CancelCapture();
      break;
    case Event::Type::SystemColorsChanged:
      palette_.Read(platform_);
      InvalidateArea({0, 0, Width(), Height()});
      break;
    case Event::Type::FocusCuesChanged:
      if (active_ != nullptr) active_->Invalidate();
      break;
    case Event::Type::Quit:
      break;
  }
}

bool TForm::FocusCuesVisible() const {
  return window_ != nullptr && window_->FocusCuesVisible();
}

// Moving around with the keyboard shows the focus rectangles, as on every Windows desktop.
void TForm::KeyboardUsed(Key key) {
  switch (key) {
    case Key::Tab:
    case Key::Left:
    case Key::Right:
    case Key::Up:
    case Key::Down:
    case Key::Home:
    case Key::End:
    case Key::PageUp:
    case Key::PageDown:
      break;
    case Key::Other:
    case Key::Enter:
    case Key::Space:
    case Key::Escape:
    case Key::A:
    case Key::C:
      return;
  }
  if (window_ == nullptr || window_->FocusCuesVisible()) return;
  window_->ShowFocusCues();
  if (active_ != nullptr) active_->Invalidate();
}

namespace {

void CancelModes(TWinControl& container) {
  for (TControl* child : container.Controls()) {
    child->CancelMode();
    if (TWinControl* inner = child->AsContainer()) CancelModes(*inner);
  }
}

}  // namespace

bool TForm::OfferAltKey(TWinControl& container, Key key) {
  for (TControl* child : container.Controls()) {
    if (!child->Visible()) continue;
    if (child->AltKeyDown(key)) return true;
    if (TWinControl* inner = child->AsContainer(); inner && OfferAltKey(*inner, key)) return true;
  }
  return false;
}

// Ctrl and a key: the focused control's own shortcut first (a grid's copy), then the form's.
bool TForm::ShortCut(Key key) {
  if (active_ != nullptr && active_->CtrlKeyDown(key)) return true;
  return OnShortCut && OnShortCut(key);
}

void TForm::SetClipboardText(const std::string& text) {
  platform_.SetClipboardText(text);
}

void TForm::CancelCapture() {
  if (captured_ != nullptr) {
    captured_ = nullptr;
    window_->CapturePointer(false);
    if (dragging_) {
      window_->SetCursor(PointerShape::Arrow);
      dragging_ = false;
    }
  }
  CancelModes(*this);
}

void TForm::HandleMouseDown(const Event& event) {
  if (captured_ != nullptr || event.button != MouseButton::Left) return;
  TControl* target = ControlAt(event.at);
  if (target == this) return;
  captured_ = target;
  window_->CapturePointer(true);
  if (target->DragMode() == TDragMode::Automatic) {
    // An automatic drag starts at once, instead of selecting or focusing anything.
    dragging_ = true;
    window_->SetCursor(PointerShape::NoDrop);
    return;
  }
  if (target->CanFocus()) SetActiveControl(target);
  target->MouseDown(event.button, ToControl(*target, event.at), event.shift);
}

void TForm::HandleMouseUp(const Event& event) {
  if (captured_ == nullptr || event.button != MouseButton::Left) return;
  // The capture ends first, so that a handler that throws cannot leave the mouse captured.
  TControl* target = captured_;
  captured_ = nullptr;
  window_->CapturePointer(false);
  if (dragging_) {
    // No control accepts a drop: the drag ends without effect.
    window_->SetCursor(PointerShape::Arrow);
    dragging_ = false;
    return;
  }
  target->MouseUp(event.button, ToControl(*target, event.at));
}

void TForm::SetControlTimer(TControl* control, int delayMs) {
  KillControlTimer(control);
  timers_.emplace_back(control, platform_.NowMs() + delayMs);
}

void TForm::KillControlTimer(TControl* control) {
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                               [control](const auto& timer) { return timer.first == control; }),
                timers_.end());
}

int TForm::MsUntilNextTimer() {
  if (timers_.empty()) return -1;
  std::int64_t due = timers_.front().second;
  for (const auto& timer : timers_) due = std::min(due, timer.second);
  return static_cast<int>(std::max<std::int64_t>(0, due - platform_.NowMs()));
}

void TForm::FireDueTimers() {
  const std::int64_t now = platform_.NowMs();
  std::vector<TControl*> due;
  for (const auto& timer : timers_)
    if (timer.second <= now) due.push_back(timer.first);
  for (TControl* control : due) {
    KillControlTimer(control);
    control->TimerFired();
  }
}

}  // namespace ui
