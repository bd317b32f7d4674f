// The graphics drawing operations besides screen pictures: pixels, dashed lines,
// rectangle outlines and fills, and one-bit bitmaps (the glyphs of the fonts). They write
// the CGA screen straight and do no clipping: x must lie in 0..319 and y in 0..199.
// Colours are the pixel values 0..3.
#pragma once
#include <cstdint>

namespace display {

struct Picture;

// Sets pixel (x, y) to colour AND 3. Row first.
void pixel_plot(int colour, int y, int x);
// Draws from (x1, y1) to (x2, y2), both ends included. `pattern` holds eight 2-bit
// colours, lowest pair first; the result is the pattern as rotated after the last pixel.
uint16_t line_draw(uint16_t pattern, int x1, int y1, int x2, int y2);
// The four sides, each from the same pattern; the corners are drawn twice.
void rect_draw(uint16_t pattern, int left, int top, int right, int bottom);
// Sets every pixel with x1 <= x <= x2 and y1 <= y <= y2.
void rect_fill(int colour, int x1, int y1, int x2, int y2);
// Draws the set bits of a bitmap of `rows` rows, `width` pixels a row stored as
// ceil(width / 8) bytes (most significant bit leftmost), at (x, y): on the screen, or into
// `target`'s data when it is not null. Clear bits leave the pixel as it was.
void bitmap_draw(int x, int y, int rows, int width, int colour, const uint8_t* bits, Picture* target);
// Sets pixel (x, y), in screen coordinates, inside the picture's rows: 0, or -1 when the
// point lies outside the picture or there is no picture.
int picture_plot(int colour, int y, int x, Picture* picture);

// A solid line pattern of colour c: c repeated in all eight pairs.
constexpr uint16_t solid_pattern(int colour) { return static_cast<uint16_t>((colour & 3) * 0x5555); }

} // namespace display
