// The directory and file-name dialog: where the entry starts, which entries it refuses
// with which message, and what an accepted entry makes of the workbook directory and
// the name.
#include "dialogs_fixture.h"

#include "pc/dos.h"
#include "ui/edit_field.h"
#include "workbook/path_dialog.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace dialogs_test;

// Reads the entry line back from the screens the host kept, one for each key the program waited
// for, so `at` picks the moment: 0 is the first key wait. Only trailing blanks are dropped, so
// leading spaces in an entry still count in a comparison.
class PathDialog : public DialogTest {
protected:
    // The entry line: row 15 from column 7, 65 cells.
    std::string entry_shown(std::size_t at = 0) const { return trimmed(text_at(host.at_key.at(at), 15, 7, 65)); }
};

// SetUp has just reset the dialog's state, which makes this call the first use. The workbook
// directory is set from the current directory, with a closing backslash added, even though Esc
// (27) leaves the dialog. A null name asks for a directory alone.
TEST_F(PathDialog, TheFirstUseStartsFromTheCurrentDirectory) {
    ASSERT_EQ(pc::dos::change_directory("C:\\DATA"), 0);
    host.keys.push_back(esc);
    EXPECT_EQ(workbook::path_dialog("t2-select-dir", "t2-dir-ui", nullptr), 27);
    EXPECT_STREQ(workbook::workbook_dir(), "C:\\DATA\\");
    EXPECT_EQ(entry_shown(), "C:\\DATA\\");
    EXPECT_EQ(trimmed(text_at(host.at_key[0], 11, 7, 60)), "t2-select-dir");
    EXPECT_EQ(trimmed(text_at(host.at_key[0], 24, 0, 80)).find("t2-dir-ui") != std::string::npos, true);
}

