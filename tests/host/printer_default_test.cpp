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
    const auto command = host::cups_print_command("/nonexistent:" + bin.path.string());
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(*command, "'" + (bin.path / "lp").string() + "' -s");
}

TEST(PrinterDefault, NoCupsOrNoDefaultDestinationMeansNone) {
    test_support::TempDir bin("np-cups");
    EXPECT_FALSE(host::cups_print_command(bin.path.string()));   // neither program
    script(bin, "lpstat", "echo 'no system default destination'");
    EXPECT_FALSE(host::cups_print_command(bin.path.string()));   // lpstat without lp
    script(bin, "lp", "cat > /dev/null");
    EXPECT_FALSE(host::cups_print_command(bin.path.string()));   // no default printer
    script(bin, "lpstat", "echo 'system default destination: office'; exit 1");
    EXPECT_FALSE(host::cups_print_command(bin.path.string()));   // the scheduler is not running
    EXPECT_FALSE(host::cups_print_command(""));
}

TEST(PrinterDefault, AHeadlessRunPrintsToTheTextFile) {
    const pc::PrinterConfig p = host::default_printer(true);
    EXPECT_EQ(p.kind, pc::PrinterConfig::Kind::text);
    EXPECT_EQ(p.target, "nestplan-print.txt");
}

} // namespace
