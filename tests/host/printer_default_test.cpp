// The printer a run uses without --printer: CUPS's lp when lpstat names a default
// printer, else the text file.
#include "host/printer_default.h"
#include "support/temp_drive.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

void script(const test_support::TempDir& dir, const std::string& name, const std::string& body) {
    dir.write(name, "#!/bin/sh\n" + body + "\n");
    fs::permissions(dir.path / name, fs::perms::owner_all);
}

TEST(PrinterDefault, CupsWithADefaultDestinationPrintsThroughLp) {
    test_support::TempDir bin("np-cups");
    script(bin, "lp", "cat > /dev/null");
    script(bin, "lpstat", "echo 'system default destination: office'");
    const auto cups = host::cups_printer("/nonexistent:" + bin.path.string());
    ASSERT_TRUE(cups.has_value());
    EXPECT_EQ(cups->kind, pc::PrinterConfig::Kind::pipe);
    EXPECT_EQ(cups->target, "'" + (bin.path / "lp").string() + "' -s");
    EXPECT_EQ(cups->label, "printer office");   // what the user is told a print-out went to
}

TEST(PrinterDefault, NoCupsOrNoDefaultDestinationMeansNone) {
    test_support::TempDir bin("np-cups");
    EXPECT_FALSE(host::cups_printer(bin.path.string()));   // neither program
    script(bin, "lpstat", "echo 'no system default destination'");
    EXPECT_FALSE(host::cups_printer(bin.path.string()));   // lpstat without lp
    script(bin, "lp", "cat > /dev/null");
    EXPECT_FALSE(host::cups_printer(bin.path.string()));   // no default printer
    script(bin, "lpstat", "echo 'system default destination: office'; exit 1");
    EXPECT_FALSE(host::cups_printer(bin.path.string()));   // the scheduler is not running
    EXPECT_FALSE(host::cups_printer(""));
}

TEST(PrinterDefault, AHeadlessRunPrintsToTheTextFile) {
    const pc::PrinterConfig p = host::default_printer(true);
    EXPECT_EQ(p.kind, pc::PrinterConfig::Kind::text);
    EXPECT_EQ(p.target, "nestplan-print.txt");
}

} // namespace