// The file-name dialog starts with the workbook directory and the current name; a
// directory kept as typed is still a directory.
TEST_F(PathDialog, TheFileEntryJoinsDirectoryAndName) {
    const struct {
        const char* dir;
        const char* name;
        const char* entry;
    } cases[] = {
        {"C:\\DATA\\", "PLAN.CLV", "C:\\DATA\\PLAN.CLV"},
        {"C:\\DATA", "PLAN.CLV", "C:\\DATA\\PLAN.CLV"},
        {"C:\\DATA\\", "PLAN", "C:\\DATA\\PLAN.CLV"},
        {"C:\\DATA\\", "", "C:\\DATA\\"},
        {"C:", "PLAN.CLV", "C:PLAN.CLV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dir + std::string(" + ") + c.name);
        // Each case begins with a first use again, and the cleared screens make index 1 the second
        // dialog's entry.
        workbook::path_dialog_reset();
        host.at_key.clear();
        host.keys.push_back(esc);   // the first use looks for the starting directory
        host.keys.push_back(esc);
        char name[workbook::max_name + 1] = {};
        std::strcpy(name, c.name);
        workbook::path_dialog("t2-save-name", "t2-dir-ui", name);
        // This has to follow the first call, which would otherwise put the current directory in
        // place of the case's own.
        workbook::workbook_set_dir(c.dir);
        workbook::path_dialog("t2-save-name", "t2-dir-ui", name);
        EXPECT_EQ(entry_shown(1), c.entry);
        EXPECT_STREQ(name, c.name);   // Esc changes nothing
    }
}

TEST_F(PathDialog, FileNameEntries) {
    // An accepted entry is split into a directory, kept in the case it was typed, and an
    // upper-case name cut to 8 characters plus .CLV: MY-PLAN_1 has 9, so it becomes MY-PLAN_.CLV.
    // With no directory typed the result is \, and C: alone becomes C:\.
    const struct {
        const char* typed;
        const char* message;   // nullptr: accepted
        const char* dir;
        const char* name;
    } cases[] = {
        {"C:\\DATA\\PLAN.TXT", "t2-bad-name", nullptr, nullptr},
        {"C:\\DATA\\PLAN.", "t2-bad-name", nullptr, nullptr},
        {"C:\\DATA\\", "t2-need-file", nullptr, nullptr},
        // Names DOS refuses, or takes for a device, before any DOS call is made.
        {"A+B", "t2-bad-file-name", nullptr, nullptr},
        {"A;B", "t2-bad-file-name", nullptr, nullptr},
        {"PL AN", "t2-bad-file-name", nullptr, nullptr},
        {"A\"B", "t2-bad-file-name", nullptr, nullptr},
        {"A[B]", "t2-bad-file-name", nullptr, nullptr},
        {"PL.AN.CLV", "t2-bad-file-name", nullptr, nullptr},
        {"  PLAN", "t2-bad-file-name", nullptr, nullptr},
        {"C:\\DATA\\con", "t2-bad-file-name", nullptr, nullptr},
        {"NUL.CLV", "t2-bad-file-name", nullptr, nullptr},
        {"Lpt3", "t2-bad-file-name", nullptr, nullptr},
        {"COM4.clv", "t2-bad-file-name", nullptr, nullptr},
        {"AUX", "t2-bad-file-name", nullptr, nullptr},
        {"prn", "t2-bad-file-name", nullptr, nullptr},
        {"CONSOLE", nullptr, "\\", "CONSOLE.CLV"},
        {"COM5", nullptr, "\\", "COM5.CLV"},
        {"MY-PLAN_1", nullptr, "\\", "MY-PLAN_.CLV"},
        {"RETIREMENT+1", "t2-bad-file-name", nullptr, nullptr},   // past the 8 kept, still typed
        {"{PLAN}~$", nullptr, "\\", "{PLAN}~$.CLV"},
        {"C:\\DATA\\*.CLV", "t2-bad-path", nullptr, nullptr},
        {"C:\\DATA\\PL?N", "t2-bad-path", nullptr, nullptr},
        {"C:\\NODIR\\PLAN", "t2-bad-path", nullptr, nullptr},
        {"Q:\\PLAN", "t2-bad-path", nullptr, nullptr},
        {"plan", nullptr, "\\", "PLAN.CLV"},
        {"plan.clv", nullptr, "\\", "PLAN.CLV"},
        {"c:\\data\\plan.Clv", nullptr, "c:\\data\\", "PLAN.CLV"},
        {"C:\\DATA\\RETIREMENTPLAN", nullptr, "C:\\DATA\\", "RETIREME.CLV"},
        {"C:PLAN", nullptr, "C:\\", "PLAN.CLV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        workbook::workbook_set_dir("C:\\");
        host.at_key.clear();
        enter_entry(c.typed);
        // A refusal takes two more keys, Space for the message and Esc to leave the dialog. They
        // are queued only then, as an accepted entry would leave them over for the next case.
        if (c.message) {
            host.keys.push_back(space);
            host.keys.push_back(esc);
        }
        char name[workbook::max_name + 1] = "OLD.CLV";
        const int key = workbook::path_dialog("t2-save-name", "t2-dir-ui", name);
        // After a refusal and Esc, both directory and name must be as they were before the call.
        // The last screen kept is the one at Esc, when the message has gone and the entry can be
        // read again.
        if (c.message) {
            EXPECT_EQ(key, 27);
            EXPECT_EQ(messages(), std::vector<std::string>{c.message});
            EXPECT_STREQ(workbook::workbook_dir(), "C:\\");
            EXPECT_STREQ(name, "OLD.CLV");
            // The entry stays as typed for the user to mend.
            EXPECT_EQ(entry_shown(host.at_key.size() - 1), c.typed);
        } else {
            EXPECT_EQ(key, 13);
            EXPECT_TRUE(messages().empty());
            EXPECT_STREQ(workbook::workbook_dir(), c.dir);
            EXPECT_STREQ(name, c.name);
        }
    }
}

TEST_F(PathDialog, DirectoryEntries) {
    const struct {
        const char* typed;
        const char* message;
        const char* dir;
    } cases[] = {
        {"C:\\DATA", nullptr, "C:\\DATA"},   // kept as typed
        {"c:\\data\\", nullptr, "c:\\data\\"},
        {"", nullptr, ""},
        {"C:\\NODIR", "t2-bad-path", nullptr},
        {"C:\\DA*", "t2-bad-path", nullptr},
        {"Q:\\", "t2-bad-path", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        workbook::workbook_set_dir("C:\\");
        host.at_key.clear();
        enter_entry(c.typed);
        if (c.message) {
            host.keys.push_back(space);
            host.keys.push_back(esc);
        }
        const int key = workbook::path_dialog("t2-select-dir", "t2-dir-ui", nullptr);
        EXPECT_EQ(key, c.message ? 27 : 13);
        EXPECT_EQ(messages(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_STREQ(workbook::workbook_dir(), c.dir ? c.dir : "C:\\");
    }
}

// The dialog puts back what was under it, and the workbook's key filter is not asked
// while it runs.
TEST_F(PathDialog, TheScreenAndTheKeyFilterComeBack) {
    // Static, so that the hook's lambda can count without capturing anything. The hook passes on a
    // real key, so a dialog that did ask it would still get its Esc, and the count would show it.
    static int filtered = 0;
    ui::set_fld_key_hook([] {
        ++filtered;
        return ui::key_read();
    });
    const Screen before = screen_now();
    host.keys.push_back(esc);
    workbook::path_dialog("t2-select-dir", "t2-dir-ui", nullptr);
    EXPECT_EQ(filtered, 0);
    EXPECT_NE(ui::get_fld_key_hook(), nullptr);
    const Screen after = screen_now();
    // Compares the characters of rows 0 to 22, not their colours; the last two rows are left out.
    for (int row = 0; row < 23; ++row) EXPECT_EQ(text_at(after, row, 0, 80), text_at(before, row, 0, 80)) << row;
    ui::set_fld_key_hook(nullptr);
}

} // namespace
