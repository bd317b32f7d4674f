// The programming faults of the edit fields: each prints its message and ends with 255.
#include "edit_field_fixture.h"

#include <functional>

namespace {

using namespace field_test;

class FieldFault : public FieldTest {};

// Outlives every case, since the fields of the static tables keep a pointer to it.
int16_t number = 0;

ui::Field of_width(int16_t width) {
    ui::Field f;
    f.width = width;
    f.type = ui::fld_int;
    f.variable = &number;
    f.enter = ui::nav_leave;
    return f;
}

struct FaultCase {
    const char* what;
    // Run inside exit_status_of, which turns the program's end into a status and gives -1 if the
    // call simply returns.
    std::function<void()> run;
    const char* message;
};

TEST_F(FieldFault, EachFaultPrintsItsMessageAndEndsWith255) {
    // Static, so that the lambdas below can use the tables without capturing them. Width -2 leads
    // to the memory messages, width 0 to the cursor check in edit_line.
    static const auto bad = table_of({of_width(-2)});
    static const auto empty = table_of({of_width(0)});
    const FaultCase cases[] = {
        {"no edit text for edit_field", [] { ui::edit_field(bad.data(), 0); },
         "fatal memory error detected in function 'edit_field'\r\n"},
        {"no edit text for edit_line",
         [] {
             char text[4] = "";
             int16_t cursor = 0;
             ui::edit_line(bad.data(), 0, text, cursor);
         },
         "fatal memory error detected in function 'edit_line'\r\n"},
        {"no text for disp_normal_field", [] { ui::disp_normal_field(bad[0]); },
         "fatal memory error detected in 'disp_normal_field'\r\n"},
        {"a field of width 0 has no cell for the cursor", [] { ui::edit_field(empty.data(), 0); },
         "Error detected in internal function 'edit_line'\r\n"},
        {"a form with no fields", [] {
             // The ending record alone. Index 0 is then already out of range, so the warning comes
             // first, and the edit that is still tried ends the program.
             const ui::Field none[] = {ui::Field{}};
             int16_t index = 0;
             ui::do_field_set(none, index);
         },
         "Bad field number: 0 in do_field_set()\r\nfatal memory error detected in function 'edit_field'\r\n"},
    };
    for (const FaultCase& c : cases) {
        // The whole console is compared, so the message of the previous case has to go first.
        host.console.clear();
        type({enter});
        EXPECT_EQ(exit_status_of(c.run), 255) << c.what;
        EXPECT_EQ(host.console, c.message) << c.what;
    }
}

TEST_F(FieldFault, FieldsAreNotDrawnInAGraphicsMode) {
    // SetUp chose mode 0, the text mode.
    display::video_set_mode(1);
    EXPECT_EQ(exit_status_of([] { ui::fld_draw(0, 0, "ab", 0, 1, 0, 112); }), 255);
    EXPECT_EQ(host.console, "Fatal error in function fld_draw() -- only works for CGA, EGA, VGA and text mode\r\n");
}

} // namespace
