// The keys of the line editor on a text field, and what the editor hands back.
#include "edit_field_fixture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace field_test;

class EditLine : public FieldTest {
protected:
    // A text field (Left and Right move within the text) at row 3, column 10.
    static ui::Field text_field(int16_t width) {
        // Up, Down, Tab and Backtab keep the defaults of a new Field; a test that needs them sets
        // them itself.
        ui::Field f;
        f.width = width;
        f.column = 10;
        f.row = 3;
        f.text_flag = 1;
        f.type = ui::fld_text;
        f.right = f.left = ui::nav_auto;
        f.enter = ui::nav_leave;
        return f;
    }

    // Edits `initial` from `start` with `keys`, then Enter; gives the text handed back.
    std::string run(int16_t width, const char* initial, int start, const std::vector<int>& keys,
                    int16_t* next_start = nullptr) {
        // The buffer holds width characters and a terminator. It starts as zeros and strncpy
        // writes at most width bytes, so the text is ended even when it fills the field.
        const auto table = table_of({text_field(width)});
        std::vector<char> text(static_cast<std::size_t>(width) + 1, '\0');
        std::strncpy(text.data(), initial, static_cast<std::size_t>(width));
        std::vector<int> all = keys;
        all.push_back(enter);
        type_keys(all);
        // edit_line takes the cursor by reference: the start position goes in, and the start for a
        // next edit comes out.
        int16_t cursor = static_cast<int16_t>(start);
        EXPECT_EQ(ui::edit_line(table.data(), 0, text.data(), cursor), enter);
        if (next_start) *next_start = cursor;
        return text.data();
    }
};

struct KeyCase {
    const char* what;
    int16_t width;
    const char* initial;
    // May lie beyond the text or at the width; the editor pads the text or moves the start back.
    int start;
    std::vector<int> keys;   // an 'X' typed last shows where the cursor was
    const char* result;
};

// The rows start in insert mode, so X goes in before the character under the cursor. In "hello
// world" the first Ctrl-Right goes to 6; the second finds no further word and stops on the d at
// 10, giving "hello worlXd". In a full field End stops on the last cell, so width 5 gives position
// 4. A start of 5 in "ab" adds three spaces before the X. Leaving cuts trailing spaces, but a text
// of spaces only keeps one. Key 256 + 130 is stored as byte 130, while 256 + 'A' is refused.
const std::vector<KeyCase> key_cases = {
    {"Ctrl-Right goes to the next word", 15, "hello world", 0, {ctrl_right, 'X'}, "hello Xworld"},
    {"Ctrl-Right at the end lands on the last character", 15, "hello world", 0,
     {ctrl_right, ctrl_right, 'X'}, "hello worlXd"},
    {"Ctrl-Left lands on the word's first character", 15, "hello world", 0, {end, ctrl_left, 'X'},
     "hello Xworld"},
    {"Ctrl-Left twice goes back over the spaces", 15, "hello world", 0, {end, ctrl_left, ctrl_left, 'X'},
     "Xhello world"},
    {"Ctrl-Left at 0 does nothing", 15, "hello", 0, {ctrl_left, 'X'}, "Xhello"},
    {"End goes past the text", 15, "hello world", 0, {end, 'X'}, "hello worldX"},
    {"End in a full field stays on the last cell", 5, "abcde", 0, {end, ins, 'X'}, "abcdX"},
    {"Home", 15, "hello", 3, {home, 'X'}, "Xhello"},
    {"Backspace removes before the cursor", 15, "hello world", 0, {end, backspace}, "hello worl"},
    {"Backspace closes the gap", 15, "hello", 3, {backspace, 'X'}, "heXlo"},
    {"Backspace at 0 does nothing", 15, "hello", 0, {backspace, 'X'}, "Xhello"},
    {"Backspace on the last cell removes it and stays", 5, "abcde", 0, {end, backspace, 'X'}, "abcdX"},
    {"Del removes under the cursor", 15, "hello world", 0, {del}, "ello world"},
    {"Del at the end removes nothing", 15, "hello", 0, {end, del}, "hello"},
    {"Ctrl-Home removes before the cursor", 15, "hello world", 0, {ctrl_right, ctrl_home, 'X'}, "Xworld"},
    {"Ctrl-End removes from the cursor, trailing spaces go", 15, "hello world", 0, {ctrl_right, ctrl_end},
     "hello"},
    {"Ctrl-D clears the text", 15, "hello world", 4, {ctrl_d, 'X'}, "X"},
    {"Left at 0 does nothing", 15, "ab", 0, {left, 'X'}, "Xab"},
    {"Left moves one cell", 15, "ab", 2, {left, 'X'}, "aXb"},
    {"Right past the end appends spaces", 10, "ab", 0, {end, right, right, 'X'}, "ab  X"},
    {"Right stops at the last cell", 3, "abc", 0, {end, right, ins, 'X'}, "abX"},
    {"insert mode drops the last character of a full field", 4, "abcd", 0, {'X'}, "Xabc"},
    {"overwrite replaces", 4, "abcd", 1, {ins, 'X'}, "aXcd"},
    {"a start beyond the text pads it", 10, "ab", 5, {'X'}, "ab   X"},
    {"a start at the width becomes the last cell", 4, "ab", 4, {'X'}, "ab X"},
    {"a text of spaces keeps its first one", 10, "   ", 0, {}, " "},
    {"an empty text stays empty", 10, "", 0, {}, ""},
    {"a text field takes any printable character", 10, "", 0, {'-', ' ', '~', '$'}, "- ~$"},
    {"keys of 256 and above are no characters", 10, "", 0, {256 + 'A', 256 + 255, 'b'}, "b"},
    {"but a keypad character of code page 437 beyond ASCII is", 12, "", 0,
     {'J', 'o', 's', 256 + 130, ' ', 'M', 'u', 256 + 164, 'o', 'z'}, "Jos\x82 Mu\xA4oz"},
};

