// The graphics text pen, its escape machine and the string, alignment and word-flow
// routines built on it.
#include "text/graphics_text.h"

#include "base/sound.h"
#include "base/error_screen.h"
#include "pc/clock.h"
#include "pc/machine.h"
#include "text/font.h"
#include "base/keyboard.h"

#include <array>
#include <cstring>

namespace text {

namespace {

struct GraphicsTextOwner {
    GfxTextState text;
    TextResetHook reset_hook = nullptr;
};

GraphicsTextOwner state;

int space_width() {
    const FNT* font = current_font();
    return font ? font->space_width : 0;
}

int char_gap() {
    const FNT* font = current_font();
    return font ? font->char_gap : 0;
}

bool is_digit(int c) { return c >= '0' && c <= '9'; }

bool is_argument_letter(int c) { return c == 'c' || c == 'x' || c == 'y' || c == 'p'; }

bool is_break(char c) { return c == '\0' || c == ' ' || c == '|'; }

int16_t pen_value(int v) { return static_cast<int16_t>(v); }

// The saved colour, x and y are left alone, so a later \c, \x or \y without digits can still go
// back to them after the escape itself is over.
void clear_escape() {
    GfxEscape& e = state.text.escape;
    e.pending = false;
    e.letter = 0;
    e.no_digit = true;
    e.number = 0;
    e.sign = 0;
}

// The argument of \c, \x, \y or \p has ended.
void end_argument() {
    GfxTextState& t = state.text;
    GfxEscape& e = t.escape;
    const bool digits = !e.no_digit;
    // An unsigned argument is absolute and a signed one is relative to the value passed in. With
    // pen_x at 100, \x5 gives 5, \x+5 gives 1 * 5 + 100 = 105 and \x-5 gives 95.
    const auto value = [&](int saved) { return e.sign ? e.number * e.sign + saved : e.number; };
    switch (e.letter) {
    case 'c':
        if (digits) {
            // The old value is saved before it is overwritten, and only when digits came. A bare
            // \c therefore returns to the colour before the last numbered \c, and repeating the
            // bare form changes nothing more; \x and \y work the same way. With nothing saved yet
            // the bare form gives 0.
            e.saved_colour = t.colour;
            t.colour = static_cast<uint16_t>(value(e.saved_colour));
        } else {
            t.colour = static_cast<uint16_t>(e.saved_colour);
        }
        break;
    case 'x':
        if (digits) {
            e.saved_x = t.pen_x;
            t.pen_x = pen_value(value(e.saved_x));
        } else {
            t.pen_x = pen_value(e.saved_x);
        }
        break;
    case 'y':
        if (digits) {
            e.saved_y = t.pen_y;
            t.pen_y = pen_value(value(e.saved_y));
        } else {
            t.pen_y = pen_value(e.saved_y);
        }
        break;
    case 'p':
        if (!digits) {
            // A bare \p moves all the marks to the pen, so a mark that is never set on its own
            // still has a usable position.
            t.marks.fill({t.pen_x, t.pen_y});
        } else if (e.number < gfx_mark_count) {
            t.marks[e.number] = {t.pen_x, t.pen_y};   // marks beyond the 16 are not kept
        }
        break;
    default: break;
    }
    clear_escape();
}

void draw_glyph(int c, display::Picture* target) {
    GfxTextState& t = state.text;
    // A character the font lacks draws nothing and leaves the pen where it is, but it still has to
    // end the escape: otherwise the next character would be read as an escape letter.
    if (!glyph_in_font(c)) {
        clear_escape();
        return;
    }
    const GlyphDrawHook hook = glyph_hook();
    if (!hook) {
        frame::error_screen(0, "Font code not initialized.");
        pc::machine_exit(1);   // not reached
    }
    // The colour for "~" goes to this one call and t.colour keeps its value, so the next glyph is
    // drawn in the current colour again.
    hook(t.pen_x, t.pen_y, c == '~' ? 1 : t.colour, c, target);
    gfx_typing_pause(target);
    t.pen_x = pen_value(t.pen_x + glyph_width(c) + char_gap());
    clear_escape();
}

void plain_character(int c, display::Picture* target) {
    GfxTextState& t = state.text;
    if (c == ' ') {
        t.pen_x = pen_value(t.pen_x + space_width());
    } else if (c == '|') {
        gfx_newline();
    } else if (c == '#' && !target) {
        // "#" is a pause only on the screen. When a picture is the target it falls through to
        // draw_glyph and is drawn as a glyph.
        ui::key_pause(gfx_hash_pause);
    } else {
        draw_glyph(c, target);
    }
}

// The width of a word as gfx_flow measures it: no escapes interpreted.
int word_width(std::string_view word) {
    int width = 0;
    // The cast to uint8_t keeps characters above 127 from reaching glyph_width as negative
    // numbers.
    for (const char ch : word) width += glyph_width(static_cast<uint8_t>(ch)) + char_gap();
    return width;
}

} // namespace

GfxTextState& gfx_state() { return state.text; }

void gfx_typing_pause(display::Picture* target) {
    const GfxTextState& t = state.text;
    if (!t.typing_pause || target || ui::key_ready()) return;
    // key_pause less its own look at the keyboard, which was just made: to the machine two
    // empty polls in a row are an idle loop, worth a sleep to the next tick.
    pc::clock_delay_ms(t.typing_amount);
}

void text_state_reset() {
    GfxTextState& t = state.text;
    // The reset values come from the member initialisers of GfxTextState, so a default changed
    // there is picked up here as well.
    const GfxTextState fresh;
    t.pen_x = fresh.pen_x;
    t.pen_y = fresh.pen_y;
    t.colour = fresh.colour;
    t.left_margin = fresh.left_margin;
    t.right_margin = fresh.right_margin;
    t.typing_pause = fresh.typing_pause;
    t.typing_amount = fresh.typing_amount;
    t.outline = fresh.outline;
    t.effects = fresh.effects;
    // Unlike clear_escape this also zeroes the saved colour, x and y, so a bare \c, \x or \y after
    // a reset gives 0.
    t.escape = GfxEscape{};
}

// The reset hook is dropped along with the text state and has to be installed again afterwards;
// text_state_reset leaves it in place.
void gfx_state_clear() { state = GraphicsTextOwner{}; }

void set_text_reset_hook(TextResetHook hook) { state.reset_hook = hook; }

TextResetHook text_reset_hook() { return state.reset_hook; }

void gfx_newline() {
    GfxTextState& t = state.text;
    const FNT* font = current_font();
    t.pen_x = t.left_margin;
    // Without a font there is no line height to move by, so only pen_x changes.
    if (font) t.pen_y = pen_value(t.pen_y + font->height + font->line_gap);
}

// The escape state lives between calls, so an escape may be split over several strings. A numbered
// argument has no length of its own: it takes effect when the first character that cannot belong
// to it arrives, and until then the pen and colour are unchanged.
void gfx_putc(int c, display::Picture* target) {
    c &= 0xFF;
    GfxTextState& t = state.text;
    GfxEscape& e = t.escape;

    if (!e.pending) {
        if (c == '\\') {
            e.pending = true;
            return;
        }
        plain_character(c, target);
        return;
    }

    if (e.letter) {
        if (is_digit(c)) {
            if (e.no_digit) e.number = 0;
            e.no_digit = false;
            // A 16-bit number, as the pen and the colour it sets are: digits past
            // 65535 wrap (never below zero) instead of overflowing.
            e.number = (e.number * 10 + (c - '0')) & 0xFFFF;
            return;
        }
        // A sign counts only before the first digit, and a second one replaces the first. After a
        // digit it ends the argument instead, so in \x12-5 the pen goes to 12 and "-5" is drawn.
        if (e.no_digit && (c == '-' || c == '+')) {
            e.sign = c == '-' ? -1 : 1;
            return;
        }
        // The argument must take effect before the character that ended it is drawn: in \x50A the
        // A stands at x 50. The closing backslash lets a digit follow as text, as in \c2\5, which
        // draws 5 in colour 2.
        end_argument();
        if (c != '\\') plain_character(c, target);   // a closing backslash goes with the argument
        return;
    }

    if (is_argument_letter(c)) {
        e.letter = static_cast<char>(c);
        e.no_digit = true;
        e.number = 0;
        e.sign = 0;
        return;
    }
    // The cases run on into the ones below them: \d is a sound plus \n, \n is a new line plus \r,
    // and \r is the left margin plus \b. With a left margin of 10 and a space width of 6, \n
    // leaves pen_x at 4.
    switch (c) {
    case 'd': display::sound_effect(display::sound_escape_d, 1); [[fallthrough]];
    case 'n': gfx_newline(); [[fallthrough]];
    case 'r': t.pen_x = t.left_margin; [[fallthrough]];
    case 'b':
        t.pen_x = pen_value(t.pen_x - space_width());
        clear_escape();
        return;
    // This is how markup characters are drawn as glyphs: \| does not break the line, \# does not
    // pause and a doubled backslash draws one. "\~" still gets colour 1, since draw_glyph chooses
    // it.
    default: draw_glyph(c, target); return;   // an escaped character is drawn as it is
    }
}

void gfx_text_at(int x, int y, int colour, std::string_view s, display::Picture* target) {
    GfxTextState& t = state.text;
    t.pen_x = pen_value(x);
    t.pen_y = pen_value(y);
    t.colour = static_cast<uint16_t>(colour);
    for (const char ch : s) gfx_putc(static_cast<uint8_t>(ch), target);
}

int gfx_right(int right_x, int y, int colour, std::string_view s, display::Picture* target) {
    // The text ends just before right_x, counting the gap after its last glyph: a width of 30 and
    // right_x 100 start it at 70.
    const int x = right_x - gfx_width(s);
    gfx_text_at(x, y, colour, s, target);
    return x;
}

int gfx_centre(int left, int right, int y, int colour, std::string_view s, display::Picture* target) {
    // The two halves are rounded down separately: left 0, right 319 and a width of 51 give 159 -
    // 25 = 134.
    const int x = left + (right - left) / 2 - gfx_width(s) / 2;
    gfx_text_at(x, y, colour, s, target);
    return x;
}

// Follows the escape grammar of gfx_putc without touching its state, so a change to the escapes
// there has to be made here too. Pen moves by \x, \b and the like add no width, and "|" and "#"
// are measured as glyphs.
int gfx_width(std::string_view s) {
    int width = 0;
    size_t i = 0;
    const auto at = [&](size_t k) { return k < s.size() ? static_cast<uint8_t>(s[k]) : 0; };
    while (i < s.size()) {
        const int c = at(i);
        if (c == ' ') {
            width += space_width();
            ++i;
        } else if (c == '\\') {
            // A lone backslash at the end has nothing to escape and adds no width.
            if (i + 1 >= s.size()) break;
            const int next = at(i + 1);
            if (is_argument_letter(next)) {
                i += 2;
                if (i < s.size() && (at(i) == '-' || at(i) == '+')) ++i;
                while (i < s.size() && is_digit(at(i))) ++i;
                if (i < s.size() && at(i) == '\\') ++i;
            } else if (next == 'b' || next == 'd' || next == 'n' || next == 'r') {
                i += 2;
            } else {
                width += glyph_width(next) + char_gap();
                i += 2;
            }
        } else {
            width += glyph_width(c) + char_gap();
            ++i;
        }
    }
    return width;
}

void gfx_flow(int x, int y, int colour, std::string_view text, display::Picture* target) {
    GfxTextState& t = state.text;
    t.colour = static_cast<uint16_t>(colour);
    t.pen_x = pen_value(x);
    t.pen_y = pen_value(y);

    size_t i = 0;
    while (true) {
        size_t end = i;
        while (end < text.size() && !is_break(text[end])) ++end;
        const std::string_view word = text.substr(i, end - i);
        // The test is made before the word is drawn, and a word is never split. With a right
        // margin of 319 and the pen at 290, a word of 29 pixels stays on the line and one of 30
        // moves to the next.
        if (t.pen_x + word_width(word) > t.right_margin) gfx_newline();
        for (const char ch : word) gfx_putc(static_cast<uint8_t>(ch), target);
        i = end;
        if (i >= text.size()) return;

        // The breaks are handled here and do not pass through gfx_putc, so an argument still open
        // at the end of a word takes effect at the first character of the next. Spaces are not
        // tested against the margin; the next word is.
        for (; i < text.size() && is_break(text[i]); ++i) {
            if (text[i] == ' ') t.pen_x = pen_value(t.pen_x + space_width());
            else if (text[i] == '|') gfx_newline();
        }
        if (i >= text.size()) return;
    }
}

void gfx_paragraph(std::string_view line, display::Picture* target) {
    // The two extra places are for the joining spaces; gfx_flow gets a length, so no NUL is
    // needed.
    std::array<char, gfx_paragraph_max + 2> buffer{};
    line = line.substr(0, line.find('\0'));   // the line ends at its first NUL, as a C string does
    const size_t length = line.size() < gfx_paragraph_max ? line.size() : gfx_paragraph_max;
    std::memcpy(buffer.data(), line.data(), length);
    if (length == 0) {
        gfx_newline();
        return;
    }
    size_t end = length;
    const char last = buffer[length - 1];
    // Text nodes flow line by line, so the gap to the next line is added here: one space after a
    // word, two after ".", ";" or "?", and none when the line already ends in a space.
    if (last != ' ') {
        buffer[end++] = ' ';
        if (last == '.' || last == ';' || last == '?') buffer[end++] = ' ';
    }
    const GfxTextState& t = state.text;
    gfx_flow(t.pen_x, t.pen_y, t.colour, std::string_view(buffer.data(), end), target);
}

} // namespace text
