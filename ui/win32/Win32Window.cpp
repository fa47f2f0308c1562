// Creates the window at the requested screen position with the requested client size, paints
// through the back buffer and copies the painted area to the screen. WM_PAINT copies the buffer
// at once and queues the area as exposed, so that the controls paint it afresh as well. The
// system's word that the capture was taken away, that the colours changed or that focus
// rectangles show or hide becomes an event too; a finger held still stays the left button.
#include "ui/win32/Win32Window.h"

#include <utility>

#include "ui/Exception.h"
#include "ui/win32/MessageTranslator.h"
#include "ui/win32/TopDownBitmap.h"
#include "ui/win32/Utf16.h"
#include "ui/win32/WindowDensity.h"
#include "ui/win32/WindowIcon.h"

namespace ui::win32 {
namespace {

constexpr DWORD kExtendedStyle = 0;

// The user's setting to show focus rectangles and access keys at all times, instead of only once
// the keyboard is used.
bool KeyboardCuesAlwaysShown() {
  BOOL shown = FALSE;
  return SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &shown, 0) && shown;
}

HBITMAP CreateBuffer(HDC dc, int width, int height) {
  void* bits = nullptr;
  return CreateTopDownBitmap(dc, width, height, &bits);
}

}  // namespace

DWORD StyleFor(const WindowSpec& request) {
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  if (!request.fixedSize) style |= WS_THICKFRAME | WS_MAXIMIZEBOX;
  return style;
}

Win32Window::Win32Window(std::shared_ptr<Desktop> desktop, const WindowSpec& request)
    : desktop_(std::move(desktop)), client_{0, 0, request.bounds.width, request.bounds.height} {
  const std::wstring className = desktop_->ClassFor(request.className, Procedure);
  // The buffer comes first, so that every WM_PAINT finds it.
  bufferDc_ = CreateCompatibleDC(nullptr);
  buffer_ = CreateBuffer(bufferDc_, client_.width, client_.height);
  previousBitmap_ = SelectObject(bufferDc_, buffer_);
  canvas_ = std::make_unique<Win32Canvas>(bufferDc_);
  // Until the program paints, the window shows white rather than the buffer's first content.
  canvas_->Begin(client_);
  canvas_->FillRect(client_, colors::Window);

  const DWORD style = StyleFor(request);
  // The frame as the desktop's density draws it; a window that comes up on a screen of another
  // density gets its size again from the form.
  const RECT outer =
      OuterRectFor(client_.width, client_.height, style, kExtendedStyle, SystemPixelsPerInch());
  const std::wstring title = WideFromUtf8(request.title);
  window_ = CreateWindowExW(kExtendedStyle, className.c_str(), title.c_str(), style,
                            request.bounds.left, request.bounds.top, outer.right - outer.left,
                            outer.bottom - outer.top, nullptr, nullptr, desktop_->instance, this);
  if (window_ == nullptr) {
    FreeBuffer();
    throw PlatformError("cannot create the window " + request.title);
  }
  bridge_ = std::make_shared<AccessibleBridge>(window_);
  SetIcons(request.icons);
}

void Win32Window::SetIcons(const std::vector<IconImage>& icons) {
  if (const IconImage* image = NearestIcon(icons, GetSystemMetrics(SM_CXSMICON)))
    smallIcon_ = CreateIconFrom(*image);
  if (const IconImage* image = NearestIcon(icons, GetSystemMetrics(SM_CXICON)))
    largeIcon_ = CreateIconFrom(*image);
  if (smallIcon_ != nullptr)
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
  if (largeIcon_ != nullptr)
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(largeIcon_));
}

Win32Window::~Win32Window() {
  // Messages sent while the window is destroyed (focus loss) no longer reach this object.
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  bridge_->Disconnect();
  if (desktop_->lastCreated == window_) desktop_->lastCreated = nullptr;
  DestroyWindow(window_);
  desktop_->Forget(this);
  FreeBuffer();
  // The window no longer shows its icons.
  if (smallIcon_ != nullptr) DestroyIcon(smallIcon_);
  if (largeIcon_ != nullptr) DestroyIcon(largeIcon_);
}

void Win32Window::FreeBuffer() {
  canvas_.reset();
  SelectObject(bufferDc_, previousBitmap_);
  DeleteObject(buffer_);
  DeleteDC(bufferDc_);
}

