// Pixels, lines, rectangles and bitmaps straight into the CGA screen's two interlaced banks.
#include "display/primitives.h"

#include "display/screen_picture.h"
#include "pc/memory.h"

#include <array>

namespace display {

namespace {

// Draws by reading a screen byte, changing the pixels it needs and writing it back, since four
// 2-bit pixels share each byte. Lines, and bitmaps without a target picture, are built from
// pixel_plot, and the rectangle outline from line_draw. Filled rectangles work by whole bytes and
// need masks just at their left and right edges. Screen coordinates are not clipped, whereas
// picture_plot checks its point against the picture.
constexpr uint16_t screen_segment = 0xB800;

// For each position within a byte (0 leftmost): the bits that keep the other pixels,
// and the bits of colours 0..3.
constexpr std::array<uint8_t, 4> keep_mask = {0x3F, 0xCF, 0xF3, 0xFC};
constexpr std::array<std::array<uint8_t, 4>, 4> colour_bits = {{
    {0x00, 0x40, 0x80, 0xC0},
    {0x00, 0x10, 0x20, 0x30},
    {0x00, 0x04, 0x08, 0x0C},
    {0x00, 0x01, 0x02, 0x03},
}};
// A colour in all four pixels of a byte.
constexpr std::array<uint8_t, 4> colour_byte = {0x00, 0x55, 0xAA, 0xFF};
// The pixels p..3 of a byte that a left edge at position p keeps, and 0..q for a right edge.
constexpr std::array<uint8_t, 4> left_edge = {0xFF, 0x3F, 0x0F, 0x03};
constexpr std::array<uint8_t, 4> right_edge = {0xC0, 0xF0, 0xFC, 0xFF};

// Odd rows lie 2000h beyond the even row before them: y = 101 gives 2000h + 50 * 80 = 2FA0h.
constexpr uint16_t row_offset(int y) { return static_cast<uint16_t>((y & 1) * 0x2000 + (y / 2) * 80); }

constexpr uint8_t set_pixel(uint8_t byte, int position, int colour) {
    return static_cast<uint8_t>((byte & keep_mask[position]) | colour_bits[position][colour & 3]);
}

// The lowest pair moves to the top, so eight steps bring the pattern back to its start.
constexpr uint16_t rotate_right2(uint16_t v) { return static_cast<uint16_t>((v >> 2) | (v << 14)); }

uint8_t merge(uint8_t byte, uint8_t colour, uint8_t mask) {
    return static_cast<uint8_t>((byte & ~mask) | (colour & mask));
}

} // namespace

void pixel_plot(int colour, int y, int x) {
    const uint16_t at = static_cast<uint16_t>(row_offset(y) + x / 4);
    pc::poke(screen_segment, at, set_pixel(pc::peek(screen_segment, at), x & 3, colour));
}

uint16_t line_draw(uint16_t pattern, int x1, int y1, int x2, int y2) {
    int dx = x2 - x1, sx = 1;
    if (dx < 0) dx = -dx, sx = -1;
    int dy = y2 - y1, sy = 1;
    if (dy < 0) dy = -dy, sy = -1;

    const bool x_major = dx >= dy;
    const int major = x_major ? dx : dy;
    const int minor = x_major ? dy : dx;
    const int straight_x = x_major ? sx : 0, straight_y = x_major ? 0 : sy;
    const int straight_step = 2 * minor, diagonal_step = 2 * minor - 2 * major;

    // d tells when the minor axis is due a step. From (0, 0) to (4, 2) it runs 0, -4, 0, -4, 0 and
    // plots (0,0), (1,1), (2,1), (3,2), (4,2). A d of 0 steps diagonally, so the same line drawn
    // backwards can take other pixels.
    int d = 2 * minor - major;
    int x = x1, y = y1;
    for (int i = 0; i <= major; ++i) {
        pixel_plot(pattern & 3, y, x);
        pattern = rotate_right2(pattern);
        if (d < 0) {
            x += straight_x;
            y += straight_y;
            d += straight_step;
        } else {
            x += sx;
            y += sy;
            d += diagonal_step;
        }
    }
    return pattern;
}

void rect_draw(uint16_t pattern, int left, int top, int right, int bottom) {
    // The sides run round the rectangle, each starting where the last one ended; the rotated
    // pattern that line_draw returns is dropped.
    line_draw(pattern, left, top, right, top);
    line_draw(pattern, right, top, right, bottom);
    line_draw(pattern, right, bottom, left, bottom);
    line_draw(pattern, left, bottom, left, top);
}

// Needs x1 <= x2, because both edge bytes are written even when no byte lies between them.
void rect_fill(int colour, int x1, int y1, int x2, int y2) {
    const uint8_t fill = colour_byte[colour & 3];
    const int first = x1 / 4, last = x2 / 4;
    const uint8_t left = left_edge[x1 & 3], right = right_edge[x2 & 3];
    for (int y = y1; y <= y2; ++y) {
        const uint16_t row = row_offset(y);
        auto at = [row](int column) { return static_cast<uint16_t>(row + column); };
        // With both edges in one byte the masks must be combined: x1 = 5, x2 = 6 gives 3Fh & FCh =
        // 3Ch, the two middle pixels.
        if (first == last) {
            pc::poke(screen_segment, at(first), merge(pc::peek(screen_segment, at(first)), fill, left & right));
            continue;
        }
        pc::poke(screen_segment, at(first), merge(pc::peek(screen_segment, at(first)), fill, left));
        for (int c = first + 1; c < last; ++c) pc::poke(screen_segment, at(c), fill);
        pc::poke(screen_segment, at(last), merge(pc::peek(screen_segment, at(last)), fill, right));
    }
}

void bitmap_draw(int x, int y, int rows, int width, int colour, const uint8_t* bits, Picture* target) {
    const int row_bytes = (width + 7) / 8;
    for (int r = 0; r < rows; ++r) {
        const uint8_t* row = bits + r * row_bytes;
        for (int k = 0; k < width; ++k) {
            // Pixel k = 9 is tested in byte 1 with mask 40h.
            if (!(row[k / 8] & (0x80 >> (k % 8)))) continue;
            if (target)
                picture_plot(colour, y + r, x + k, target);
            else
                pixel_plot(colour, y + r, x + k);
        }
    }
}

int picture_plot(int colour, int y, int x, Picture* picture) {
    if (!picture || !picture->data) return -1;
    const ScpHeader& h = picture->header;
    if (x < h.x() || x >= h.x() + h.width() || y < h.y() || y >= h.y() + h.height()) return -1;
    // The byte is counted from the picture's left edge but the pixel within it from screen x, so
    // the two agree when h.x() is a multiple of 4.
    const std::size_t at = static_cast<std::size_t>(y - h.y()) * h.row_bytes() + (x - h.x()) / 4;
    // A header whose width runs past its rows must not reach past the data.
    if (at >= picture->data_size) return -1;
    picture->data[at] = set_pixel(picture->data[at], x & 3, colour);
    return 0;
}

} // namespace display
