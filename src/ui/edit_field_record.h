// The field record: one edit field of a text-mode form. A form is a field table, an array
// of records that ends with a record whose width is -1.
#pragma once
#include <cstdint>

namespace ui {

struct Field;

// Called with the edit text before editing starts; may change it.
using FieldEntryHook = void (*)(char* text);
// Called after each edit with the edit text, the field's index, the field the key leads
// to, the key and the record: 0 edits again where the edit ended, anything else ends the
// field (27: the variable is not written).
using FieldExitHook = int (*)(char* text, int index, int next, int key, const Field& field);
// A key reader that replaces key_read while fields are edited.
using FieldKeyHook = int (*)();

// Kinds of variable.
constexpr int16_t fld_text = 0;       // text of width + 1 bytes
constexpr int16_t fld_long = 1;       // int32
constexpr int16_t fld_int = 2;        // int16
constexpr int16_t fld_byte = 3;       // uint8
constexpr int16_t fld_float = 4;      // float32
constexpr int16_t fld_centred = 5;    // text of width + 1 bytes, stored centred
constexpr int16_t fld_double = 6;     // float64
constexpr int16_t fld_percent = 7;    // float32 fraction, shown x 100 with "%"

// Bits of `flags`.
constexpr int16_t fld_commas = 1;     // thousands separators
constexpr int16_t fld_dollar = 4;     // a leading dollar sign (types 4 and 6)
constexpr int16_t fld_keep_on_esc = 8; // Esc ends the edit keeping what was typed

// Navigation values; 0 or more is the index of the field to go to.
constexpr int16_t nav_off = -1;       // the key does nothing in this field
constexpr int16_t nav_leave = -2;     // the key ends the whole form
constexpr int16_t nav_cursor = -3;    // Left and Right: move within the text
constexpr int16_t nav_auto = -4;      // the successor follows from the fields' positions

constexpr int16_t fld_table_end = -1; // width of the record that ends a table

struct Field {
    int16_t width = fld_table_end;   // cells; the edit text holds at most this many characters
    int16_t column = 0;
    int16_t row = 0;
    int16_t text_flag = 0;           // 1: any printable character; 0: a numeric field
    int16_t normal_attr = 112;
    int16_t edit_attr = 207;
    int16_t type = fld_text;
    FieldEntryHook entry_hook = nullptr;
    FieldExitHook exit_hook = nullptr;
    int16_t decimals = 0;
    int16_t font = 0;
    // The program variable. Records that are packed (the workbook) are fine: it is only
    // ever read and written bytewise.
    void* variable = nullptr;
    int16_t right = nav_off;
    int16_t left = nav_off;
    int16_t up = nav_off;
    int16_t down = nav_off;
    int16_t tab = nav_off;
    int16_t backtab = nav_off;
    int16_t enter = nav_off;
    int16_t flags = 0;
};

constexpr bool fld_is_real(int type) { return type == fld_float || type == fld_double || type == fld_percent; }
constexpr bool fld_is_textual(int type) { return type == fld_text || type == fld_centred; }

// The number of records before the one whose width is -1.
constexpr int field_count(const Field* table) {
    int n = 0;
    while (table[n].width != fld_table_end) ++n;
    return n;
}

} // namespace ui