void Win32Window::FollowClientSize(int width, int height) {
  if (width == client_.width && height == client_.height) return;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP buffer = CreateBuffer(dc, width, height);
  if (buffer == nullptr) {
    DeleteDC(dc);
    return;
  }
  HGDIOBJ previous = SelectObject(dc, buffer);
  // White where the buffer grows, as at creation, until the form paints there.
  const RECT all{0, 0, width, height};
  ::FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  BitBlt(dc, 0, 0, client_.width, client_.height, bufferDc_, 0, 0, SRCCOPY);
  FreeBuffer();
  bufferDc_ = dc;
  buffer_ = buffer;
  previousBitmap_ = previous;
  canvas_ = std::make_unique<Win32Canvas>(bufferDc_);
  client_ = {0, 0, width, height};
}

int Win32Window::PixelsPerInch() const {
  return WindowPixelsPerInch(window_);
}

void Win32Window::ResizeClient(int width, int height) {
  const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE));
  const DWORD extendedStyle = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE));
  const RECT outer = OuterRectFor(width, height, style, extendedStyle, PixelsPerInch());
  WINDOWPLACEMENT placement{};
  placement.length = sizeof placement;
  if (IsIconic(window_) && GetWindowPlacement(window_, &placement)) {
    // Minimized, the window gets the size for when it is restored.
    RECT& normal = placement.rcNormalPosition;
    normal.right = normal.left + (outer.right - outer.left);
    normal.bottom = normal.top + (outer.bottom - outer.top);
    SetWindowPlacement(window_, &placement);
    FollowClientSize(width, height);
    return;
  }
  // WM_SIZE, sent from here, brings the back buffer to the new size.
  SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Window::DensityChanged(int pixelsPerInch, const RECT& suggested) {
  // Where Windows suggests, so that the window does not jump between screens; the form then
  // sets the exact client size of its layout at the new density.
  SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  Event event;
  event.type = Event::Type::DensityChanged;
  event.window = this;
  event.pixelsPerInch = pixelsPerInch;
  desktop_->events.push_back(event);
}

void Win32Window::Show() {
  if (shown_) {
    ShowWindow(window_, SW_SHOW);
    return;
  }
  shown_ = true;
  // The program's first window opens as its shortcut or starter asks (minimized, say).
  ShowWindow(window_, desktop_->TakeStartupShowCommand());
  focusCues_ = KeyboardCuesAlwaysShown();
}

bool Win32Window::Visible() const {
  return IsWindowVisible(window_) && !IsIconic(window_);
}

Win32Canvas& Win32Window::BeginPaint(const Rect& area) {
  paintArea_ = area.Intersect(client_);
  canvas_->Begin(paintArea_);
  return *canvas_;
}

void Win32Window::EndPaint() {
  if (!paintArea_.Empty()) {
    HDC screen = GetDC(window_);
    CopyToScreen(screen, paintArea_);
    ReleaseDC(window_, screen);
  }
  paintArea_ = {};
  // No GdiFlush here: GDI hands its batch of the thread's drawing on to the system by itself, and
  // at the latest with Flush at the end of a step or before the thread waits for a message.
}

// It waits for nothing beyond this machine: a remote session's client gets the update on its own.
void Win32Window::Flush() {
  GdiFlush();
}

void Win32Window::CopyToScreen(HDC screen, const Rect& area) {
  BitBlt(screen, area.left, area.top, area.width, area.height, bufferDc_, area.left, area.top,
         SRCCOPY);
}

void Win32Window::SetCursor(PointerShape shape) {
  cursor_ = shape;
  // While the pointer is captured no WM_SETCURSOR comes, so the shape is set at once as well.
  ApplyCursor();
}

void Win32Window::ApplyCursor() {
  const auto* name = cursor_ == PointerShape::NoDrop ? IDC_NO : IDC_ARROW;
  ::SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(name)));
}

void Win32Window::CapturePointer(bool capture) {
  // Cleared first: releasing sends WM_CAPTURECHANGED at once, which is then no loss.
  captured_ = capture;
  if (capture) {
    SetCapture(window_);
  } else if (GetCapture() == window_) {
    ReleaseCapture();
  }
}

// Once GDI has carried out the batch, the drawing is in the window on this machine. Nothing here
// waits for the compositor's next frame (DwmFlush) or for a remote session's client.
void Win32Window::WaitUntilOnScreen() {
  GdiFlush();
}

