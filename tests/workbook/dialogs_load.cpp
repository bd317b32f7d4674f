// The load screen: no workbooks, a workbook picked and loaded, and files that are no
// whole workbook refused with the picker shown again and the record left as it was.
#include "dialogs_fixture.h"

#include "workbook/workbook_load.h"

#include <gtest/gtest.h>

namespace {

using namespace dialogs_test;

// Each test queues its keystrokes before calling workbook_load, which uses them up while the host
// keeps a screen for every key wait. The checks then read the return value, those screens and the
// shared record. SetUp puts a non-zero age in the reset record and only then takes the copy in
// kept, so a load that touches the record shows as a difference.
class LoadScreen : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        put_background();
        workbook::workbook_reset();
        workbook::record().current_age = 40;
        kept = record_string();
    }
    // Picker screens (the list box's first row in its colours) among the key waits.
    int pickers_shown() const {
        int n = 0;
        // The message box covers row 7, column 30 too, so its screens are ruled out before the
        // colour counts.
        for (const Screen& s : host.at_key) n += !message_shown(s) && attr_at(s, 7, 30) == 207;
        return n;
    }
    std::string kept;
};

TEST_F(LoadScreen, NoWorkbookFiles) {
    drive.write("NOTES.TXT", "x");
    type({space});
    EXPECT_EQ(workbook::workbook_load(50), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{"t2-no-workbooks"});
    EXPECT_FALSE(workbook::new_workbook_flag());
}

TEST_F(LoadScreen, APickedWorkbookIsLoaded) {
    Bytes file = test_support::bytes_of(workbook_file(0));
    // The record follows the six-byte signature, so its offset 66 is byte 72 of the file.
    file[6 + 66] = 61;   // current_age
    drive.write("PLAN.CLV", file);
    type({enter});
    EXPECT_EQ(workbook::workbook_load(13), 13);
    EXPECT_EQ(workbook::record().current_age, 61);
    EXPECT_STREQ(workbook::current_name(), "PLAN.CLV");
    EXPECT_TRUE(messages().empty());
    EXPECT_FALSE(workbook::workbook_file_open());
}

TEST_F(LoadScreen, FilesThatAreNoWholeWorkbookAreRefused) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"one byte short", workbook_file(5).substr(0, 670)},
        {"signature only", "CBOOK3"},
        {"another signature", "CBOOK2" + std::string(665, 'x')},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        drive.write("BAD.CLV", c.bytes);
        // Screens of the previous case would otherwise add to the messages and pickers counted
        // below.
        host.at_key.clear();
        // Enter picks the file, space dismisses the message, and Esc leaves the second picker,
        // hence the 27.
        type({enter, space, esc});
        EXPECT_EQ(workbook::workbook_load(13), 27);
        EXPECT_EQ(messages(), std::vector<std::string>{"t2-bad-workbook"});
        EXPECT_EQ(pickers_shown(), 2);
        EXPECT_EQ(record_string(), kept);   // nothing of the short read reached the record
        EXPECT_STREQ(workbook::current_name(), "");
    }
}

TEST_F(LoadScreen, AfterARefusalAnotherFileCanBeLoaded) {
    drive.write("BAD.CLV", "CBOOK3short");
    drive.write("GOOD.CLV", workbook_file(0));
    // Down moves from BAD.CLV, listed first, to GOOD.CLV.
    type({enter, space, down, enter});
    EXPECT_EQ(workbook::workbook_load(13), 13);
    EXPECT_STREQ(workbook::current_name(), "GOOD.CLV");
    // The loaded record is all zeros, so the age of 40 from SetUp must be gone.
    EXPECT_EQ(record_string(), std::string(workbook::record_size, '\0'));
}

TEST_F(LoadScreen, TheWorkbookDirectoryIsSearched) {
    // A decoy: if the root were searched, Enter would pick this file.
    drive.write("TOP.CLV", workbook_file(0));
    drive.write("DATA/INNER.CLV", workbook_file(0));
    workbook::workbook_set_dir("C:\\DATA");
    type({enter});
    EXPECT_EQ(workbook::workbook_load(13), 13);
    EXPECT_STREQ(workbook::current_name(), "INNER.CLV");
}

} // namespace
