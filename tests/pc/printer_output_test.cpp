#include "dos_fixture.h"

#include "pc/printer.h"

#include <functional>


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

namespace {

int pdf_box_shown = 0;
std::function<int()> pdf_box_answer;
int pdf_box(uint16_t, uint16_t, const uint8_t*) {
    ++pdf_box_shown;
    return pdf_box_answer();
}

// A PDF that cannot be written is a write fault of the form feed: Space writes the
// document then (once the folder is there), Esc gives the print-out up, so that the next
// one is the document's only page. No temporary file is left either way.
TEST_F(PrinterOutput, APdfThatCouldNotBeWrittenIsWrittenAtTheRetry) {
    const fs::path dir = root / "later";
    config.printer = {pc::PrinterConfig::Kind::pdf, (dir / "r.pdf").string()};
    boot();
    pdf_box_shown = 0;
    pdf_box_answer = [&dir] {
        fs::create_directories(dir);   // the user makes the folder, then presses Space
        return 1;
    };
    dos::set_critical_handler(pdf_box);
    print(dos::prn_handle, "     Report\n\r\f");
    EXPECT_EQ(pdf_box_shown, 1);
    EXPECT_NE(read_host(dir / "r.pdf").find("/Count 1"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "r.pdf.part"));
    EXPECT_EQ(host.notices.back(), "printed to " + (dir / "r.pdf").string());

    fs::remove_all(dir);
    boot();
    pdf_box_answer = [] { return 3; };
    dos::set_critical_handler(pdf_box);
    const std::string given_up = "     Given up\n\r\f";
    uint16_t done = 0;
    EXPECT_EQ(dos::write(dos::prn_handle, given_up.data(), static_cast<uint16_t>(given_up.size()), done),
              dos::fail_on_int24);
    fs::create_directories(dir);
    print(dos::prn_handle, "     Letter\n\r\f");
    const std::string doc = read_host(dir / "r.pdf");
    EXPECT_NE(doc.find("/Count 1"), std::string::npos);
    EXPECT_NE(doc.find("Letter"), std::string::npos);
    EXPECT_EQ(doc.find("Given up"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "r.pdf.part"));
}

// A file or text printer whose print-out was cut short ends that page before the next.
TEST_F(PrinterOutput, APageCutShortIsEndedBeforeTheNextPrintOut) {
    config.printer.kind = pc::PrinterConfig::Kind::text;
    boot();
    print(dos::prn_handle, "     cut");
    pc::printer_abandon();
    print(dos::prn_handle, "     next\f");
    EXPECT_EQ(read_host(root / "printer.out"), "     cut\n     next\n");
    EXPECT_EQ(host.notices.back(), "printed to " + (root / "printer.out").string());
}

// The letters of code page 437 beyond ASCII: a text printer writes them in UTF-8 for a
// viewer, a file printer gets the bytes a 1992 printer would.
TEST_F(PrinterOutput, LettersBeyondAsciiInTextAndFile) {
    const std::string name = "Jos\x82 Mu\xA4oz, Montr\x82" "al\f";
    config.printer.kind = pc::PrinterConfig::Kind::text;
    boot();
    print(dos::prn_handle, name);
    EXPECT_EQ(read_host(root / "printer.out"), "José Muñoz, Montréal\n");
    fs::remove(root / "printer.out");
    config.printer.kind = pc::PrinterConfig::Kind::file;
    boot();
    print(dos::prn_handle, name);
    EXPECT_EQ(read_host(root / "printer.out"), name);
}

} // namespace
