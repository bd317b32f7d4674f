// The printer layer and node 94 on a text-mode machine: the printer question and its
// retry loop, the quiet status query, a fault during the output, and the bytes that
// reach the printer.
#include "base/keyboard.h"
#include "base/lib_error.h"
#include "base/video.h"
#include "display/screen_picture.h"
#include "dos/critical_error.h"
#include "pc/dos.h"
#include "pc/dos_critical.h"
#include "pc/fpu.h"
#include "pc/memory.h"
#include "support/temp_drive.h"
#include "workbook/calculation.h"
#include "workbook/printer.h"
#include "workbook/record.h"
#include "workbook/report.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace workbook;
using Keystroke = std::pair<uint8_t, uint8_t>;
constexpr Keystroke yes{'y', 0x15}, yes_upper{'Y', 0x15}, no{'n', 0x31}, esc{27, 0x01}, space{' ', 0x39},
    other{'q', 0x10};

using Screen = std::vector<uint8_t>;
Screen text_screen() {
    Screen s(4000);
    for (uint16_t i = 0; i < 4000; ++i) s[i] = pc::peek(0xB800, i);
    return s;
}
std::string text_at(const Screen& s, int row, int column, int length) {
    std::string out;
    for (int i = 0; i < length; ++i) out += static_cast<char>(s[row * 160 + (column + i) * 2]);
    return out;
}

class PrinterHost : public test_support::FakeHost {
public:
    std::vector<Screen> at_key;
    std::function<void(int)> before_key;   // with the number of the wait, from 1
    void wait_key() override {
        at_key.push_back(text_screen());
        if (before_key) before_key(static_cast<int>(at_key.size()));
        FakeHost::wait_key();
    }
};

class PrinterLayer : public ::testing::Test {
protected:
    PrinterHost host;
    test_support::TempDir drive{"np-prn"};
    pc::Config config;

    void SetUp() override {
        config.printer = {pc::PrinterConfig::Kind::file, (drive.path / "prn.out").string()};
    }
    void boot() {
        drive.mount_as_c(host, config);
        display::video_state_reset();
        display::lib_error_reset();
        display::scp_state_reset();
        ui::keyboard_state_reset();
        dos::crit_state_reset();
        record_state_reset();
        calculation_reset();
        workbook_reset();
        display::video_detect();
        display::video_set_mode(0);
        for (int i = 0; i < 4000; i += 2) {
            pc::poke(0xB800, static_cast<uint16_t>(i), 0xB0);
            pc::poke(0xB800, static_cast<uint16_t>(i + 1), 0x17);
        }
        dos::crit_install();
    }
    void TearDown() override {
        pc::fpu_disarm_traps();
        calculation_reset();
        dos::crit_state_reset();
        display::scp_state_reset();
        pc::dos::critical_reset();
    }
    void type(std::initializer_list<Keystroke> keys) {
        for (const Keystroke& k : keys) host.keys.push_back(k);
    }
    std::string printed() {
        pc::dos::dos_reset();   // closes the printer's file
        const auto bytes = drive.read("prn.out");
        return std::string(bytes.begin(), bytes.end());
    }
    // The two question lines of the dialog shown at wait `n`.
    std::pair<std::string, std::string> dialog(int n) {
        const Screen& s = host.at_key.at(n);
        return {text_at(s, 10, 24, 33), text_at(s, 12, 24, 33)};
    }
};

const std::pair<std::string, std::string> first_question{"Is your printer attached and     ",
                                                         " ready for printing (Y/N) ?      "};
const std::pair<std::string, std::string> retry_question{"       Error printing.           ",
                                                         " Do you wish to try again (Y/N) ?"};

TEST_F(PrinterLayer, NodeNinetyFourPrintsTheReportAfterYes) {
    boot();
    const Screen before = text_screen();
    type({other, yes});
    EXPECT_EQ(report_node(134), 32);
    ASSERT_EQ(host.at_key.size(), 2u);
    EXPECT_EQ(dialog(0), first_question);
    // The box: blanks in attribute 15 inside a single frame at column 20, row 8, 40 x 8.
    const Screen& shown = host.at_key[0];
    EXPECT_EQ(shown[8 * 160 + 20 * 2], 0xDA);
    EXPECT_EQ(shown[15 * 160 + 59 * 2], 0xD9);
    EXPECT_EQ(shown[11 * 160 + 30 * 2], ' ');
    EXPECT_EQ(shown[11 * 160 + 30 * 2 + 1], 15);
    EXPECT_FALSE(host.speaker_events.empty());   // the refused key
    EXPECT_EQ(text_screen(), before);
    const std::string bytes = printed();
    EXPECT_EQ(bytes, printer_bytes(report_text()));
    EXPECT_TRUE(bytes.starts_with("     \n\r     \t\t    Calvora Nestplan\n\r"));
    EXPECT_TRUE(bytes.ends_with("\f"));
}

TEST_F(PrinterLayer, NoOrEscapePrintsNothing) {
    for (const Keystroke& answer : {no, esc}) {
        boot();
        type({answer});
        EXPECT_EQ(report_node(134), 32);
        EXPECT_EQ(host.at_key.size(), 1u);
        EXPECT_EQ(printed(), "");
        host.at_key.clear();
    }
}

