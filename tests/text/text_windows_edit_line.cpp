// The one-line editor: where the cursor starts, the scrolling window, the keys each mask
// selects, insert and overwrite, the text handed back, and the cursor fault.
#include "cmdproc_fixture.h"

#include "text/text_windows.h"

#include <cstring>

using namespace cmd_test;

namespace {

constexpr uint16_t all_keys = 0x1FF;
constexpr uint16_t enter_ends = text::edit_enter;

struct Key {
    uint8_t character, scan;
};
constexpr Key backspace{8, 0x0E}, enter{13, 0x1C}, esc{27, 0x01}, tab{9, 0x0F}, backtab{0, 15};
constexpr Key left{0, 75}, right{0, 77}, up{0, 72}, down{0, 80}, home{0, 71}, end{0, 79}, ins{0, 82}, del{0, 83};
constexpr Key f1{0, 59};

class EditLine : public CmdTest {
protected:
    char text[160] = {};

    void SetUp() override {
        CmdTest::SetUp();
        text_mode();
        display::cell_fill(0, 0, 80, 25, '.', 0x07);
    }
    void keys(std::initializer_list<Key> list) {
        for (const Key k : list) type(k.character, k.scan);
    }
    int edit(const char* start, int view, int max, uint16_t mask = all_keys, uint16_t ending = enter_ends) {
        std::strcpy(text, start);
        return text::new_edit_line(5, 10, text, view, max, 0x70, 0x4F, mask, ending);
    }
    // The error sounds played so far.
    int sounds() const {
        int n = 0;
        for (const auto& [on, hz] : host.speaker_events) n += on;
        return n;
    }
    static std::pair<int, int> cursor() {
        int row = 0, column = 0;
        text::cursor_get(row, column);
        return {row, column};
    }
};

TEST_F(EditLine, CursorStartsAfterTheTextAndBackspaceRemovesTheLastLetter) {
    keys({esc});
    EXPECT_EQ(edit("abc", 20, 30), 27);
    EXPECT_EQ(cursor(), std::make_pair(5, 13));
    EXPECT_EQ(row_text(5, 10, 4), "abc ");
    EXPECT_EQ(attr_at(5, 10), 0x70);

    keys({backspace, enter});
    EXPECT_EQ(edit("abc", 20, 30), 13);
    EXPECT_STREQ(text, "ab");
    EXPECT_EQ(row_text(5, 10, 3), "ab ");
}

TEST_F(EditLine, TheWindowFollowsTheCursor) {
    std::string long_text;
    for (int i = 0; i < 100; ++i) long_text += static_cast<char>('A' + i % 26);
    keys({esc});
    edit(long_text.c_str(), 65, 120);
    // Cursor 100, view width 65: characters 35 to 100 from column 10, the cursor on 100.
    EXPECT_EQ(row_text(5, 10, 65), long_text.substr(35, 65));
    EXPECT_EQ(char_at(5, 75), ' ');
    EXPECT_EQ(cursor(), std::make_pair(5, 75));
    EXPECT_EQ(char_at(5, 76), '.') << "the window is view width + 1 cells";

    keys({home, esc});
    edit(long_text.c_str(), 65, 120);
    EXPECT_EQ(row_text(5, 10, 66), long_text.substr(0, 66));
    EXPECT_EQ(cursor(), std::make_pair(5, 10));
}

TEST_F(EditLine, InsertIntoAFullTextRefusesAndOverwriteReplaces) {
    keys({home, {'x', 0x2D}, enter});
    EXPECT_EQ(edit("abc", 10, 3), 13);
    EXPECT_STREQ(text, "abc");
    EXPECT_EQ(sounds(), 1);

    keys({home, {'x', 0x2D}, enter});
    EXPECT_EQ(edit("abc", 10, 4), 13);
    EXPECT_STREQ(text, "xabc");

    // Overwrite: characters replace the ones under the cursor, extend the text at its end,
    // and a full text keeps the cursor on its last character.
    keys({ins, home, {'x', 0x2D}, {'y', 0x15}, enter});
    edit("abc", 10, 5);
    EXPECT_STREQ(text, "xyc");
    EXPECT_FALSE(ui::insert_mode());
    keys({{'d', 0x20}, {'e', 0x12}, {'f', 0x21}, {'g', 0x22}, enter});
    edit("abc", 10, 5);
    EXPECT_STREQ(text, "abcdg");
    keys({end, {'z', 0x2C}, ins, enter});   // nothing under the cursor and no room
    const int before = sounds();
    edit("abcde", 10, 5);
    EXPECT_STREQ(text, "abcde");
    EXPECT_EQ(sounds(), before + 1);
    EXPECT_TRUE(ui::insert_mode());
}

TEST_F(EditLine, TrailingSpacesAreRemovedLeadingOnesKept) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"  a  ", "  a"}, {"   ", " "}, {"", ""}, {"a b", "a b"}};
    for (const auto& [start, result] : cases) {
        keys({enter});
        edit(start, 20, 30);
        EXPECT_STREQ(text, result) << '"' << start << '"';
    }
}

