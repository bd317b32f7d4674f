// Editing numbers: the numeric clear, the characters a numeric field takes, the limit of
// the integer part, and what edit_field stores.
#include "edit_field_fixture.h"

#include <cstring>

namespace {

using namespace field_test;

class EditNumber : public FieldTest {
protected:
    static ui::Field number_field(int16_t type, int16_t width, int16_t decimals, void* variable) {
        ui::Field f;
        f.width = width;
        f.column = 54;
        f.row = 5;
        f.text_flag = 0;
        f.type = type;
        f.decimals = decimals;
        f.variable = variable;
        // Left and Right move within the number. With the automatic value they would lead a
        // numeric field to its neighbours instead.
        f.right = f.left = ui::nav_cursor;
        f.enter = ui::nav_leave;
        return f;
    }
};

TEST_F(EditNumber, APercentageTypedAtPositionZeroReplacesTheOldOne) {
    float rate = 0.085f;
    const auto table = table_of({number_field(ui::fld_percent, 6, 1, &rate)});
    // The field opens as "  8.5%" with the cursor at 0. The first digit there clears it, so "12"
    // remains and is stored divided by 100.
    type({'1', '2', enter});
    EXPECT_EQ(ui::edit_field(table.data(), 0), enter);
    EXPECT_FLOAT_EQ(rate, 0.12f);
    EXPECT_EQ(error_sounds(), 0);
}

TEST_F(EditNumber, AfterMovingRightTheNumberIsEditedInPlace) {
    int16_t age = 123;
    const auto table = table_of({number_field(ui::fld_int, 5, 0, &age)});   // "  123"
    // Two steps right stand on the 1, and Ins switches to overwriting, so 9 makes 923. Having
    // moved, the cursor is no longer at 0 and the digit does not clear the number.
    type({right, right, ins, '9', enter});
    ui::edit_field(table.data(), 0);
    EXPECT_EQ(age, 923);
    // Three steps reach the 2 of "  923", which becomes 7. Another Ins here would switch back to
    // inserting.
    type({right, right, right, '7', enter});    // overwrite mode stays
    ui::edit_field(table.data(), 0);
    EXPECT_EQ(age, 973);
}

TEST_F(EditNumber, TheIntegerPartOfARealFieldIsLimited) {
    // Width 6, 1 decimal: at most 4 integer digits; the fifth sounds and becomes '.'.
    float rate = 0;
    const auto table = table_of({number_field(ui::fld_percent, 6, 1, &rate)});
    // The 5 is the fifth integer digit and turns into the point, so 6 is the first decimal.
    type({'1', '2', '3', '4', '5', '6', enter});
    ui::edit_field(table.data(), 0);
    EXPECT_EQ(error_sounds(), 1);
    EXPECT_FLOAT_EQ(rate, 12.346f);   // "1234.6" percent
}

TEST_F(EditNumber, NumericFieldsRefuseWhatIsNoDigit) {
    int16_t value = 5;
    ui::Field f = number_field(ui::fld_int, 5, 0, &value);
    const auto table = table_of({f});
    // Added in lower case, it also lets B end the edit, without a sound.
    ui::key_set_add('b');
    // A keypad letter beyond ASCII (256 + 130) is no digit either.
    type({'1', 'a', '-', '.', ',', ' ', 256 + 130, 'B'});   // B ends the edit: 'b' is allowed in either case
    EXPECT_EQ(ui::edit_field(table.data(), 0), 'B');
    // One each for a, the minus, the point, the comma, the space and the keypad letter; the 1 had
    // already replaced the 5.
    EXPECT_EQ(error_sounds(), 6);
    EXPECT_EQ(value, 1);
}

TEST_F(EditNumber, RealAndSeparatorFieldsTakeTheirMarks) {
    double amount = 0;
    ui::Field f = number_field(ui::fld_double, 15, 2, &amount);
    // The flag makes the comma a character the field takes; the point is allowed because the field
    // holds a real number. The comma is dropped again when the text is read.
    f.flags = ui::fld_commas;
    const auto table = table_of({f});
    type({'1', ',', '2', '5', '0', '.', '5', enter});
    ui::edit_field(table.data(), 0);
    EXPECT_DOUBLE_EQ(amount, 1250.5);
    EXPECT_EQ(error_sounds(), 0);
}

TEST_F(EditNumber, EscKeepsTheValue) {
    int16_t value = 55;
    const auto table = table_of({number_field(ui::fld_int, 5, 0, &value)});
    // Typing clears the 55 on the screen only; the variable is written when an edit is accepted,
    // and Esc skips that.
    type({'9', '9', esc});
    EXPECT_EQ(ui::edit_field(table.data(), 0), esc);
    EXPECT_EQ(value, 55);
}

struct HookLog {
    int calls = 0;
    std::string texts;
    int last_index = -1, last_next = -1, last_key = -1;
    // The hook's answer to the first call and to every later one: 0 edits on, 27 leaves without
    // storing, 1 accepts.
    int answer_first = 0, answer_then = 1;
};
// Global because the hook gets no pointer to the test; each test that uses it resets it first.
HookLog hook_log;

int logging_exit_hook(char* text, int index, int next, int key, const ui::Field&) {
    ++hook_log.calls;
    hook_log.texts += std::string(text) + "|";
    hook_log.last_index = index;
    hook_log.last_next = next;
    hook_log.last_key = key;
    return hook_log.calls == 1 ? hook_log.answer_first : hook_log.answer_then;
}

TEST_F(EditNumber, AnExitHookOfZeroEditsOnWhereTheEditEnded) {
    hook_log = {};
    char name[9] = "";
    ui::Field f = number_field(ui::fld_text, 8, 0, name);
    f.text_flag = 1;
    f.exit_hook = logging_exit_hook;
    f.down = 3;
    const auto table = table_of({f});
    // Enter offers "ab" and the hook answers 0, so the edit goes on behind the b and c is
    // appended. Down offers "abc" with 3 as the next field; the answer 1 stores it.
    type({'a', 'b', enter, 'c', down});
    EXPECT_EQ(ui::edit_field(table.data(), 0), down);
    EXPECT_EQ(hook_log.texts, "ab|abc|");
    EXPECT_EQ(hook_log.last_index, 0);
    EXPECT_EQ(hook_log.last_next, 3);
    EXPECT_EQ(hook_log.last_key, down);
    EXPECT_STREQ(name, "abc");
}

TEST_F(EditNumber, AnExitHookOf27LeavesTheVariableAlone) {
    hook_log = {};
    // The same number as the Esc key, but edit_field still returns the Enter that was pressed.
    hook_log.answer_first = 27;
    int16_t value = 55;
    ui::Field f = number_field(ui::fld_int, 5, 0, &value);
    f.exit_hook = logging_exit_hook;
    const auto table = table_of({f});
    type({'7', enter});
    EXPECT_EQ(ui::edit_field(table.data(), 0), enter);
    EXPECT_EQ(value, 55);
    EXPECT_EQ(hook_log.calls, 1);
}

TEST_F(EditNumber, TheEntryHookMayChangeTheStartText) {
    int16_t value = 55;
    ui::Field f = number_field(ui::fld_int, 5, 0, &value);
    // The hook writes into the editor's own text, so what it puts there has to fit the field's
    // width: five characters here.
    f.entry_hook = [](char* text) { std::strcpy(text, "  321"); };
    const auto table = table_of({f});
    type({enter});
    ui::edit_field(table.data(), 0);
    EXPECT_EQ(value, 321);
}

TEST_F(EditNumber, ACentredTextIsEditedWithoutItsCentringAndStoredCentred) {
    char title[10] = "   abc";
    ui::Field f = number_field(ui::fld_centred, 9, 0, title);
    f.text_flag = 1;
    const auto table = table_of({f});
    // The three leading spaces are gone during the edit, so End stands right behind the c.
    type({end, 'd', enter});
    ui::edit_field(table.data(), 0);
    EXPECT_STREQ(title, "   abcd");   // (10 - 4) / 2 spaces
}

} // namespace
