// The report from the command line: --report=PATH writes the printer's bytes of a saved
// workbook's report to standard output.
#include "pc/fpu.h"
#include "support/temp_drive.h"
#include "workbook/calculation.h"
#include "workbook/printer.h"
#include "workbook/record.h"
#include "workbook/report.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace {

using namespace workbook;

// Holds the exit code already taken out of the wait status, and the two output streams whole, as
// bytes.
struct ProgramRun {
    int status;
    std::string out, err;
};

// Runs the built program through the shell and waits for it. The single quotes keep a path with
// blanks in one piece, so neither the argument nor the directory may contain a single quote
// itself. Each run overwrites "out" and "err" in the same directory, which is why both are read
// back before returning.
ProgramRun run_program(const test_support::TempDir& dir, const std::string& argument) {
    const std::string command = std::string("'") + NESTPLAN_BINARY + "' '" + argument + "' > '" +
                                (dir.path / "out").string() + "' 2> '" + (dir.path / "err").string() + "'";
    // The result is a wait status, not the exit code: on Linux an exit with 1 arrives here as 256,
    // and WEXITSTATUS turns it back into 1.
    const int status = std::system(command.c_str());
    const auto out = dir.read("out"), err = dir.read("err");
    return {WEXITSTATUS(status), std::string(out.begin(), out.end()), std::string(err.begin(), err.end())};
}

// A saved workbook of a few answers, and the report bytes it prints in this process.
std::string write_sample(const test_support::TempDir& dir, const char* name) {
    record_state_reset();
    workbook_reset();
    Workbook& w = record();
    w.status = status_complete;
    w.gross_income = 52000.0;
    w.after_tax_income = 38000.0;
    w.current_age = 45;
    w.social_security = 12000.0;
    // The copy has to be taken before report_text(), which calculates and stores its results and a
    // new status in the record. The file therefore holds a complete but uncalculated workbook, and
    // the program must do the calculation itself.
    const Workbook saved = w;
    test_support::Bytes file = test_support::bytes_of("CBOOK3");
    const auto* raw = reinterpret_cast<const uint8_t*>(&saved);
    file.insert(file.end(), raw, raw + sizeof saved);
    dir.write(name, file);
    const std::string expected = printer_bytes(report_text());   // the same record in this process
    // report_text() calculated in this process, so the floating point traps and the calculation's
    // state are put back before the test goes on.
    pc::fpu_disarm_traps();
    calculation_reset();
    return expected;
}

TEST(ReportBatch, WritesThePrintedBytesOfASavedWorkbook) {
    test_support::TempDir dir("np-report");
    const std::string expected = write_sample(dir, "PLAN.CLV");
    const ProgramRun r = run_program(dir, "--report=" + (dir.path / "PLAN.CLV").string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, expected);
    // Checks the layout apart from the shared printing code: 52000.0 fills a 15-character field,
    // with the "$" at its left edge.
    EXPECT_NE(r.out.find("\n\r     Current Annual Gross Income:\t\t\t$     52,000.00\n\r"), std::string::npos);
    EXPECT_TRUE(r.out.ends_with("\f"));
    EXPECT_FALSE(std::filesystem::exists(dir.path / "nestplan-print.txt"));
}

// A batch run only reads: a workbook the user may not write (read-only, another user's)
// is reported like any other, and stays as it was.
TEST(ReportBatch, AReadOnlyWorkbookIsRead) {
    test_support::TempDir dir("np-report");
    const std::string expected = write_sample(dir, "KEPT.CLV");
    const auto file = dir.path / "KEPT.CLV";
    // Replaces the whole permission set, so the owner's write bit goes too.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    const ProgramRun r = run_program(dir, "--report=" + file.string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, expected);
    const ProgramRun calc = run_program(dir, "--calc=" + file.string());
    EXPECT_EQ(calc.status, 0) << calc.err;
    EXPECT_NE(calc.out.find("\"lump_sum\""), std::string::npos);
}

TEST(ReportBatch, RefusesWhatIsNoWorkbook) {
    test_support::TempDir dir("np-report");
    dir.write("NOTES.CLV", "Dear reader, this is no workbook at all, only some words.");
    for (const char* name : {"NOTES.CLV", "MISSING.CLV"}) {
        const std::string path = (dir.path / name).string();
        const ProgramRun r = run_program(dir, "--report=" + path);
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_EQ(r.out, "") << name;
        EXPECT_NE(r.err.find("--report: " + path + ": "), std::string::npos) << r.err;
    }
    // Each refusal says what the path is.
    const std::pair<std::string, const char*> said[] = {
        {(dir.path / "NOTES.CLV").string(), "not a workbook file"},
        {(dir.path / "MISSING.CLV").string(), "no such file"},
        {dir.path.string(), "a directory, not a workbook file"},
        {"/dev/null", "not a regular file"},
    };
    // The last two paths exist, so finding something at the path is not enough to accept it.
    for (const auto& [path, words] : said) {
        const ProgramRun r = run_program(dir, "--report=" + path);
        EXPECT_EQ(r.status, 1) << path;
        EXPECT_NE(r.err.find(words), std::string::npos) << r.err;
    }
}

} // namespace
