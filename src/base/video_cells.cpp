// The operations on text cells. On the CGA, screen memory touched while the beam draws
// shows as snow, so every access waits for a retrace first.
#include "base/video.h"
#include "base/video_detail.h"
#include "pc/memory.h"
#include "pc/ports.h"

namespace display {

namespace {
// Bit 3 of this register is set during a vertical retrace, bit 0 whenever the beam is not drawing,
// horizontal retrace included. The waits below test these two.
constexpr uint16_t status_port = 0x3DA;

// A row is 80 cells of two bytes, the character first and its attribute behind it: row 2, column 5
// gives 2 * 160 + 10 = 330, with the attribute at 331. Column 80 comes out as column 0 of the next
// row.
uint16_t cell_offset(int row, int column) { return static_cast<uint16_t>(row * 160 + column * 2); }

// Before a single cell write: at once during a vertical retrace, else at the start of
// the next horizontal retrace.
void wait_write_slot() {
    uint8_t status = pc::inp(status_port);
    if (status & 0x08) return;
    // A retrace already under way may be about to end, so it is waited out and the next one is
    // taken from its start.
    while (status & 0x01) {
        status = pc::inp(status_port);
        if (status & 0x08) return;
    }
    while (!(pc::inp(status_port) & 0x01)) {
    }
}

// Before each cell of the rectangle operations, on the text segment only: past the
// current horizontal retrace and into the next.
void wait_rect_slot() {
    if (video_segment() != 0xB800) return;
    // Bit 3 is not tested here, so a call during a vertical retrace waits until drawing resumes.
    // The rectangle operations therefore handle at most one cell a scan line.
    while (pc::inp(status_port) & 0x01) {
    }
    while (!(pc::inp(status_port) & 0x01)) {
    }
}

void put(uint16_t offset, uint8_t value) { pc::poke(video_segment(), offset, value); }
uint8_t get(uint16_t offset) { return pc::peek(video_segment(), offset); }

// The initialisers below are positional, so the order of these fields and of the numbers must
// change together.
struct FrameChars {
    uint8_t top_left, top, top_right, left, right, bottom_left, bottom, bottom_right;
};
constexpr FrameChars frame_single = {218, 196, 191, 179, 179, 192, 196, 217};
constexpr FrameChars frame_double = {201, 205, 187, 186, 186, 200, 205, 188};
constexpr FrameChars frame_heavy = {220, 196, 191, 219, 179, 219, 220, 217};
constexpr FrameChars frame_plain = {'+', '-', '+', '|', '|', '+', '-', '+'};

const FrameChars& frame_style(int style) {
    switch (style) {
    case 0: return frame_single;
    case 1: return frame_double;
    case 3: return frame_heavy;
    default: return frame_plain;
    }
}

void frame_cell(int row, int column, uint8_t character, uint8_t attribute) {
    wait_rect_slot();
    put(cell_offset(row, column), character);
    put(cell_offset(row, column) + 1, attribute);
}

// The end cells are written whatever the width: at 2 the loop does nothing, at 1 both fall on the
// same cell and `last` stays. A width below 1 would write to the left of `column`.
void frame_row(int row, int column, int width, uint8_t first, uint8_t middle, uint8_t last, uint8_t attribute) {
    frame_cell(row, column, first, attribute);
    for (int i = 1; i < width - 1; ++i) frame_cell(row, column + i, middle, attribute);
    frame_cell(row, column + width - 1, last, attribute);
}
} // namespace

void cell_put(uint8_t character, uint8_t attribute, int row, int column, int count) {
    for (int i = 0; i < count; ++i) {
        const uint16_t off = cell_offset(row, column + i);
        wait_write_slot();
        put(off, character);
        put(off + 1, attribute);
    }
}

// The attribute bytes stay as they are, so the new characters take the colours already on the
// screen.
void cell_put_char(uint8_t character, int row, int column, int count) {
    for (int i = 0; i < count; ++i) {
        wait_write_slot();
        put(cell_offset(row, column + i), character);
    }
}

// Returns the number of characters written, which a caller can add to `column` to continue.
// Control codes are not interpreted: a newline is stored as a cell like any other character.
int cell_write(const char* text, uint8_t attribute, int row, int column) {
    int n = 0;
    for (; text[n] != '\0'; ++n) cell_put(static_cast<uint8_t>(text[n]), attribute, row, column + n, 1);
    return n;
}

// The buffer must hold 2 + width * height * 2 bytes: 62 for a block of 10 by 3.
void cell_save(int column, int row, int width, int height, uint8_t* buffer) {
    buffer[0] = static_cast<uint8_t>(width);
    buffer[1] = static_cast<uint8_t>(height);
    uint8_t* out = buffer + 2;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint16_t off = cell_offset(row + y, column + x);
            wait_rect_slot();
            *out++ = get(off);
            *out++ = get(off + 1);
        }
    }
}

// The size comes from the arguments and not from the prefix, so it must match the one saved or the
// rows shift.
void cell_restore(int column, int row, int width, int height, const uint8_t* buffer) {
    const uint8_t* in = buffer + 2;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint16_t off = cell_offset(row + y, column + x);
            wait_rect_slot();
            put(off, *in++);
            put(off + 1, *in++);
        }
    }
}

void cell_fill(int column, int row, int width, int height, uint8_t character, uint8_t attribute) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint16_t off = cell_offset(row + y, column + x);
            wait_rect_slot();
            put(off, character);
            put(off + 1, attribute);
        }
    }
}

void cell_fill_attr(int column, int row, int width, int height, uint8_t attribute) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            wait_rect_slot();
            put(cell_offset(row + y, column + x) + 1, attribute);
        }
    }
}

void cell_frame(int column, int row, int width, int height, int style, uint8_t attribute) {
    const FrameChars& f = frame_style(style);
    frame_row(row, column, width, f.top_left, f.top, f.top_right, attribute);
    // The corners belong to the top and bottom rows, so just the sides between them are drawn
    // here. The cells inside the frame are left alone.
    for (int y = 1; y < height - 1; ++y) {
        frame_cell(row + y, column, f.left, attribute);
        frame_cell(row + y, column + width - 1, f.right, attribute);
    }
    frame_row(row + height - 1, column, width, f.bottom_left, f.bottom, f.bottom_right, attribute);
}

// Attribute 0x1E becomes 0x06, losing background and brightness, while 0xF0 has bit 7 set and
// becomes 0x70. Shading again goes further: 0x70 turns into 0x00.
void cell_shade(int row, int column, int count) {
    for (int i = 0; i < count; ++i) {
        const uint16_t off = cell_offset(row, column + i) + 1;
        put(off, shade_attribute(get(off)));
    }
}

void window_shade(int row, int column, int count, uint8_t* cells, int width) {
    for (int i = 0; i < count; ++i) {
        // Row and column count from the window's own corner, and `cells` starts at the first cell
        // with no size prefix. With width 20, row 1, column 3 has its attribute at (20 + 3) * 2 +
        // 1 = 47.
        uint8_t& attribute = cells[(row * width + column + i) * 2 + 1];
        attribute = shade_attribute(attribute);
    }
}

void text_clear(uint8_t attribute) {
    // Waiting for a retrace before each row paces the clearing, which shows as a wipe from the
    // bottom up.
    for (int row = 24; row >= 0; --row) {
        retrace_wait();
        cell_put(' ', attribute, row, 0, 80);
    }
    cursor_hide();
}

} // namespace display
