// The results spreadsheet (nodes 96 and 97): nine key answers on the results page, each
// change checked like an answer and both result columns recalculated at once; a change
// that the calculation cannot take is undone.
#pragma once
#include "ui/edit_field_record.h"

#include <array>

namespace workbook {

constexpr int spreadsheet_fields = 9;
using SpreadsheetTable = std::array<ui::Field, spreadsheet_fields + 1>;   // ends with a width of -1

// The field set of the expense mode: the living ratio (mode 0) or the yearly living
// expenses (itemized) at index 4. Field i edits the answer whose descriptor has tag i.
SpreadsheetTable spreadsheet_table(bool itemized);

// The exit hook of the spreadsheet fields: 27 lets the field end (unchanged, or changed
// with both columns recalculated), 0 keeps the user in it (the old value is back).
int spreadsheet_check(char* text, int index, int next, int key, const ui::Field& field);

// The key hook while the spreadsheet is edited: Esc asks through the Escape dialog.
int spreadsheet_key_filter();

int spreadsheet_view(int previous);   // node 96: 32 edit, 135 save, 131 questions, 27 leave, 0 load menu
int spreadsheet_edit(int previous);   // node 97: the key that ended the editing

} // namespace workbook
