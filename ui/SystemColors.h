// The desktop's values of the system colours, as a form keeps them, and the canvas that draws a
// system colour in that value.
#pragma once

#include <array>

#include "ui/Platform.h"

namespace ui {

// The usual value of a system colour, for desktops that have no colours of their own. Inline,
// so that a backend can use it without the class library.
inline Color DefaultSystemColor(SystemColor name) {
  switch (name) {
    case SystemColor::Fixed:
      break;
    case SystemColor::Window:
      return colors::Window;
    case SystemColor::WindowText:
      return colors::WindowText;
    case SystemColor::ButtonFace:
      return colors::ButtonFace;
    case SystemColor::ButtonText:
      return colors::ButtonText;
    case SystemColor::ButtonHighlight:
      return colors::ButtonHighlight;
    case SystemColor::ButtonShadow:
      return colors::ButtonShadow;
    case SystemColor::Highlight:
      return colors::Highlight;
    case SystemColor::HighlightText:
      return colors::HighlightText;
  }
  return {};
}

class SystemPalette {
 public:
  SystemPalette();
  // Takes the values the platform gives now.
  void Read(Platform& platform);
  // A system colour's current value; a fixed colour as it is.
  Color Resolve(Color color) const;

 private:
  std::array<Color, SystemColorCount> values_;
};

// Passes every call on to target, with system colours resolved through palette.
class PaletteCanvas : public Canvas {
 public:
  PaletteCanvas(Canvas& target, const SystemPalette& palette)
      : target_(target), palette_(palette) {}
  void ClipTo(const Rect& r) override { target_.ClipTo(r); }
  void ResetClip() override { target_.ResetClip(); }
  Rect Clip() const override { return target_.Clip(); }
  void FillRect(const Rect& r, Color color) override {
    target_.FillRect(r, palette_.Resolve(color));
  }
  void DrawText(const Font& font, int x, int y, std::string_view utf8, Color color) override {
    target_.DrawText(font, x, y, utf8, palette_.Resolve(color));
  }
  void DrawFocusRect(const Rect& r) override { target_.DrawFocusRect(r); }

 private:
  Canvas& target_;
  const SystemPalette& palette_;
};

}  // namespace ui
