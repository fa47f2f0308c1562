// What the backend asks of the page it runs in (PageCalls.js): the only calls from the program
// into JavaScript. Windows are numbered by the page; pixels are 0xAABBGGRR in wasm memory, the
// byte order of the canvas's ImageData.
#pragma once

#include <cstdint>

extern "C" {

// Makes the canvas of a window of width × height device pixels, shown at cssWidth × cssHeight
// CSS pixels; the first one is the page's window and gives the page its title. Returns its number.
int veltrum_page_create_window(const char* title, int width, int height, int cssWidth,
                               int cssHeight, int modal);
void veltrum_page_resize_window(int window, int width, int height, int cssWidth, int cssHeight);
void veltrum_page_destroy_window(int window);
// The canvas shows the area of pixels at the next animation frame, or at once with now set.
void veltrum_page_damage(int window, const std::uint32_t* pixels, int x, int y, int width,
                         int height, int now);
// A modal window's message, which screen readers read out with the box.
void veltrum_page_describe_box(int window, const char* text);
void veltrum_page_set_cursor(int window, int noDrop);
void veltrum_page_capture_pointer(int window, int capture);
// The page keeps the keyboard focus from here on: the key being handled moves it on.
void veltrum_page_release_focus(int window);

// Opens the page's font family at pixelHeight once the page has loaded it; returns the font's
// number, or -1.
int veltrum_page_open_font(const char* family, int pixelHeight);
// Draws one character of the font: box gets [left, top, width, height, advance] (left and top
// from the pen on the baseline, top upwards), coverage one byte a pixel (0 to 255) for at most
// capacity pixels. Returns 0 when the box needs more than capacity.
int veltrum_page_glyph(int font, int codepoint, int* box, unsigned char* coverage, int capacity);

double veltrum_page_now_ms();
double veltrum_page_device_pixel_ratio();
// The decimal character of the browser's locale, in UTF-8 (at most size bytes with the end).
void veltrum_page_decimal_separator(char* out, int size);
// Calls veltrum_wake after ms milliseconds, instead of any earlier request; negative: never.
void veltrum_page_wake_after(int ms);
void veltrum_page_copy_text(const char* utf8);
}
