// The workbook file layer over the machine's DOS drives: paths, the signature, creating,
// opening, replacing, searching and the directory check.
#include "pc/dos.h"
#include "support/fake_host.h"
#include "workbook/record.h"
#include "workbook/workbook_file.h"

#include <gtest/gtest.h>

#include <limits>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace workbook;

// Mounts a new host directory as drive C of a fresh machine for each test. Files can then be
// placed and inspected from the host side while the workbook calls go through the DOS layer.
class WorkbookFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        // Two random numbers in the name keep test processes running at the same time out of each
        // other's directories.
        root = fs::temp_directory_path() / ("wbfile-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(root / "DATA");
        pc::Config config;
        config.drives.push_back(pc::DriveMount{'C', root.string(), false});
        config.current_drive = 'C';
        // The directory has to exist by now, as the new machine mounts it. The workbook layer and
        // the record are reset too, so no open file or answers come over from an earlier test.
        test_support::fresh_machine(host, config);
        workbook_file_reset();
        record_state_reset();
    }
    void TearDown() override {
        // Closes first, for a test that stopped at a failed ASSERT with its file open; only then
        // is the directory removed.
        workbook_close();
        std::error_code ec;
        // With the error code argument a failed removal is ignored instead of throwing out of the
        // teardown.
        fs::remove_all(root, ec);
    }

    // Returns an empty string for a missing file as well as for an empty one.
    std::string host_bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The stream closes at the end of this function, so the bytes are in the file before the DOS
    // layer looks for it.
    void put_host_file(const fs::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary);
        out << bytes;
    }
    // A record's worth of one repeated byte: different fill values tell an old body from a new
    // one.
    std::string record_bytes(unsigned char fill) { return std::string(record_size, static_cast<char>(fill)); }

    test_support::FakeHost host;
    fs::path root;
};

TEST_F(WorkbookFile, PathJoinsDirectoryNameAndExtension) {
    const struct {
        const char* dir;
        const char* name;
        const char* ext;
        const char* path;
    } cases[] = {
        {"C:", "PLAN", "CLV", "C:PLAN.CLV"},
        {"C:\\DATA", "PLAN", "CLV", "C:\\DATA\\PLAN.CLV"},
        {"C:\\DATA\\", "PLAN", "CLV", "C:\\DATA\\PLAN.CLV"},
        {"", "PLAN", "CLV", "PLAN.CLV"},
        {"C:\\", "*", "CLV", "C:\\*.CLV"},
        {"C:\\DATA\\", "PLAN.CLV", "", "C:\\DATA\\PLAN.CLV"},
        {"DATA", "PLAN.CLV", "", "DATA\\PLAN.CLV"},
    };
    // A backslash is put in only if the directory is not empty and ends in neither a colon nor a
    // backslash: "C:" gives "C:PLAN.CLV", "C:\DATA" gives "C:\DATA\PLAN.CLV". The dot is left out
    // when the extension is empty, so a name that already has one passes unchanged.
    for (const auto& c : cases) {
        workbook_set_dir(c.dir);
        EXPECT_EQ(workbook_path(c.name, c.ext), c.path) << c.dir;
    }
}

TEST_F(WorkbookFile, DirectoryIsKeptToItsLimit) {
    workbook_set_dir(std::string(200, 'A'));
    EXPECT_EQ(std::string(workbook_dir()).size(), max_dir);
    // A shorter name after the cut one shows that nothing of the longer one is left behind it.
    workbook_set_dir("C:\\DATA");
    EXPECT_STREQ(workbook_dir(), "C:\\DATA");
}

TEST_F(WorkbookFile, NewWorkbookIsSignatureAndRecord) {
    workbook_set_dir("C:\\DATA\\");
    // Creating writes the signature and leaves the file open behind it, so the record can be
    // written next without a seek.
    ASSERT_EQ(workbook_create("PLAN.CLV", workbook_signature), 0);
    const std::string body = record_bytes(0xA7);
    ASSERT_EQ(workbook_write(body.data(), body.size()), 0);
    workbook_close();
    EXPECT_FALSE(workbook_file_open());

    const std::string bytes = host_bytes(root / "DATA" / "PLAN.CLV");
    // 6 bytes of signature and 665 of record.
    ASSERT_EQ(bytes.size(), 671u);
    EXPECT_EQ(bytes.substr(0, 6), "CBOOK3");
    EXPECT_EQ(bytes.substr(6), body);
}

TEST_F(WorkbookFile, CreateOnAnExistingNameLeavesTheFile) {
    put_host_file(root / "DATA" / "PLAN.CLV", "old contents");
    workbook_set_dir("C:\\DATA");
    // 1 means that the name is taken; the other failures to create, in the next test, give 2. A
    // caller can tell the two apart and ask before replacing.
    EXPECT_EQ(workbook_create("PLAN.CLV", workbook_signature), 1);
    EXPECT_FALSE(workbook_file_open());
    EXPECT_EQ(host_bytes(root / "DATA" / "PLAN.CLV"), "old contents");
}

