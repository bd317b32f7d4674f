// Forms: where the navigation keys lead, the form loop, and fields at rest on the screen.
#include "edit_field_fixture.h"

namespace {

using namespace field_test;

class FieldForm : public FieldTest {};

// With every successor automatic, next_field has to work out each answer from the rows, columns
// and table order.
ui::Field at(int16_t row, int16_t column, int16_t type = ui::fld_int) {
    ui::Field f;
    f.width = 5;
    f.row = row;
    f.column = column;
    f.type = type;
    f.right = f.left = f.up = f.down = f.tab = f.backtab = f.enter = ui::nav_auto;
    return f;
}

TEST_F(FieldForm, AutomaticSuccessorsFollowThePositions) {
    // Row 5: 0 1 2; row 8: 3 (under 0), 4 (under 1, a text field); row 12: 5 alone.
    const auto table = table_of({at(5, 10), at(5, 30), at(5, 50), at(8, 10), at(8, 30, ui::fld_text), at(12, 60)});
    struct Case {
        int from, key, to;
    };
    // Left and Right stay within the row. Up and Down look for the same column and wrap: from row
    // 8, both lead back to row 5. Tab and Backtab follow the table order and wrap at its ends, so
    // 5 goes to 0 and 0 to 5. Enter follows that order too but does not wrap: on the last field it
    // leaves the form.
    const Case cases[] = {
        {0, right, 1}, {1, right, 2}, {2, right, 0},   // the row is a ring
        {0, left, 2},  {2, left, 1},  {1, left, 0},
        {0, down, 3},  {3, down, 0},  {3, up, 0},   {0, up, 3},
        {1, down, 4},  {4, down, 1},  {4, up, 1},      // no text-type exception up and down
        {4, right, ui::nav_cursor}, {4, left, ui::nav_cursor},
        {5, right, 5}, {5, left, 5},  {5, up, 5},      // alone: itself
        {0, tab, 1},   {5, tab, 0},   {0, backtab, 5}, {3, backtab, 2},
        {0, enter, 1}, {5, enter, ui::nav_leave},
        {0, esc, ui::nav_leave}, {0, 'x', ui::nav_leave}, {0, f6, ui::nav_leave},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ui::next_field(table.data(), c.from, c.key), c.to) << "from " << c.from << " key " << c.key;
}

TEST_F(FieldForm, AValueOtherThanAutomaticIsTheAnswer) {
    ui::Field f = at(5, 10);
    // The table has a single field, yet 7 comes back as it stands: next_field does not check a
    // stored index against the table.
    f.down = 7;
    f.up = ui::nav_off;
    f.right = ui::nav_cursor;
    f.enter = ui::nav_leave;
    const auto table = table_of({f});
    EXPECT_EQ(ui::next_field(table.data(), 0, down), 7);
    EXPECT_EQ(ui::next_field(table.data(), 0, up), ui::nav_off);
    EXPECT_EQ(ui::next_field(table.data(), 0, right), ui::nav_cursor);
    EXPECT_EQ(ui::next_field(table.data(), 0, enter), ui::nav_leave);
}

// Three numbers in a column whose Up and Down values make a ring, as the workbook's.
struct RingForm {
    // The table's fields point into this array, so a form is used where it was built and not
    // copied.
    int16_t values[3] = {1, 2, 3};
    std::vector<ui::Field> table;
    RingForm() {
        std::vector<ui::Field> fields;
        for (int i = 0; i < 3; ++i) {
            ui::Field f;
            f.width = 5;
            f.column = 20;
            f.row = static_cast<int16_t>(4 + 2 * i);
            f.type = ui::fld_int;
            f.variable = &values[i];
            // Down runs 0, 1, 2, 0 and Up runs 0, 2, 1, 0. Adding 2 instead of subtracting 1 keeps
            // the remainder from going negative at field 0.
            f.down = static_cast<int16_t>((i + 1) % 3);
            f.up = static_cast<int16_t>((i + 2) % 3);
            f.enter = ui::nav_leave;
            fields.push_back(f);
        }
        fields.push_back(ui::Field{});
        table = fields;
    }
};

TEST_F(FieldForm, DownOnTheLastFieldGoesToTheFirst) {
    RingForm form;
    // The 7 is stored in field 0, 8 in field 1 and 9 in field 2. The third Down wraps to field 0,
    // where 5 replaces the 7, so the first value ends as 5.
    type({'7', down, '8', down, '9', down, '5', enter});
    int16_t index = 0;
    EXPECT_EQ(ui::do_field_set(form.table.data(), index), enter);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(form.values[0], 5);
    EXPECT_EQ(form.values[1], 8);
    EXPECT_EQ(form.values[2], 9);
}

TEST_F(FieldForm, AnAllowedFKeyEndsTheFormAndComesBack) {
    RingForm form;
    ui::key_set_add(f6);
    // Up from field 0 leads to field 2, where the 4 replaces the 3 before F6 ends the form and
    // stores it.
    type({up, '4', f6});
    int16_t index = 0;
    EXPECT_EQ(ui::do_field_set(form.table.data(), index), f6);
    EXPECT_EQ(index, 2);               // the field last edited
    EXPECT_EQ(form.values[2], 4);
    EXPECT_EQ(error_sounds(), 0);
}

TEST_F(FieldForm, EscEndsTheFormWithTheFieldAsItWas) {
    RingForm form;
    // Down accepts field 0, while Esc drops the 6 typed in field 1, so its value stays 2.
    type({down, '6', esc});
    int16_t index = 0;
    EXPECT_EQ(ui::do_field_set(form.table.data(), index), esc);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(form.values[1], 2);
}

TEST_F(FieldForm, TheInsertModeIsKeptFromFieldToField) {
    RingForm form;
    // The hook captures nothing, so what it reads and writes has to be static. Both are set again
    // below because a static initialiser runs only once.
    static int shape_in_second = -1;
    static std::deque<int> keys;
    keys = {ins, down, enter};
    shape_in_second = -1;
    ui::set_fld_key_hook([] {
        const int k = keys.front();
        keys.pop_front();
        // The shape is read as Enter is asked for, while the second field is still being edited.
        if (k == enter) shape_in_second = cursor_shape();
        return k;
    });
    int16_t index = 0;
    ui::do_field_set(form.table.data(), index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(shape_in_second, 0x0407);
    EXPECT_FALSE(ui::insert_mode());
}

TEST_F(FieldForm, FieldsAreRedrawnAtRestAfterTheirEdit) {
    RingForm form;
    for (auto& f : form.table) f.normal_attr = 112;
    type({'4', '2', down, enter});
    int16_t index = 0;
    ui::do_field_set(form.table.data(), index);
    // The number is right-aligned again: three blanks, then 42 in the last two of five cells.
    EXPECT_EQ(cells(4, 20, 5), "   42");
    EXPECT_EQ(attribute_at(4, 20), 112);
    EXPECT_EQ(attribute_at(4, 24), 112);
    EXPECT_EQ(cells(6, 20, 5), "    2");
    EXPECT_EQ(attribute_at(6, 20), 112);
}

TEST_F(FieldForm, ABadFieldNumberWarnsAndStartsAtTheFirstField) {
    RingForm form;
    type({'9', enter});
    // Past the three fields 0 to 2.
    int16_t index = 7;
    EXPECT_EQ(ui::do_field_set(form.table.data(), index), enter);
    EXPECT_EQ(host.console, "Bad field number: 7 in do_field_set()\r\n");
    EXPECT_EQ(index, 0);
    EXPECT_EQ(form.values[0], 9);
}

TEST_F(FieldForm, AKeyThatLeadsNowhereIsAFault) {
    RingForm form;
    // This value means moving the cursor within the text, which Down cannot do. next_field hands
    // it on as -3, which is neither a field nor a way out of the form.
    form.table[0].down = ui::nav_cursor;
    type({down});
    int16_t index = 0;
    EXPECT_EQ(exit_status_of([&] { ui::do_field_set(form.table.data(), index); }), 255);
    EXPECT_EQ(host.console, "fatal_error in do_field_set(), new_ndx == -3\r\n");
}

TEST_F(FieldForm, ANormalFieldShowsItsValueAndBlanksInItsAttribute) {
    char name[9] = "Lee";
    ui::Field f;
    f.width = 8;
    f.row = 10;
    f.column = 4;
    f.type = ui::fld_text;
    f.normal_attr = 240;
    f.variable = name;
    // Marks 16 cells so that the field's edges show: it may change only columns 4 to 11.
    for (int c = 0; c < 16; ++c) display::cell_put('#', 7, 10, c, 1);
    ui::disp_normal_field(f);
    EXPECT_EQ(cells(10, 0, 16), "####Lee     ####");
    EXPECT_EQ(attribute_at(10, 4), 240);
    EXPECT_EQ(attribute_at(10, 11), 240);
    EXPECT_EQ(attribute_at(10, 12), 7);
    EXPECT_EQ(cursor_row(), 10);
    EXPECT_EQ(cursor_column(), 4);
}

TEST_F(FieldForm, FldDrawWritesTheCellsFromFirstToLast) {
    for (int c = 0; c < 6; ++c) display::cell_put('#', 7, 2, 30 + c, 1);
    // First and last count both characters and cells: 2 to 4 puts c, d and e in columns 32 to 34.
    // The cursor offset 5 is separate and gives column 35, which is not drawn.
    ui::fld_draw(2, 30, "abcdef", 2, 4, 5, 0x1F);
    EXPECT_EQ(cells(2, 30, 6), "##cde#");
    EXPECT_EQ(attribute_at(2, 32), 0x1F);
    EXPECT_EQ(attribute_at(2, 35), 7);
    EXPECT_EQ(cursor_column(), 35);
    // No terminator at the end: the range, not a zero byte, decides how many characters are read.
    const char with_end[4] = {'x', '\0', 'y', 'z'};
    ui::fld_draw(2, 30, with_end, 0, 3, 0, 0x1F);
    EXPECT_EQ(cells(2, 30, 4), "x yz");   // the terminator shows as a blank
}

} // namespace
