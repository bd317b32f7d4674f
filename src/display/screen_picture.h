// Screen pictures: rectangles of CGA pixels kept as picture records (the 19-byte file
// header and the pixel rows), loaded from the library archive or the disk, captured from
// the screen, and put back on it with one of the numbered display effects.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace display {

constexpr int scp_header_size = 19;
constexpr int scp_buffer_size = 16000;     // the input buffer: one whole screen
constexpr int scp_effect_count = 31;       // effect numbers 0..30
constexpr std::array<uint8_t, 5> scp_signature = {0x07, 'B', 'K', 'L', 0x1A};

// Field offsets of the header, all numbers 16-bit little-endian.
constexpr int scp_off_signature = 0;
constexpr int scp_off_x = 5;
constexpr int scp_off_y = 7;
constexpr int scp_off_width = 9;
constexpr int scp_off_height = 11;
constexpr int scp_off_row_bytes = 13;
constexpr int scp_off_kind = 15;
constexpr int scp_off_one = 16;
constexpr int scp_off_length = 17;

// Kinds: rows as they stand, run-length rows kept coded, run-length and LZW rows that
// loading expands (they become 'A').
constexpr uint8_t scp_kind_raw = 'A', scp_kind_xor_rle = 'X', scp_kind_rle = 'C', scp_kind_lzw = 'Z';

// The header exactly as the file stores it.
struct ScpHeader {
    std::array<uint8_t, scp_header_size> bytes{};

    uint16_t word(int offset) const {
        return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
    }
    void set_word(int offset, uint16_t value) {
        bytes[offset] = static_cast<uint8_t>(value);
        bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
    }
    uint16_t x() const { return word(scp_off_x); }
    uint16_t y() const { return word(scp_off_y); }
    uint16_t width() const { return word(scp_off_width); }
    uint16_t height() const { return word(scp_off_height); }
    uint16_t row_bytes() const { return word(scp_off_row_bytes); }
    uint8_t kind() const { return bytes[scp_off_kind]; }
    uint16_t length() const { return word(scp_off_length); }
    // height x bytes per row: the size of the expanded rows
    uint32_t area() const { return uint32_t{height()} * row_bytes(); }
};
static_assert(sizeof(ScpHeader) == scp_header_size);

// A picture record: the header and the data it owns. `data_size` is what was allocated
// for `data`; drawing never reads beyond it.
struct Picture {
    ScpHeader header;
    std::unique_ptr<uint8_t[]> data;
    std::size_t data_size = 0;
};

// The 16000-byte input buffer, allocated on first use; null after error 16.
uint8_t* get_inbuffer();

// A new record from the archive member or loose file `name`; null after a library error.
Picture* scp_load(const char* name);
// Frees the record and its data: 0, or -1 after error 1 (null record) or 2 (no data).
int scp_kill(Picture* picture);
// Owns a record for whoever holds it: freed with scp_kill however the holder is left (a
// fatal exit unwinds through it too).
struct PictureKill {
    void operator()(Picture* picture) const { scp_kill(picture); }
};
using PicturePtr = std::unique_ptr<Picture, PictureKill>;
// A new record for the rectangle with its header built and its data allocated.
Picture* scp_make(int x, int y, int width, int height);
// A new record holding the pixels of that rectangle of the screen.
Picture* scp_get(int x, int y, int width, int height);
// A new record with the same header and a copy of the data.
Picture* scp_copy(const Picture* picture);
// Offset of (row, byte column) in screen memory: mode 1 graphics, mode 0 text; else -1.
int screen_addr(int row, int column, int mode);
// Draws the record with display effect `effect` at its own position, or at x, y when bit
// 0 of `flags` is set (x goes to the byte column (x + 3) / 4). 0, or -1 for an effect
// number without a routine and for a record that fails the check (error 13).
int scp_disp(Picture* picture, int flags, int pace, int x, int y, int effect);
// Loads, draws at the picture's own position and frees: 0, or -1 without a record.
int scp_show(const char* name, int pace, int effect);

void save_entire_screen();     // keeps the whole graphics screen
void redraw_entire_screen();   // puts it back with the plain copy

// Frees the saved screen and the input buffer (tests).
void scp_state_reset();

} // namespace display