TEST_F(PrinterLayer, AnOfflinePrinterAsksAgainAndYesRetriesTheStatusQuery) {
    config.faults.printer_offline = true;
    boot();
    type({yes_upper, yes, yes, yes});
    host.before_key = [](int n) {
        if (n == 3) pc::dos::set_printer_fault(false, false);   // the user switches it on line
    };
    EXPECT_EQ(printer_ready(), 1);
    ASSERT_EQ(host.at_key.size(), 3u);
    EXPECT_EQ(dialog(0), first_question);
    EXPECT_EQ(dialog(1), retry_question);
    EXPECT_EQ(dialog(2), retry_question);
    EXPECT_EQ(dos::printer_error_flag(), 0);
    EXPECT_EQ(host.keys.size(), 1u);   // the fourth key was not asked for
}

TEST_F(PrinterLayer, NoAtTheRetryGivesUpAndKeepsTheFlag) {
    config.faults.printer_offline = true;
    boot();
    type({yes, no});
    EXPECT_EQ(report_node(134), 32);
    EXPECT_EQ(host.at_key.size(), 2u);
    EXPECT_EQ(dos::printer_error_flag(), 255);
    EXPECT_EQ(print_char('x'), 'N');   // the output stays stopped until a retry clears it
    EXPECT_EQ(printed(), "");
}

TEST_F(PrinterLayer, StatusQueryIsQuietAndKeepsAnEarlierFlag) {
    boot();
    EXPECT_EQ(printer_status(), 0);
    dos::printer_error_flag() = 1;
    EXPECT_EQ(printer_status(), 1);
    pc::dos::set_printer_fault(false, true);
    dos::printer_error_flag() = 0;
    EXPECT_EQ(printer_status(), 255);
    EXPECT_TRUE(host.at_key.empty());
}

TEST_F(PrinterLayer, PaperRunningOutDuringTheOutputStopsTheRestSilently) {
    boot();
    type({yes});
    ASSERT_EQ(printer_ready(), 1);
    pc::dos::set_printer_fault(false, true);
    type({esc});
    print_text("first|second|\f");
    ASSERT_EQ(host.at_key.size(), 2u);   // the question, then the box once
    EXPECT_EQ(text_at(host.at_key[1], 9, 27, 22), "Out of paper error    ");
    EXPECT_EQ(text_at(host.at_key[1], 10, 27, 22), "while writing PRN:    ");
    EXPECT_EQ(dos::printer_error_flag(), 1);
    EXPECT_EQ(print_char('x'), 'N');
    print_spaces(3);
    EXPECT_EQ(host.at_key.size(), 2u);
    EXPECT_EQ(printed(), "");
}

TEST_F(PrinterLayer, SpaceAtTheBoxRetriesAndNothingIsLost) {
    boot();
    pc::dos::set_printer_fault(false, true);
    type({space});
    host.before_key = [](int) { pc::dos::set_printer_fault(false, false); };   // paper put in
    print_text("ab|\xC4\t|\f");
    EXPECT_EQ(host.at_key.size(), 1u);
    EXPECT_EQ(dos::printer_error_flag(), 0);
    EXPECT_EQ(print_char('z'), 'Y');
    EXPECT_EQ(printed(), "     ab\n\r     -\t\n\r     \fz");
}

// A print-out cut short where no box asked (a device that took fewer bytes) is not left
// at that: the retry question follows, and a yes sends the whole print-out again, on a
// page of its own after the one that was cut.
TEST_F(PrinterLayer, APrintOutCutShortAsksAndAYesSendsItWhole) {
    const std::string text = "ab|cd|\f";
    const std::string whole = printer_bytes(text);
    boot();
    type({yes});
    pc::dos::set_call_fault(4, pc::CallFault::disk_full);   // the fourth byte is not taken
    EXPECT_EQ(print_out(text), 1);
    ASSERT_EQ(host.at_key.size(), 1u);
    EXPECT_EQ(dialog(0), retry_question);
    EXPECT_EQ(dos::printer_error_flag(), 0);
    EXPECT_EQ(printed(), whole.substr(0, 3) + "\f" + whole);

    boot();
    type({no});
    pc::dos::set_call_fault(4, pc::CallFault::disk_full);
    EXPECT_EQ(print_out(text), 0);
    EXPECT_EQ(host.at_key.size(), 2u);
    EXPECT_EQ(dos::printer_error_flag(), 255);   // the next print request asks again
}

// Esc at the critical-error box is the user's own stop: no question after it.
TEST_F(PrinterLayer, EscAtTheBoxEndsThePrintOutWithoutAQuestion) {
    boot();
    pc::dos::set_printer_fault(false, true);
    type({esc});
    EXPECT_EQ(print_out("ab|\f"), 0);
    ASSERT_EQ(host.at_key.size(), 1u);   // the box alone
    EXPECT_EQ(text_at(host.at_key[0], 9, 27, 22), "Out of paper error    ");
    EXPECT_EQ(dos::printer_error_flag(), 1);
}

} // namespace
