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

struct ProgramRun {
    int status;
    std::string out, err;
};

ProgramRun run_program(const test_support::TempDir& dir, const std::string& argument) {
    const std::string command = std::string("'") + NESTPLAN_BINARY + "' '" + argument + "' > '" +
                                (dir.path / "out").string() + "' 2> '" + (dir.path / "err").string() + "'";
    const int status = std::system(command.c_str());
    const auto out = dir.read("out"), err = dir.read("err");
    return {WEXITSTATUS(status), std::string(out.begin(), out.end()), std::string(err.begin(), err.end())};
}

TEST(ReportBatch, WritesThePrintedBytesOfASavedWorkbook) {
    test_support::TempDir dir("np-report");
    record_state_reset();
    workbook_reset();
    Workbook& w = record();
    w.status = status_complete;
    w.gross_income = 52000.0;
    w.after_tax_income = 38000.0;
    w.current_age = 45;
    w.social_security = 12000.0;
    const Workbook saved = w;
    test_support::Bytes file = test_support::bytes_of("CBOOK3");
    const auto* raw = reinterpret_cast<const uint8_t*>(&saved);
    file.insert(file.end(), raw, raw + sizeof saved);
    dir.write("PLAN.CLV", file);

    const std::string expected = printer_bytes(report_text());   // the same record in this process
    pc::fpu_disarm_traps();
    calculation_reset();
    const ProgramRun r = run_program(dir, "--report=" + (dir.path / "PLAN.CLV").string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, expected);
    EXPECT_NE(r.out.find("\n\r     Current Annual Gross Income:\t\t\t$     52,000.00\n\r"), std::string::npos);
    EXPECT_TRUE(r.out.ends_with("\f"));
    EXPECT_FALSE(std::filesystem::exists(dir.path / "nestplan-print.txt"));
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
    EXPECT_NE(run_program(dir, "--report=" + (dir.path / "NOTES.CLV").string()).err.find("not a workbook file"),
              std::string::npos);
}

} // namespace
