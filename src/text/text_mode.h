// Text-mode text output: a pen that counts columns and rows, margins, word wrap, centring
// and a typing pause, writing cells to the text screen or into a cell record. Markup:
// "|" breaks the line, "^" sets the left margin, a tab moves on, "~" stands for "|".
#pragma once
#include <cstdint>

namespace display { struct CellRecord; }

namespace text {

constexpr uint16_t txt_chars_only = 0x04;   // flags bit 2: keep the cells' attributes

// The text-mode text state (one instance; the dot-commands change single fields).
struct TextModeState {
    int16_t column = 0;
    int16_t row = 0;
    uint8_t attribute = 0x0F;
    uint16_t flags = 0;
    uint16_t typing_pause = 1;          // 1: pause after each cell written on the screen
    uint16_t typing_pause_amount = 10;  // key_pause units
    int16_t left_margin = 10;
    int16_t right_margin = 70;
    uint16_t indent_column = 0;         // where "^" moves to in txt_putc and the flow
    uint16_t space_width = 1;
    uint16_t char_gap = 0;              // extra columns after each character
    uint16_t line_gap = 0;              // extra rows at a new line
};

TextModeState& txt_state();
void txt_state_reset();

void txt_newline();   // column = left margin; row += line gap + 1
// One cell at (column, row) without moving the pen; `target` null for the screen.
// "|", "^" and a tab act on the state's pen instead; "~" is written as "|".
int txt_put_at(int column, int row, uint8_t attribute, uint8_t character, uint16_t flags,
               display::CellRecord* target);
// One character at the pen with the state's attribute and flags; the pen moves on.
int txt_putc(uint8_t character, display::CellRecord* target);
// Columns the string takes: its characters' widths plus the character gap for each.
int txt_width(const char* s);
// Word-wrapped output of `length` characters from (column, row).
int txt_flow(int column, int row, uint8_t attribute, const char* s, int length, uint16_t flags,
             display::CellRecord* target);
// One line of a text node, flowed from the pen; an empty line is a new line.
int txt_paragraph(const char* s, display::CellRecord* target);
// Centred between columns left and right on `row`; returns the start column.
int txt_centre(int left, int right, int row, uint8_t attribute, const char* s, uint16_t flags,
               display::CellRecord* target);
// The minimal writer: no wrap, "|" to column 0 of the next row, "^" to column 0, "~" as
// character 7; a state of its own.
int txt_write(int column, int row, uint8_t attribute, const char* s, uint16_t flags);

// Write into the record's cells at screen position (column, row): 0, or -1 when the
// position lies outside the record's rectangle (or the record has no cells).
int cell_record_put(uint8_t character, uint8_t attribute, int row, int column, display::CellRecord* record);
int cell_record_put_char(uint8_t character, int row, int column, display::CellRecord* record);

} // namespace text
