// Text-mode text output: the pen, word wrap, centring, the typing pause, the minimal
// label writer and the writes into cell records.
#include "text/text_mode.h"

#include "display/cell_picture.h"
#include "base/video.h"
#include "pc/clock.h"
#include "base/keyboard.h"

#include <cstring>

namespace text {

namespace {

// txt_write's own pen: set on each call; its margins and gaps stay 0, it never pauses.
struct WriterState {
    int column = 0;
    int row = 0;
    uint8_t attribute = 0;
    uint16_t flags = 0;
};

// Both pens share one object so that txt_state_reset clears them together, although txt_write and
// the other routines never use each other's pen.
struct TextModeUnit {
    TextModeState pen;
    WriterState writer;
};
TextModeUnit unit;

constexpr char tab = '\t';
// A tab moves on by a fixed four columns, not to the next multiple of four.
constexpr int tab_columns = 4;
constexpr int paragraph_max = 499;

// A tab is not a break, so it counts as part of the word around it and can't be a place to wrap.
bool is_break(char c) { return c == '\0' || c == ' ' || c == '^' || c == '|'; }

int char_width(char c) {
    switch (c) {
    case ' ': return unit.pen.space_width;
    case '|':
    case '^': return 0;
    case tab: return tab_columns;
    default: return 1;
    }
}

// Width of one character in the flow's measure: its width plus the character gap.
int measure(char c) { return char_width(c) + unit.pen.char_gap; }

} // namespace

TextModeState& txt_state() { return unit.pen; }

void txt_state_reset() { unit = TextModeUnit{}; }

void txt_newline() {
    TextModeState& p = unit.pen;
    p.column = p.left_margin;
    p.row = static_cast<int16_t>(p.row + p.line_gap + 1);
}

int txt_put_at(int column, int row, uint8_t attribute, uint8_t character, uint16_t flags,
               display::CellRecord* target) {
    TextModeState& p = unit.pen;
    // The markup characters return before any cell is written, so they cause no typing pause. They
    // change the shared pen and ignore the column and row passed in.
    switch (character) {
    case '|': txt_newline(); return 0;
    case '^': p.left_margin = p.column; return 0;
    case tab: p.column = static_cast<int16_t>(p.column + tab_columns); return 0;
    // "|" always breaks the line, so "~" is the way to get a visible bar.
    case '~': character = '|'; break;
    default: break;
    }
    if (flags & txt_chars_only) {
        // A cell outside the record is dropped by cell_record_put; its -1 is ignored here and the
        // function still returns 0.
        if (target) cell_record_put_char(character, row, column, target);
        else display::cell_put_char(character, row, column, 1);
    } else {
        if (target) cell_record_put(character, attribute, row, column, target);
        else display::cell_put(character, attribute, row, column, 1);
    }
    // key_pause once no key waits: the wait itself, without a second look at the keyboard.
    if (p.typing_pause == 1 && !target && !ui::key_ready() && p.typing_pause_amount > 0)
        pc::clock_delay_ms(p.typing_pause_amount);
    return 0;
}

int txt_putc(uint8_t character, display::CellRecord* target) {
    TextModeState& p = unit.pen;
    if (character == '|') {
        txt_newline();
    } else if (character == '^') {
        // Here "^" goes to the indent column, while in txt_put_at it makes the current column the
        // margin. It is caught before the call, so that path is not taken from here and the pen
        // does not step on afterwards.
        p.left_margin = static_cast<int16_t>(p.indent_column);
        p.column = p.left_margin;
    } else {
        txt_put_at(p.column, p.row, p.attribute, character, p.flags, target);
        p.column = static_cast<int16_t>(p.column + 1 + p.char_gap);
    }
    return 0;
}

int txt_width(const char* s) {
    int width = 0;
    // The gap is added for "|" and "^" too, although their own width is 0. With a gap of 1, "abc"
    // measures 6.
    for (; *s; ++s) width += measure(*s);
    return width;
}

int txt_flow(int column, int row, uint8_t attribute, const char* s, int length, uint16_t flags,
             display::CellRecord* target) {
    TextModeState& p = unit.pen;
    // The attribute and flags are stored in the pen because txt_putc takes them from there; they
    // stay in force after the call.
    p.attribute = attribute;
    p.flags = flags;
    p.column = static_cast<int16_t>(column);
    p.row = static_cast<int16_t>(row);
    ui::key_flush();
    int i = 0;
    while (i < length) {
        int end = i;
        while (end < length && !is_break(s[end])) ++end;
        // Two breaks in a row give an empty word, which must not reach the margin test, or it
        // could start a line of its own.
        if (end > i) {
            // The word's measure: its characters after the first, and the one that ends it.
            int width = 0;
            for (int k = i + 1; k < end; ++k) width += measure(s[k]);
            if (end < length) width += measure(s[end]);
            // Leaving out the first character makes the sum the column of the last cell. "tree "
            // at column 66 measures 4 and ends at 70, which a right margin of 70 accepts; at
            // column 67 it would reach 71 and moves to the next line.
            if (p.column + width > p.right_margin) txt_newline();
            for (int k = i; k < end; ++k) txt_putc(static_cast<uint8_t>(s[k]), target);
        }
        if (end >= length) break;
        switch (s[end]) {
        // A space is written as a cell, so it takes the attribute and can pause like a letter.
        case ' ': txt_putc(' ', target); break;
        case '|': txt_newline(); break;
        case '^':
            p.left_margin = static_cast<int16_t>(p.indent_column);
            p.column = p.left_margin;
            break;
        default: break;   // NUL
        }
        i = end + 1;
    }
    ui::key_flush();
    return 0;
}

int txt_paragraph(const char* s, display::CellRecord* target) {
    // Room for the kept characters, two joining spaces and the NUL.
    char line[paragraph_max + 3];
    std::size_t n = 0;
    while (n < paragraph_max && s[n] != '\0') {
        line[n] = s[n];
        ++n;
    }
    // An empty line must return here, since the code below looks at line[n - 1].
    if (n == 0) {
        txt_newline();
        return 0;
    }
    const char last = line[n - 1];
    if (last == '.' || last == ';' || last == '?') {
        line[n++] = ' ';
        line[n++] = ' ';
    } else if (last != ' ') {
        line[n++] = ' ';
    }
    line[n] = '\0';
    TextModeState& p = unit.pen;
    // The flags are passed as 0, so a paragraph writes attributes even if the pen had
    // txt_chars_only set, and the pen's flags are 0 afterwards.
    return txt_flow(p.column, p.row, p.attribute, line, static_cast<int>(n), 0, target);
}

int txt_centre(int left, int right, int row, uint8_t attribute, const char* s, uint16_t flags,
               display::CellRecord* target) {
    TextModeState& p = unit.pen;
    // Columns 0 to 79 with "abcd" give 39 - 2 + 1 = 38.
    const int start = left + (right - left) / 2 - txt_width(s) / 2 + 1;
    p.column = static_cast<int16_t>(start);
    p.row = static_cast<int16_t>(row);
    p.attribute = attribute;
    p.flags = flags;
    // There is no wrapping, and a "|" in the string continues at the pen's left margin, not
    // centred again.
    for (; *s; ++s) txt_putc(static_cast<uint8_t>(*s), target);
    return start;
}

int txt_write(int column, int row, uint8_t attribute, const char* s, uint16_t flags) {
    WriterState& w = unit.writer;
    w.column = column;
    w.row = row;
    w.attribute = attribute;
    w.flags = flags;
    ui::key_flush();
    for (; *s; ++s) {
        uint8_t c = static_cast<uint8_t>(*s);
        if (c == '|') {
            // The next row starts at column 0 whatever column the call began at.
            w.column = 0;
            ++w.row;
            continue;
        }
        if (c == '^') {
            w.column = 0;
            continue;
        }
        if (c == '~') c = 7;
        if (w.flags & txt_chars_only) display::cell_put_char(c, w.row, w.column, 1);
        else display::cell_put(c, w.attribute, w.row, w.column, 1);
        ++w.column;
    }
    ui::key_flush();
    return 0;
}

namespace {

// The cell of the record at screen position (column, row), or null outside it.
uint8_t* record_cell(int row, int column, display::CellRecord* record) {
    if (!record || !record->cell_block) return nullptr;
    const int x = record->x(), y = record->y();
    // The right and bottom edges are inclusive: a record at x 10 with width 5 covers columns 10 to
    // 14.
    if (column < x || column > x + record->width() - 1) return nullptr;
    if (row < y || row > y + record->height() - 1) return nullptr;
    // The range tests above must come first, because a negative row offset would turn into a huge
    // unsigned number here. A cell takes two bytes: row offset 1 and column offset 2 in a record 5
    // wide give (5 + 2) * 2 = 14.
    const std::size_t index = (static_cast<std::size_t>(row - y) * record->width() + (column - x)) * 2;
    // Both bytes of the cell must lie within the stored size, even when the record's rectangle
    // claims more.
    if (index + 1 >= record->cells_size) return nullptr;
    return record->cells() + index;
}

} // namespace

int cell_record_put(uint8_t character, uint8_t attribute, int row, int column, display::CellRecord* record) {
    uint8_t* cell = record_cell(row, column, record);
    if (!cell) return -1;
    cell[0] = character;
    cell[1] = attribute;
    return 0;
}

int cell_record_put_char(uint8_t character, int row, int column, display::CellRecord* record) {
    uint8_t* cell = record_cell(row, column, record);
    if (!cell) return -1;
    // The attribute byte at cell[1] keeps its value, which is what txt_chars_only relies on.
    cell[0] = character;
    return 0;
}

} // namespace text