TEST_F(EditLine, KeysOfTheTable) {
    for (const KeyCase& c : key_cases) {
        // The insert mode outlives an edit, so a row that presses Ins would otherwise leave the
        // next one overwriting.
        ui::edit_field_state_reset();
        EXPECT_EQ(run(c.width, c.initial, c.start, c.keys), c.result) << c.what;
    }
}

TEST_F(EditLine, NextStartIsZeroOrTheTextLength) {
    // A value edit_line does not hand back, so the first check fails if the cursor is left
    // untouched.
    int16_t next = -1;
    run(10, "abc", 0, {end}, &next);
    EXPECT_EQ(next, 3);
    // End stands at 5, but the two trailing spaces are cut on leaving and the length is 3.
    run(10, "abc  ", 0, {end}, &next);   // after the trailing spaces went
    EXPECT_EQ(next, 3);
    run(10, "abc", 2, {home}, &next);
    EXPECT_EQ(next, 0);
    // The edit ends at 2 and still gives 3: any position but 0 turns into the text length.
    run(10, "abc", 2, {}, &next);
    EXPECT_EQ(next, 3);
}

TEST_F(EditLine, OverwritingTheLastCellOfAFullFieldSounds) {
    // End stops on cell 3, Z replaces the d, and the cursor has no cell to move on to.
    EXPECT_EQ(run(4, "abcd", 0, {end, ins, 'Z'}), "abcZ");
    EXPECT_EQ(error_sounds(), 1);
    // Brings back the insert mode; the sounds are cleared as well because error_sounds counts
    // every event since the last clear.
    ui::edit_field_state_reset();
    host.speaker_events.clear();
    EXPECT_EQ(run(4, "abcd", 0, {end, 'Z'}), "abcZ");   // inserting there too
    EXPECT_EQ(error_sounds(), 1);
}

TEST_F(EditLine, EscRestoresTheTextTheEditBeganWith) {
    const auto table = table_of({text_field(10)});
    char text[11] = "keep";
    // The edit changes, deletes and clears the text before Esc, so the old text has to come from a
    // copy taken at the start.
    type({'a', 'b', del, ctrl_d, 'z', esc});
    int16_t cursor = 0;
    EXPECT_EQ(ui::edit_line(table.data(), 0, text, cursor), esc);
    EXPECT_STREQ(text, "keep");
}

