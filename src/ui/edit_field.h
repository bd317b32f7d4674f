// Edit fields: forms of numbers, money amounts, percentages and short texts typed into
// fixed places of the 80 x 25 text screen. A form is a field table (edit_field_record.h);
// the fields show their variables through the formats of field_format.h.
#pragma once
#include "ui/edit_field_record.h"
#include "ui/field_format.h"

#include <cstdint>

namespace ui {

// Runs the table as a form from the field that `index` names (a bad number warns and
// starts at field 0); `index` follows each field and names the last one edited. Returns
// the key that ended the form.
int do_field_set(const Field* table, int16_t& index);
// Edits one field and stores its text into the variable; returns the key that ended it.
int edit_field(const Field* table, int index);
// Edits `text` (width + 1 bytes) in place from the position `cursor` holds; leaves the
// next start position there and returns the key that ended the edit.
int edit_line(const Field* table, int index, char* text, int16_t& cursor);
// The field that `key` leads to from field `index`, or -2 to leave the table.
int next_field(const Field* table, int index, int key);

// Selects the first field's font and draws every field in its normal attribute.
void disp_field_set(const Field* table);
// Draws the field's value in its normal attribute; the cursor goes to its first cell.
void disp_normal_field(const Field& field);
// Writes text[first..last] into the cells column + first .. column + last of `row` (a
// terminator byte shows as a blank) and puts the cursor at column + `cursor`. `text`
// holds at least last + 1 bytes. Text mode only: ends the program in a graphics mode.
void fld_draw(int row, int column, const char* text, int first, int last, int cursor, int attribute);

// The key hook: when set, fields read every key through it instead of key_read.
void set_fld_key_hook(FieldKeyHook hook);
FieldKeyHook get_fld_key_hook();
// One key as the fields read it: through the key hook when set, else key_read.
int fld_key_read();

// The insert mode, shared by every field and the line editor of the text windows: on at
// start, toggled by Ins, kept from field to field and from screen to screen.
bool insert_mode();
void set_insert_mode(bool on);
// The cursor shape that shows the insert mode: 0607h inserting, 0407h overwriting.
void fld_cursor_shape();

void edit_field_state_reset();   // insert mode on, no key hook (tests)

} // namespace ui
