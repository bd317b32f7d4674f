// Saving a workbook: a new file, a replaced file, and every failure with its message;
// a replacement that cannot be written whole leaves the old file as it was.
#include "dialogs_fixture.h"

#include "pc/dos.h"
#include "workbook/workbook_save.h"

#include <gtest/gtest.h>

namespace {

using namespace dialogs_test;
namespace fs = std::filesystem;

class WorkbookSave : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        workbook::workbook_reset();
        workbook::record().current_age = 45;
        workbook::record().gross_income = 61250.0;
        workbook::workbook_set_dir("C:\\DATA\\");
    }
    void press_space_for_each(int count) {
        for (int i = 0; i < count; ++i) host.keys.push_back(space);
    }
};

TEST_F(WorkbookSave, ANewFileIsTheSignatureAndTheRecord) {
    EXPECT_EQ(workbook::workbook_save("PLAN.CLV", 1), 0);
    const std::string file = host_string("DATA/PLAN.CLV");
    ASSERT_EQ(file.size(), 671u);
    EXPECT_EQ(file.substr(0, 6), "CBOOK3");
    EXPECT_EQ(file.substr(6), record_string());
    EXPECT_TRUE(messages().empty());
    EXPECT_FALSE(workbook::workbook_file_open());
}

// What stands on the disk, how it is saved, and what the user is told; the file is left
// byte for byte as it was.
TEST_F(WorkbookSave, RefusalsLeaveTheFileAsItWas) {
    const struct {
        const char* name;
        std::string before;   // empty: no such file
        int as_new;
        int result;
        const char* message;
    } cases[] = {
        {"existing file saved as new", workbook_file(1), 1, 1, "t2-save-old"},
        {"missing file replaced", "", 0, 3, "t2-save-err4"},
        {"foreign file replaced", "XBOOK3" + std::string(665, 'x'), 0, 1, "t2-save-hdr"},
        {"file shorter than the signature replaced", "CBO", 0, 2, "t2-save-err2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dir / "DATA" / "PLAN.CLV");
        if (!c.before.empty()) drive.write("DATA/PLAN.CLV", c.before);
        host.at_key.clear();
        press_space_for_each(1);
        EXPECT_EQ(workbook::workbook_save("PLAN.CLV", c.as_new), c.result);
        EXPECT_EQ(messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(fs::exists(dir / "DATA" / "PLAN.CLV"), !c.before.empty());
        if (!c.before.empty()) {
            EXPECT_EQ(host_string("DATA/PLAN.CLV"), c.before);
        }
        EXPECT_FALSE(fs::exists(dir / "DATA" / "PLAN.$$$"));
        EXPECT_FALSE(workbook::workbook_file_open());
    }
}

TEST_F(WorkbookSave, ReplacingKeepsWhatTheOldFileHeldBeyondTheRecord) {
    drive.write("DATA/PLAN.CLV", workbook_file(1, 300));
    EXPECT_EQ(workbook::workbook_save("PLAN.CLV", 0), 0);
    EXPECT_EQ(host_string("DATA/PLAN.CLV"), "CBOOK3" + record_string() + std::string(300, 'T'));
    EXPECT_FALSE(fs::exists(dir / "DATA" / "PLAN.$$$"));
    EXPECT_TRUE(messages().empty());
}

TEST_F(WorkbookSave, ReplacingAShortWorkbookGivesAWholeOne) {
    drive.write("DATA/PLAN.CLV", "CBOOK3" + std::string(100, 'x'));
    EXPECT_EQ(workbook::workbook_save("PLAN.CLV", 0), 0);
    EXPECT_EQ(host_string("DATA/PLAN.CLV"), "CBOOK3" + record_string());
}

// With the disk protected against writing (and no critical-error box yet, DOS fails the
// call), neither kind of save changes the disk, and the user is told.
TEST_F(WorkbookSave, AWriteProtectedDiskKeepsTheOldFile) {
    const std::string old = workbook_file(1, 10);
    drive.write("DATA/PLAN.CLV", old);
    pc::dos::set_write_protect('C', true);
    press_space_for_each(2);
    EXPECT_EQ(workbook::workbook_save("PLAN.CLV", 0), 1);
    EXPECT_EQ(workbook::workbook_save("NEW.CLV", 1), 2);
    EXPECT_EQ(messages(), (std::vector<std::string>{"t2-save-err3", "t2-save-err1"}));
    EXPECT_EQ(host_string("DATA/PLAN.CLV"), old);
    EXPECT_FALSE(fs::exists(dir / "DATA" / "PLAN.$$$"));
    EXPECT_FALSE(fs::exists(dir / "DATA" / "NEW.CLV"));
}

// A temporary file left by an earlier attempt is written over, not kept.
TEST_F(WorkbookSave, AnOldTemporaryFileIsReplaced) {
    drive.write("DATA/PLAN.CLV", workbook_file(1));
    drive.write("DATA/PLAN.$$$", std::string(2000, 'z'));
    EXPECT_EQ(workbook::workbook_save("PLAN.CLV", 0), 0);
    EXPECT_EQ(host_string("DATA/PLAN.CLV"), "CBOOK3" + record_string());
    EXPECT_FALSE(fs::exists(dir / "DATA" / "PLAN.$$$"));
}

} // namespace