TEST_F(EditLine, EditingKeys) {
    keys({home, del, right, right, backspace, end, {'!', 0x02}, enter});
    edit("abcd", 20, 30);
    EXPECT_STREQ(text, "bd!");

    keys({home, backspace, left, enter});   // at 0: Backspace does nothing, Left sounds
    edit("ab", 20, 30);
    EXPECT_STREQ(text, "ab");
    EXPECT_EQ(sounds(), 1);
    keys({right, enter});   // at the end: Right sounds
    edit("ab", 20, 30);
    EXPECT_EQ(sounds(), 2);
}

TEST_F(EditLine, MasksChooseWhichKeysActAndWhichEnd) {
    using namespace text;
    // Off: Left and Right do nothing, not even a sound.
    keys({left, right, enter});
    edit("ab", 20, 30, all_keys & ~(edit_left | edit_right));
    EXPECT_EQ(sounds(), 0);

    // Ending.
    const std::vector<std::pair<Key, uint16_t>> enders = {
        {left, edit_left}, {right, edit_right}, {up, edit_up}, {down, edit_down},
        {tab, edit_tab}, {backtab, edit_backtab}, {enter, edit_enter}};
    const int codes[] = {170, 171, 172, 173, 9, 219, 13};
    for (std::size_t i = 0; i < enders.size(); ++i) {
        keys({enders[i].first});
        EXPECT_EQ(edit("ab", 20, 30, all_keys, enders[i].second), codes[i]) << i;
    }
    EXPECT_EQ(sounds(), 0);

    // Up, Down, Tab, Shift-Tab and Enter that do not end sound; Esc always ends.
    keys({up, down, tab, backtab, enter, esc});
    EXPECT_EQ(edit("ab", 20, 30, all_keys, 0), 27);
    EXPECT_EQ(sounds(), 5);

    // Another key ends the edit when the screen allows it, and sounds otherwise.
    keys({f1, esc});
    EXPECT_EQ(edit("ab", 20, 30), 27);
    EXPECT_EQ(sounds(), 6);
    ui::key_set_add(128);
    keys({f1});
    EXPECT_EQ(edit("ab", 20, 30), 128);
}

TEST_F(EditLine, NumericModeTakesDigitsAndOnePoint) {
    using namespace text;
    const uint16_t numeric = all_keys & ~edit_printable;
    keys({home, {'7', 0x08}, {'a', 0x1E}, {'.', 0x34}, {'5', 0x06}, {'.', 0x34}, enter});
    edit("123", 20, 30, numeric);
    EXPECT_STREQ(text, "7.5") << "a digit at 0 starts a new number";
    EXPECT_EQ(sounds(), 2);
    keys({{'.', 0x34}, enter});
    edit("12", 20, 30, numeric & ~edit_point);
    EXPECT_STREQ(text, "12");
}

TEST_F(EditLine, ATextLongerThanTheMaximumIsAFault) {
    keys({enter});
    EXPECT_EQ(exit_status([&] { edit("abcdef", 20, 4); }), 255);
    EXPECT_EQ(console(), "Error detected in internal function 'new_edit_line'\ncurpos: 6\n");
}

} // namespace
