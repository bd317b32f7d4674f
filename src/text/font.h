// Bitmap fonts of the graphics screen: the ".set" font file, the in-memory font record,
// the table of ten font handles with the current font, glyph widths and bitmaps, and the
// glyph-draw hook that puts one glyph on the screen or into a screen picture.
#pragma once
#include <cstdint>
#include <memory>

namespace display {
struct Picture;
}

namespace text {

// The font file: a 62-byte header, then the word table (2 bytes a glyph), the advance
// widths (1 byte a glyph) and the glyph bitmaps (height rows of bytes-per-row bytes).
constexpr int fnt_header_size = 62;
constexpr int fnt_off_id = 0;
constexpr int fnt_off_count = 16;
constexpr int fnt_off_first = 17;          // first character code minus 32
constexpr int fnt_off_cell_width = 19;
constexpr int fnt_off_height = 20;
constexpr int fnt_off_bytes_per_row = 21;
constexpr int fnt_off_space_width = 22;
constexpr int fnt_off_char_gap = 23;
constexpr int fnt_off_line_gap = 24;
constexpr int fnt_first_offset = 32;       // added to byte 17

constexpr uint8_t fnt_id_loaded = 0x10;
constexpr uint8_t fnt_id_created = 0xF0;
constexpr int fnt_glyph_max_bytes = 500;   // the glyph-draw buffer
constexpr int fnt_widths_size = 256;
constexpr int fnt_handle_count = 10;

// The in-memory font. Tables are owned; their sizes say how much each holds.
struct FNT {
    uint8_t id = fnt_id_created;
    uint8_t height = 0;
    uint8_t cell_width = 0;
    uint8_t bytes_per_row = 0;
    uint8_t line_gap = 1;
    uint8_t char_gap = 2;
    uint8_t space_width = 5;
    uint8_t first = 0;
    uint8_t last = 0;
    uint16_t count = 0;
    uint16_t widths_size = 0;    // n
    uint16_t words_size = 0;     // 2n
    uint16_t bitmaps_size = 0;   // n x height x bytes per row
    std::unique_ptr<uint8_t[]> widths;    // 256 bytes, n of them filled
    std::unique_ptr<uint8_t[]> words;
    std::unique_ptr<uint8_t[]> bitmaps;
};

// A created record (id F0h, default gaps) with its three tables; nullptr after an error
// screen (continue) when it cannot be made.
FNT* NEW_FNT(int first, int count, int bytes_per_row, int height);
// A loaded font from the loose file `name`, else from the library archive. Does not return
// when the font cannot be read: the error screen ends the program.
FNT* FNT_LOAD(const char* name);
// Loads `name` into the first empty handle and makes it current: the handle, or -1.
int REGISTER_FNT(const char* name);
// Makes the font of `handle` current: the handle, or -1 after an error screen (continue).
int SET_FONT(int handle);
// Releases the font of `handle` and empties its slot (the name stays). Returns -1.
int FNT_EJECT(int handle);
// Releases the record and its tables: 0, or -1 when there is none.
int FNT_KILL(FNT* font);

// Advance width of character c (0..255) in the current font: the space width for a
// space, 0 outside the font.
int glyph_width(int c);
// The bitmap of character c in the current font; nullptr outside the font.
const uint8_t* glyph_bits(int c);
// Whether the current font holds a glyph for c.
bool glyph_in_font(int c);

// Glyph drawing: (x, y) is the glyph's top left; a null target is the screen.
using GlyphDrawHook = void (*)(int x, int y, int colour, int c, display::Picture* target);
void glyph_draw(int x, int y, int colour, int c, display::Picture* target);
void set_glyph_hook(GlyphDrawHook hook);
GlyphDrawHook glyph_hook();
// One glyph on the screen through the hook; ends the program when none is installed.
void fnt_glyph(int x, int y, int colour, int c);

// The handle table.
FNT* current_font();             // nullptr when none
int current_font_handle();       // -1 when none
int font_count();                // registered fonts
FNT* font_at(int handle);        // nullptr for an empty slot or a bad handle
const char* font_name(int handle);   // the registered name, nullptr if never named

// Releases every font, empties the table and removes the hook (tests).
void font_state_reset();

} // namespace text