TEST_F(WorkbookFile, CreateFailures) {
    workbook_set_dir("C:\\NOWHERE");
    EXPECT_EQ(workbook_create("PLAN.CLV", workbook_signature), 2);
    workbook_set_dir("C:\\DATA");
    pc::dos::set_write_protect('C', true);
    EXPECT_EQ(workbook_create("PLAN.CLV", workbook_signature), 2);
    workbook_close();
    pc::dos::set_write_protect('C', false);
    // Either no file or an empty one is accepted after the refusal; only a file with contents
    // fails.
    EXPECT_FALSE(fs::exists(root / "DATA" / "PLAN.CLV") && fs::file_size(root / "DATA" / "PLAN.CLV") > 0);
}

TEST_F(WorkbookFile, OpenChecksTheSignature) {
    put_host_file(root / "DATA" / "GOOD.CLV", "CBOOK3" + record_bytes(1));
    put_host_file(root / "DATA" / "OTHER.CLV", "CBOOK2" + record_bytes(1));
    put_host_file(root / "DATA" / "SHORT.CLV", "CBO");
    put_host_file(root / "DATA" / "EMPTY.CLV", "");
    workbook_set_dir("C:\\DATA\\");
    const struct {
        const char* name;
        int result;
        bool stays_open;
    } cases[] = {
        {"GOOD.CLV", 0, true},   {"OTHER.CLV", 1, true}, {"SHORT.CLV", 2, true},
        {"EMPTY.CLV", 2, true},  {"MISSING.CLV", 3, false},
    };
    // 0 is a matching signature, 1 a different one, 2 a file too short to hold one, and 3 a file
    // that cannot be opened. After 1 and 2 the file is still open, so the caller has to close it
    // even though the open was refused.
    for (const auto& c : cases) {
        EXPECT_EQ(workbook_open(c.name, workbook_signature), c.result) << c.name;
        EXPECT_EQ(workbook_file_open(), c.stays_open) << c.name;
        workbook_close();
    }
    workbook_set_dir("C:\\NOWHERE\\");
    EXPECT_EQ(workbook_open("GOOD.CLV", workbook_signature), 3);
}

TEST_F(WorkbookFile, LoadReadsTheWholeRecordWhateverItsStatus) {
    // Neither value stops the load: workbook_read() copies the bytes and leaves judging the status
    // to its caller.
    for (int16_t status : {1, -2}) {
        Workbook w{};
        w.status = status;
        w.retirement_age = 62;
        w.total_capital_needed = 123456.78;
        std::string body(reinterpret_cast<const char*>(&w), sizeof w);
        // The read asks for record_size bytes after the signature, so it never reaches the tail.
        put_host_file(root / "PLAN.CLV", "CBOOK3" + body + "ignored tail");
        workbook_set_dir("C:");
        ASSERT_EQ(workbook_open("PLAN.CLV", workbook_signature), 0);
        ASSERT_EQ(workbook_read(&record(), record_size), 0);
        workbook_close();
        EXPECT_EQ(+record().status, status);
        EXPECT_EQ(+record().retirement_age, 62);
        EXPECT_EQ(+record().total_capital_needed, 123456.78);
    }
}

TEST_F(WorkbookFile, ShortRecordIsAFailedRead) {
    // 600 of the 665 bytes: the signature passes, so the open succeeds and only the read can
    // notice the missing end.
    put_host_file(root / "PLAN.CLV", "CBOOK3" + record_bytes(9).substr(0, 600));
    // With an empty directory the bare name is looked up in the current directory of drive C,
    // which is its root on a fresh machine.
    workbook_set_dir("");
    ASSERT_EQ(workbook_open("PLAN.CLV", workbook_signature), 0);
    std::string buffer(record_size, '\0');
    EXPECT_EQ(workbook_read(buffer.data(), buffer.size()), 1);
    workbook_close();
}

