// The message box, the save dialog and the Escape dialog driven by keys: what each key
// does, what is saved where, and that the screen is put back afterwards.
#include "dialogs_fixture.h"

#include "pc/dos.h"
#include "workbook/escape_dialog.h"
#include "workbook/message_box.h"
#include "workbook/save_dialog.h"

#include <gtest/gtest.h>

namespace {

using namespace dialogs_test;
namespace fs = std::filesystem;

class Menus : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        workbook::workbook_reset();
        workbook::record().current_age = 52;
        before = screen_now();
    }
    void expect_screen_back() const {
        const Screen after = screen_now();
        for (int row = 0; row < 25; ++row) EXPECT_EQ(text_at(after, row, 0, 80), text_at(before, row, 0, 80)) << row;
    }
    // The item highlighted in the dialog box at the last key (rows 10..12), or -1.
    int highlighted() const {
        for (int i = 0; i < 3; ++i)
            if (attr_at(host.at_key.back(), 10 + i, 22) == 207) return i;
        return -1;
    }
    Screen before{};
};

TEST_F(Menus, AMessageWaitsForSpaceOrItsKey) {
    type({letter_x, space});
    EXPECT_EQ(workbook::message_box("t2-bad-path", 'q'), ' ');
    EXPECT_EQ(trimmed(text_at(host.at_key[0], 7, 21, 36)), "t2-bad-path");
    EXPECT_FALSE(host.speaker_events.empty());   // the refused x
    expect_screen_back();
    host.keys.push_back({'q', 0x10});
    EXPECT_EQ(workbook::message_box("t2-bad-path", 'q'), 'q');
}

TEST_F(Menus, SavingAsANewFileWhereTheUserChooses) {
    type({enter});   // item 0, save as a new file
    enter_entry("C:\\DATA\\plan");
    workbook::save_dialog();
    EXPECT_EQ(host_string("DATA/PLAN.CLV").size(), 671u);
    EXPECT_STREQ(workbook::current_name(), "PLAN.CLV");
    EXPECT_STREQ(workbook::workbook_dir(), "C:\\DATA\\");
    expect_screen_back();

    // Once more as a new file: refused, and the dialog stays for a replace.
    workbook::record().current_age = 53;
    host.at_key.clear();
    type({enter, enter, space, down, enter, enter});
    workbook::save_dialog();
    EXPECT_EQ(messages(), std::vector<std::string>{"t2-save-old"});
    const std::string file = host_string("DATA/PLAN.CLV");
    ASSERT_EQ(file.size(), 671u);
    EXPECT_EQ(file.substr(6), record_string());
    expect_screen_back();
}

TEST_F(Menus, SaveDialogKeys) {
    const struct {
        const char* name;
        std::vector<Keystroke> keys;
        int highlighted_last;
    } cases[] = {
        {"Esc leaves", {esc}, 0},
        {"cancel leaves", {up, enter}, 2},
        {"down twice is cancel", {down, down, enter}, 2},
        {"down wraps round", {down, down, down, esc}, 0},
        {"Esc in the file-name dialog stays", {enter, esc, esc}, 0},
        {"a refused key stays", {letter_x, esc}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.at_key.clear();
        for (const Keystroke& k : c.keys) host.keys.push_back(k);
        EXPECT_EQ(exit_status([] { workbook::save_dialog(); }), -1) << host.console;
        EXPECT_TRUE(host.keys.empty());
        EXPECT_EQ(highlighted(), c.highlighted_last);
        expect_screen_back();
    }
    EXPECT_FALSE(fs::exists(dir / "DATA" / "PLAN.CLV"));
}

TEST_F(Menus, EscapeDialogKeys) {
    const struct {
        const char* name;
        std::vector<Keystroke> keys;
        int result;
    } cases[] = {
        {"leave without saving", {down, enter}, 27},
        {"go back", {up, enter}, 0},
        {"Esc goes back", {esc}, 0},
        {"save first, but the save dialog is left: back, not out", {enter, esc}, 0},
        {"save first, and cancel there with its digit: back", {enter, Keystroke{'3', 0x04}}, 0},
        {"a refused key stays", {letter_x, down, down, enter}, 0},
        {"digit 2 leaves without saving", {Keystroke{'2', 0x03}}, 27},
        {"digit 3 goes back", {Keystroke{'3', 0x04}}, 0},
        {"a digit of no item is refused", {Keystroke{'4', 0x05}, esc}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Keystroke& k : c.keys) host.keys.push_back(k);
        EXPECT_EQ(workbook::escape_dialog(), c.result);
        EXPECT_TRUE(host.keys.empty());
        expect_screen_back();
    }
}

// A digit chooses its item as Enter would: 2 replaces, and the file takes the record.
TEST_F(Menus, ADigitChoosesItsItemInTheSaveDialog) {
    drive.write("DATA/PLAN.CLV", workbook_file(7));
    type({Keystroke{'2', 0x03}});
    enter_entry("C:\\DATA\\plan");
    EXPECT_EQ(workbook::save_dialog(), 0);
    EXPECT_EQ(host_string("DATA/PLAN.CLV").substr(6), record_string());
    expect_screen_back();
    type({Keystroke{'3', 0x04}});
    EXPECT_EQ(workbook::save_dialog(), 27);
    EXPECT_TRUE(host.keys.empty());
}

// Leaving after a save that failed would leave the answers unsaved: the dialog goes back.
TEST_F(Menus, ASaveThatFailsFromTheEscapeDialogGoesBack) {
    ASSERT_EQ(pc::dos::change_directory("\\DATA"), 0);
    workbook::set_current_name("PLAN.CLV");   // no such file to replace
    type({enter, down, enter, enter, space, esc});
    EXPECT_EQ(workbook::escape_dialog(), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{"t2-save-err4"});
    EXPECT_TRUE(host.keys.empty());
    expect_screen_back();
}

TEST_F(Menus, SavingFromTheEscapeDialog) {
    ASSERT_EQ(pc::dos::change_directory("\\DATA"), 0);   // where the first use starts
    workbook::set_current_name("PLAN.CLV");
    drive.write("DATA/PLAN.CLV", workbook_file(7));
    type({enter, down, enter, enter});   // save first: replace, the entry as it stands
    EXPECT_EQ(workbook::escape_dialog(), 27);
    EXPECT_EQ(host_string("DATA/PLAN.CLV").substr(6), record_string());
    expect_screen_back();
}

} // namespace
