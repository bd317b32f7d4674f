// Text on the graphics screen: a pixel pen between a left and a right margin, drawn in the
// current font with light markup ("|" new line, "#" pause, "~" colour 1) and backslash
// escapes that change the colour or the pen in the middle of a line.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace display {
struct Picture;
}

namespace text {

constexpr int gfx_mark_count = 16;
constexpr int gfx_hash_pause = 400;        // key_pause units of "#"
constexpr int gfx_paragraph_max = 499;     // characters of a line that gfx_paragraph keeps

struct GfxMark {
    int16_t x = 0;
    int16_t y = 0;
};

// The escape machine between the characters of gfx_putc.
struct GfxEscape {
    bool pending = false;      // a backslash came
    char letter = 0;           // c, x, y or p waiting for its argument; 0 none
    bool no_digit = true;      // no digit of the argument came yet
    int number = 0;
    int sign = 0;              // 0 none, -1, +1
    int saved_colour = 0;
    int saved_x = 0;
    int saved_y = 0;
};

// The one graphics text state. The command processor sets its fields straight.
struct GfxTextState {
    int16_t pen_x = 10;
    int16_t pen_y = 10;
    uint16_t colour = 3;
    int16_t left_margin = 10;
    int16_t right_margin = 319;
    uint16_t typing_pause = 0;        // 1: pause after each glyph drawn on the screen
    uint16_t typing_amount = 20;      // key_pause units
    uint16_t outline = 0;
    uint16_t effects = 0;
    uint16_t outline_colour = 0;      // survives text_state_reset
    uint16_t layout_type = 0;         // survives text_state_reset
    GfxEscape escape;
    std::array<GfxMark, gfx_mark_count> marks{};
};

GfxTextState& gfx_state();
// Pen, colour, margins, pauses, outline and effects flags and the escape state to their
// reset values; the layout type, the outline colour and the marks stay.
void text_state_reset();
// Everything to its start value, the layout type and outline colour too (tests).
void gfx_state_clear();

// The text-state reset hook that start-up installs and the RESET and FONT commands call.
using TextResetHook = void (*)();
void set_text_reset_hook(TextResetHook hook);
TextResetHook text_reset_hook();

// The typing pause after a glyph: on the screen only, when it is on, and skipped while a
// key waits (the key stays for its reader).
void gfx_typing_pause(display::Picture* target);

// Pen x to the left margin, pen y down by the font's height and line gap.
void gfx_newline();
// Draws one character of marked-up text at the pen (null target: the screen).
void gfx_putc(int c, display::Picture* target);
// Sets the pen and the colour, then gfx_putc for each character.
void gfx_text_at(int x, int y, int colour, std::string_view s, display::Picture* target);
// Right-aligned at right_x; returns the x it started at.
int gfx_right(int right_x, int y, int colour, std::string_view s, display::Picture* target);
// Centred between left and right; returns the x it started at.
int gfx_centre(int left, int right, int y, int colour, std::string_view s, display::Picture* target);
// Width in pixels with the escapes skipped.
int gfx_width(std::string_view s);
// Sets the pen and colour and draws `text` word by word, wrapping at the right margin.
void gfx_flow(int x, int y, int colour, std::string_view text, display::Picture* target);
// Flows one line of a text node from the pen, adding the spaces that join it to the next.
void gfx_paragraph(std::string_view line, display::Picture* target);

} // namespace text