void Win32Window::ShowFocusCues() {
  focusCues_ = true;
  // The system keeps the window's state too, for whoever asks it with WM_QUERYUISTATE.
  SendMessageW(window_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

void Win32Window::UpdateFocusCues(WPARAM wParam) {
  if ((HIWORD(wParam) & UISF_HIDEFOCUS) == 0) return;
  const bool before = focusCues_;
  switch (LOWORD(wParam)) {
    case UIS_SET:
      focusCues_ = false;
      break;
    case UIS_CLEAR:
      focusCues_ = true;
      break;
    case UIS_INITIALIZE:
      focusCues_ = KeyboardCuesAlwaysShown();
      break;
    default:
      break;
  }
  if (focusCues_ != before) Queue(Event::Type::FocusCuesChanged);
}

void Win32Window::Queue(Event::Type type) {
  Event event;
  event.type = type;
  event.window = this;
  desktop_->events.push_back(event);
}

bool Win32Window::AccessibleListening() const {
  return bridge_->Listening();
}

void Win32Window::PublishAccessible(const AccessibleUpdate& update) {
  bridge_->Publish(update);
}

void Win32Window::Exposed() {
  PAINTSTRUCT paint{};
  HDC screen = ::BeginPaint(window_, &paint);
  const Rect area =
      Rect{paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right - paint.rcPaint.left,
           paint.rcPaint.bottom - paint.rcPaint.top}
          .Intersect(client_);
  CopyToScreen(screen, area);
  ::EndPaint(window_, &paint);
  if (area.Empty()) return;
  Event event;
  event.type = Event::Type::AreaExposed;
  event.window = this;
  event.area = area;
  desktop_->events.push_back(event);
}

LRESULT CALLBACK Win32Window::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto* self = static_cast<Win32Window*>(create->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

LRESULT Win32Window::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Exposed();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // WM_PAINT covers the whole area from the back buffer
    case WM_SIZE:
      if (wParam != SIZE_MINIMIZED) FollowClientSize(LOWORD(lParam), HIWORD(lParam));
      if ((wParam == SIZE_MINIMIZED) != minimized_) {
        minimized_ = wParam == SIZE_MINIMIZED;
        Queue(Event::Type::ShowingChanged);
      }
      return 0;
    case WM_DPICHANGED:
      DensityChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_GETOBJECT:
      if (bridge_ != nullptr) {
        const bool wasListening = bridge_->Listening();
        const LRESULT answer = bridge_->AnswerGetObject(wParam, lParam);
        // The loop wakes up, so that the form publishes its first snapshot at once.
        if (!wasListening && bridge_->Listening()) desktop_->listeningStarted = true;
        if (answer != 0) return answer;
      }
      break;
    case AccessibleRequestMessage: {
      Event event;
      event.type = Event::Type::Accessible;
      event.window = this;
      if (bridge_ != nullptr && bridge_->TakeRequest(event.accessible))
        desktop_->events.push_back(event);
      return 0;
    }
    case WM_DESTROY:
      // Destroyed from outside: the objects handed out report their elements as gone.
      if (bridge_ != nullptr) bridge_->Disconnect();
      break;
    case WM_SETCURSOR:
      if (LOWORD(lParam) != HTCLIENT) break;
      ApplyCursor();
      return TRUE;
    case WM_CANCELMODE:
      // A dialog came up or the window was disabled; the default releases the capture.
      captured_ = false;
      Queue(Event::Type::CaptureLost);
      break;
    case WM_CAPTURECHANGED:
      // Another window took the mouse while a button was held here.
      if (captured_ && reinterpret_cast<HWND>(lParam) != window_) {
        captured_ = false;
        Queue(Event::Type::CaptureLost);
      }
      break;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
      Queue(Event::Type::SystemColorsChanged);
      break;
    case WM_UPDATEUISTATE:
      UpdateFocusCues(wParam);
      break;
    case WM_TABLET_QUERYSYSTEMGESTURESTATUS:
      // The system turns touches into mouse messages, and a finger held still into a right
      // click of its own unless the window declines: held, it is the left button held, and an
      // arrow steps on until it lifts, as on the other backends.
      return TABLET_DISABLE_PRESSANDHOLD;
    default:
      break;
  }
  Event event;
  event.window = this;
  const HeldKeys held{GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0};
  if (TranslateWindowMessage(message, wParam, lParam, held, event)) {
    desktop_->events.push_back(event);
    // The close request is the program's to grant; focus changes still need the default.
    if (message == WM_CLOSE) return 0;
    if (message >= WM_XBUTTONDOWN && message <= WM_XBUTTONDBLCLK) return TRUE;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace ui::win32