// A record holding NaN or infinity is a damaged file, refused like a short one; a
// denormal reads as zero.
TEST_F(WorkbookFile, ARecordWithNumbersThatAreNotFiniteIsRefused) {
    // Each `damage` changes one field of an otherwise zeroed record, and the fields chosen cover a
    // double, a float and an element of an array.
    const struct {
        const char* name;
        void (*damage)(Workbook&);
        int result;
    } cases[] = {
        {"NaN", [](Workbook& w) { w.gross_income = std::numeric_limits<double>::quiet_NaN(); }, 1},
        {"infinite rate", [](Workbook& w) { w.inflation_rate = std::numeric_limits<float>::infinity(); }, 1},
        {"infinite item", [](Workbook& w) { w.retirement_expenses[10] = -std::numeric_limits<double>::infinity(); }, 1},
        {"denormals", [](Workbook& w) {
             w.current_expenses[0] = 4.9e-324;
             w.inflation_rate = 1e-45f;
         }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Workbook w{};
        w.retirement_age = 62;
        c.damage(w);
        put_host_file(root / "PLAN.CLV", "CBOOK3" + std::string(reinterpret_cast<const char*>(&w), sizeof w));
        workbook_set_dir("C:");
        // A marker that differs from the 62 in the file. If it is still 70 after a refusal, the
        // numbers were checked before anything reached the record.
        record().retirement_age = 70;
        ASSERT_EQ(workbook_open("PLAN.CLV", workbook_signature), 0);
        EXPECT_EQ(workbook_read_record(record()), c.result);
        workbook_close();
        EXPECT_EQ(+record().retirement_age, c.result == 0 ? 62 : 70);   // untouched when refused
        if (c.result == 0) {
            // The file held the smallest positive double and float, so exactly zero here means
            // they were flushed, not merely rounded for display.
            EXPECT_EQ(+record().current_expenses[0], 0.0);
            EXPECT_EQ(+record().inflation_rate, 0.0f);
        }
    }
}

// Saving over a workbook rewrites the signature's successor bytes in place: a longer
// file keeps its tail.
TEST_F(WorkbookFile, ReplacingALongerFileKeepsItsTail) {
    const std::string tail(100, 'T');
    put_host_file(root / "DATA" / "PLAN.CLV", "CBOOK3" + record_bytes(1) + tail);
    workbook_set_dir("C:\\DATA\\");
    ASSERT_EQ(workbook_open("PLAN.CLV", workbook_signature), 0);
    const std::string body = record_bytes(2);
    // Opening has read the six signature bytes, so this write starts at byte 6 and covers the old
    // record exactly. The file keeps its length, 6 + 665 + 100 = 771 bytes, because nothing
    // truncates it.
    ASSERT_EQ(workbook_write(body.data(), body.size()), 0);
    workbook_close();
    EXPECT_EQ(host_bytes(root / "DATA" / "PLAN.CLV"), "CBOOK3" + body + tail);
}

TEST_F(WorkbookFile, TransfersWithoutAnOpenFileFail) {
    char buffer[8] = {};
    EXPECT_EQ(workbook_read(buffer, sizeof buffer), 1);
    EXPECT_EQ(workbook_write(buffer, sizeof buffer), 1);
    workbook_close();   // harmless when closed
}

TEST_F(WorkbookFile, FindLooksForWorkbooks) {
    workbook_set_dir("C:\\DATA\\");
    // -1 means that the search worked and matched nothing, 0 that a name matched, and 1 that the
    // search could not be made, as with a missing directory or a drive that is not mounted.
    EXPECT_EQ(workbook_find("*", "CLV"), -1);
    put_host_file(root / "DATA" / "NOTES.TXT", "x");
    EXPECT_EQ(workbook_find("*", "CLV"), -1);
    // A single byte is enough: the search goes by name and extension and does not look at the
    // signature.
    put_host_file(root / "DATA" / "PLAN.CLV", "x");
    EXPECT_EQ(workbook_find("*", "CLV"), 0);
    EXPECT_EQ(workbook_find("PLAN", "CLV"), 0);
    workbook_set_dir("C:\\NOWHERE");
    EXPECT_EQ(workbook_find("*", "CLV"), 1);
    workbook_set_dir("Q:\\");
    EXPECT_EQ(workbook_find("*", "CLV"), 1);
    workbook_set_dir("C:\\DATA\\");
    EXPECT_EQ(workbook_find(std::string(150, 'X'), "CLV"), 1);   // beyond the search buffer
}

TEST_F(WorkbookFile, DirectoryCheck) {
    fs::create_directories(root / "DATA" / "OLD");
    put_host_file(root / "DATA" / "PLAN.CLV", "x");
    // The relative cases "OLD" and ".." are resolved from here.
    ASSERT_EQ(pc::dos::change_directory("C:\\DATA"), 0);
    const struct {
        const char* path;
        bool accepted;
    } cases[] = {
        {"", true},          {"C:", true},           {"C:\\", true},
        {"\\", true},        {"C:\\DATA", true},     {"c:\\data\\", true},
        {"C:\\DATA\\OLD", true}, {"OLD", true},      {"..", true},
        {"C:\\NOWHERE", false}, {"C:\\DATA\\PLAN.CLV", false}, {"C:\\NO\\WHERE\\", false},
    };
    // The order matters: if a check stayed in the directory it tried, "OLD" after "C:\DATA\OLD"
    // would be looked for inside OLD and refused.
    for (const auto& c : cases) EXPECT_EQ(dir_check(c.path) == 0, c.accepted) << c.path;
    EXPECT_EQ(dir_check("Q:\\DATA"), -1);
    // A bare drive is accepted for C but not here, so the drive itself is checked even when no
    // directory is named.
    EXPECT_EQ(dir_check("Q:"), -1);

    std::string cwd;
    // Drive 0 is the current drive, and the answer comes without drive letter or leading
    // backslash.
    ASSERT_EQ(pc::dos::current_directory(0, cwd), 0);
    EXPECT_EQ(cwd, "DATA");   // the check always changes back
}

} // namespace
