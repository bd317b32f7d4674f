#include "dos_fixture.h"

#include "pc/printer.h"

#include <chrono>
#include <thread>

namespace dos = pc::dos;
using namespace dos_test;

namespace {

class PrinterOutput : public DosTest {
protected:
    void print(uint16_t handle, const std::string& text) {
        uint16_t done = 0;
        ASSERT_EQ(dos::write(handle, text.data(), static_cast<uint16_t>(text.size()), done), 0);
        EXPECT_EQ(done, text.size());
    }
};

TEST_F(PrinterOutput, ToAFileThatIsAppendedTo) {
    write_host(root / "printer.out", "before|");
    boot();
    print(dos::prn_handle, "     line\n\r");
    EXPECT_EQ(read_host(root / "printer.out"), "before|     line\n\r");   // each write reaches the file
    boot();   // a new machine appends
    print(dos::prn_handle, "\f");
    EXPECT_EQ(read_host(root / "printer.out"), "before|     line\n\r\f");
}

TEST_F(PrinterOutput, PrnByNameInAnySpelling) {
    boot();
    for (const char* name : {"PRN", "prn", "PRN:", "lpt1", "C:\\DATA\\PRN.TXT"}) {
        uint16_t h = 0;
        ASSERT_EQ(dos::open(name, dos::write_only, h), 0) << name;
        print(h, name);
        print(h, ";");
        bool ready = false;
        ASSERT_EQ(dos::ioctl_output_ready(h, ready), 0);
        EXPECT_TRUE(ready);
        dos::close(h);
    }
    uint16_t h = 0;
    ASSERT_EQ(dos::create("Prn", 0, h), 0);
    print(h, "created");
    dos::close(h);
    EXPECT_EQ(read_host(root / "printer.out"), "PRN;prn;PRN:;lpt1;C:\\DATA\\PRN.TXT;created");
    EXPECT_TRUE(fs::is_empty(c));
    EXPECT_EQ(dos::remove("PRN"), dos::access_denied);
}

TEST_F(PrinterOutput, TheDefaultFileIsInTheHostCurrentDirectory) {
    const fs::path before = fs::current_path();
    fs::current_path(root);
    config.printer.target.clear();
    boot();
    fs::current_path(before);
    EXPECT_EQ(fs::path(pc::printer_default_file()).filename(), "nestplan-print.txt");
    print(dos::prn_handle, "default");
    EXPECT_EQ(read_host(root / "nestplan-print.txt"), "default");
}

TEST_F(PrinterOutput, ATextFileForAViewer) {
    config.printer.kind = pc::PrinterConfig::Kind::text;
    boot();
    print(dos::prn_handle, "     one\n\r     two\t2\f");
    print(dos::prn_handle, "     next");
    EXPECT_EQ(read_host(root / "printer.out"), "     one\n     two\t2\n     next");
}

TEST_F(PrinterOutput, EachPageOfAPipeIsAJobOfItsOwn) {
    const fs::path out = root / "jobs.txt";
    config.printer.kind = pc::PrinterConfig::Kind::pipe;
    config.printer.target = "(cat; echo '<end>') >> '" + out.string() + "'";
    boot();
    print(dos::prn_handle, "page one\f");
    EXPECT_EQ(read_host(out), "page one\f<end>\n");   // the command ended with the page
    print(dos::prn_handle, "page two");
    print(dos::prn_handle, "\f");
    EXPECT_EQ(read_host(out), "page one\f<end>\npage two\f<end>\n");
}

TEST_F(PrinterOutput, ToAPipeClosedAtTheReset) {
    const fs::path out = root / "piped.txt";
    config.printer.kind = pc::PrinterConfig::Kind::pipe;
    config.printer.target = "cat > '" + out.string() + "'";
    boot();
    print(dos::prn_handle, "report\n\r");
    print(4, "\f");
    pc::dos::dos_reset();   // waits for the command to finish
    EXPECT_EQ(read_host(out), "report\n\r\f");
}

int write_faults = 0;
int count_and_fail(uint16_t error, uint16_t, const uint8_t*) {
    if (error == 10) ++write_faults;
    return 3;
}

TEST_F(PrinterOutput, APipeWhoseCommandGoesAwayIsAWriteFault) {
    config.printer.kind = pc::PrinterConfig::Kind::pipe;
    config.printer.target = "exec 0<&-; exit 0";   // stops reading at once
    boot();
    write_faults = 0;
    dos::set_critical_handler(count_and_fail);
    // The first bytes may still fit the pipe before the command has closed it.
    uint16_t error = 0, done = 0;
    for (int i = 0; i < 5000 && error == 0; ++i) {
        error = dos::write(dos::prn_handle, "x", 1, done);
        if (error == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(error, dos::fail_on_int24);
    EXPECT_EQ(write_faults, 1);
}

TEST_F(PrinterOutput, NoPrinterSwallowsTheBytes) {
    config.printer.kind = pc::PrinterConfig::Kind::none;
    boot();
    print(dos::prn_handle, "nowhere");
    EXPECT_FALSE(fs::exists(root / "printer.out"));
    bool ready = false;
    ASSERT_EQ(dos::ioctl_output_ready(dos::prn_handle, ready), 0);
    EXPECT_TRUE(ready);
}

TEST_F(PrinterOutput, AFileThatCannotBeOpenedIsNotReady) {
    config.printer.target = (root / "no" / "such" / "dir" / "out.txt").string();
    boot();
    uint16_t done = 0;
    EXPECT_EQ(dos::write(dos::prn_handle, "x", 1, done), dos::fail_on_int24);
    EXPECT_NE(host.console.find("Not ready writing device PRN"), std::string::npos);
}

} // namespace

namespace {

// A pdf destination: each print-out (ending in a form feed) brings the document up to
// date with pages of its own; an earlier run's document is never written over.
TEST_F(PrinterOutput, APdfDocumentOfTheRunsPrintOuts) {
    config.printer.kind = pc::PrinterConfig::Kind::pdf;
    config.printer.target = (root / "plan.pdf").string();
    boot();
    print(dos::prn_handle, "     Report\n\r\f");
    const std::string first = read_host(root / "plan.pdf");
    EXPECT_EQ(first.rfind("%PDF-1.4", 0), 0u);
    EXPECT_NE(first.find("/Count 1"), std::string::npos);
    print(dos::prn_handle, "     Letter\n\r\f");
    EXPECT_NE(read_host(root / "plan.pdf").find("/Count 2"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(root / "plan.pdf.part"));

    boot();   // the next run
    print(dos::prn_handle, "     Again\n\r\f");
    EXPECT_NE(read_host(root / "plan.pdf").find("/Count 2"), std::string::npos);
    EXPECT_NE(read_host(root / "plan-2.pdf").find("/Count 1"), std::string::npos);
}

} // namespace