TEST_F(EditLine, DisabledKeysDoNothingAndOthersEndTheEdit) {
    ui::Field f = text_field(10);
    // With nav_off the key is swallowed: the cursor stays at 1 and the X lands between a and b.
    f.up = ui::nav_off;
    f.left = ui::nav_off;
    f.down = 2;           // any value but -1 ends the edit
    f.tab = ui::nav_leave;
    const auto table = table_of({f});
    for (int ending : {down, tab}) {
        char text[11] = "ab";
        type({up, left, 'X', ending});
        int16_t cursor = 1;
        EXPECT_EQ(ui::edit_line(table.data(), 0, text, cursor), ending);
        EXPECT_STREQ(text, "aXb");
    }
    // Left with a field index ends the edit instead of moving.
    f.left = 0;
    // table_of copies its records, so the change to f needs a new table.
    const auto jumping = table_of({f});
    char text[11] = "ab";
    type({left});
    int16_t cursor = 1;
    EXPECT_EQ(ui::edit_line(jumping.data(), 0, text, cursor), left);
}

TEST_F(EditLine, RefusedKeysSoundAndAllowedOnesEndTheEdit) {
    const auto table = table_of({text_field(10)});
    char text[11] = "ab";
    ui::key_set_add(f6);
    // 0 and 300 are refused with a sound each. The c is appended at position 2, and F6 ends the
    // edit because it was added to the key set.
    type({0, 300, 'c', f6});
    int16_t cursor = 2;
    EXPECT_EQ(ui::edit_line(table.data(), 0, text, cursor), f6);
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(error_sounds(), 2);
}

TEST_F(EditLine, DrawsTheFieldInTheEditAttributeWithTheCursorAtThePosition) {
    ui::Field f = text_field(6);
    f.edit_attr = 207;
    const auto table = table_of({f});
    char text[7] = "abc";
    // What the screen shows when the edit waits for its first key.
    struct Seen {
        int row = -1, column = -1, shape = -1, attr = -1;
        std::string cells;
    };
    // Static because the hook captures nothing; it is reset so that an old picture cannot pass for
    // a new one.
    static Seen seen;
    seen = Seen{};
    ui::set_fld_key_hook([] {
        // Runs when the editor asks for its first key, after it has drawn. Column 15 is the last
        // of the six cells, so the attribute is checked on a blank behind the text. The cursor
        // belongs at 10 + 2 = 12.
        seen = {cursor_row(), cursor_column(), cursor_shape(), attribute_at(3, 15), cells(3, 10, 6)};
        return static_cast<int>(enter);
    });
    int16_t cursor = 2;
    ui::edit_line(table.data(), 0, text, cursor);
    EXPECT_EQ(seen.cells, "abc   ");
    EXPECT_EQ(seen.attr, 207);
    EXPECT_EQ(seen.row, 3);
    EXPECT_EQ(seen.column, 12);
    EXPECT_EQ(seen.shape, 0x0607);   // inserting
}

TEST_F(EditLine, InsTogglesTheModeAndTheCursorShape) {
    const auto table = table_of({text_field(6)});
    char text[7] = "";
    // The first edit switches from inserting to overwriting and the mode stays after Enter, so the
    // same keys switch it back in the second edit.
    type({ins, enter});
    int16_t cursor = 0;
    ui::edit_line(table.data(), 0, text, cursor);
    EXPECT_FALSE(ui::insert_mode());
    EXPECT_EQ(cursor_shape(), 0x0407);
    type({ins, enter});
    ui::edit_line(table.data(), 0, text, cursor);
    EXPECT_TRUE(ui::insert_mode());
    EXPECT_EQ(cursor_shape(), 0x0607);
}

TEST_F(EditLine, ReadsTheKeyboardWithoutAKeyHook) {
    const auto table = table_of({text_field(6)});
    char text[7] = "";
    // Pairs of character and scan code, as the keyboard delivers them; no script is set here, so
    // the editor has to read these.
    host.keys = {{'o', 24}, {'k', 37}, {13, 28}};
    int16_t cursor = 0;
    EXPECT_EQ(ui::edit_line(table.data(), 0, text, cursor), enter);
    EXPECT_STREQ(text, "ok");
    EXPECT_TRUE(host.keys.empty());
}

TEST_F(EditLine, ACursorOutsideTheFieldIsAFault) {
    const auto table = table_of({text_field(6)});
    char text[7] = "abc";
    type({enter});
    // A start at the width is moved back to the last cell, but one below 0 ends the program.
    int16_t cursor = -1;
    EXPECT_EQ(exit_status_of([&] { ui::edit_line(table.data(), 0, text, cursor); }), 255);
    EXPECT_EQ(host.console, "Error detected in internal function 'edit_line'\r\n");
}

} // namespace
