// The report printed to each kind of destination (a text file, the printer's bytes, a PDF
// document, a print command) with DOS calls of the print failing in turn: whatever the
// failure, a print-out that did not go out whole is never passed over in silence (the
// critical-error box or "Error printing." is shown), and what reached the destination is
// the whole report, nothing, or (a file) the report's beginning, never one with a gap.
#include "base/keyboard.h"
#include "base/lib_error.h"
#include "base/video.h"
#include "display/screen_picture.h"
#include "dos/critical_error.h"
#include "pc/dos.h"
#include "pc/dos_critical.h"
#include "pc/fpu.h"
#include "pc/memory.h"
#include "pc/printer.h"
#include "support/temp_drive.h"
#include "workbook/calculation.h"
#include "workbook/printer.h"
#include "workbook/record.h"
#include "workbook/report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;
using Keystroke = std::pair<uint8_t, uint8_t>;
constexpr Keystroke yes{'y', 0x15}, esc{27, 0x01};

std::string row_text(int row, int column, int length) {
    std::string out;
    for (int i = 0; i < length; ++i) out += static_cast<char>(pc::peek(0xB800, static_cast<uint16_t>(row * 160 + (column + i) * 2)));
    return out;
}
bool box_shown() { return pc::peek(0xB800, 8 * 160 + 25 * 2) == 219 && pc::peek(0xB800, 8 * 160 + 25 * 2 + 1) == 0xCF; }
bool retry_shown() { return row_text(10, 24, 22) == "       Error printing."; }
bool first_question_shown() { return row_text(10, 24, 28) == "Is your printer attached and"; }

// Answers as a user who prints once and gives up at any error: Y to the first question,
// Esc to the box and to the retry question.
class AnsweringHost : public test_support::FakeHost {
public:
    bool saw_box = false, saw_retry = false;
    int waits = 0;
    void wait_key() override {
        if (++waits > 20) pc::machine_exit(3);
        if (box_shown()) saw_box = true;
        else if (retry_shown()) saw_retry = true;
        keys.push_back(first_question_shown() ? yes : esc);
        FakeHost::wait_key();
    }
};

struct Destination {
    const char* name;
    pc::PrinterConfig::Kind kind;
    const char* file;   // in the outside folder
};
constexpr Destination destinations[] = {
    {"text", pc::PrinterConfig::Kind::text, "report.txt"},
    {"file", pc::PrinterConfig::Kind::file, "report.prn"},
    {"pdf", pc::PrinterConfig::Kind::pdf, "report.pdf"},
    {"pipe", pc::PrinterConfig::Kind::pipe, "piped.prn"},
};
constexpr pc::CallFault faults[] = {pc::CallFault::not_found, pc::CallFault::access_denied, pc::CallFault::disk_full,
                                    pc::CallFault::write_protect, pc::CallFault::not_ready};
constexpr const char* fault_names[] = {"", "not found", "access denied", "disk full", "write protect", "not ready"};

class PrintDestinationFaults : public ::testing::Test {
protected:
    AnsweringHost host;
    test_support::TempDir drive{"np-pdest"};
    test_support::TempDir outside{"np-pdest-out"};

    void TearDown() override {
        pc::fpu_disarm_traps();
        workbook::calculation_reset();
        dos::crit_state_reset();
        display::scp_state_reset();
        pc::dos::critical_reset();
    }
    void boot(const Destination& d) {
        fs::remove(outside.path / d.file);
        pc::Config config;
        config.printer = {d.kind, d.kind == pc::PrinterConfig::Kind::pipe
                                      ? "cat >> '" + (outside.path / d.file).string() + "'"
                                      : (outside.path / d.file).string()};
        drive.mount_as_c(host, config);
        display::video_state_reset();
        display::lib_error_reset();
        display::scp_state_reset();
        ui::keyboard_state_reset();
        dos::crit_state_reset();
        workbook::record_state_reset();
        workbook::calculation_reset();
        workbook::workbook_reset();
        workbook::record().current_age = 40;
        display::video_detect();
        display::video_set_mode(0);
        dos::crit_install();
        host.saw_box = host.saw_retry = false;
        host.waits = 0;
        host.keys.clear();
        host.notices.clear();
    }
    std::string printed(const Destination& d) {
        pc::dos::dos_reset();   // closes the destination, waits for the command
        const auto bytes = outside.read(d.file);
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(PrintDestinationFaults, APrintOutThatIsNotWholeIsNeverSilent) {
    for (const Destination& d : destinations) {
        // The whole report as this destination holds it, and the number of calls of a print.
        boot(d);
        ASSERT_EQ(test_support::exit_status([] { workbook::report_node(134); }), -1);
        const uint32_t calls = pc::dos::call_count();
        const std::string whole = printed(d);
        ASSERT_FALSE(whole.empty()) << d.name;

        std::map<std::string, int> tally;
        for (uint32_t n = 1; n <= calls; ++n) {
            // The first and the last calls with every fault; those between, all alike,
            // one in 97 with the faults in turn.
            const bool edge = n <= 3 || n + 3 > calls;
            if (!edge && n % 97 != 0) continue;
            for (std::size_t f = 0; f < std::size(faults); ++f) {
                if (!edge && f != n / 97 % std::size(faults)) continue;
                SCOPED_TRACE(std::string(d.name) + ", " + fault_names[static_cast<int>(faults[f])] + " at call " +
                             std::to_string(n));
                boot(d);
                pc::dos::set_call_fault(n, faults[f]);
                EXPECT_EQ(test_support::exit_status([] { EXPECT_EQ(workbook::report_node(134), ' '); }), -1);
                const std::string out = printed(d);
                const bool told = host.saw_box || host.saw_retry;
                std::string how = out == whole ? "whole" : out.empty() ? "nothing" : "cut short";
                if (out != whole) {
                    EXPECT_TRUE(told) << "a print-out that went out " << how << " without a word";
                    if (d.kind == pc::PrinterConfig::Kind::text || d.kind == pc::PrinterConfig::Kind::file)
                        EXPECT_EQ(whole.substr(0, out.size()), out);
                    else
                        EXPECT_EQ(out, "") << "a given-up print-out reached the " << d.name;
                }
                ++tally[how + (host.saw_box ? ", box" : "") + (host.saw_retry ? ", \"Error printing.\"" : "")];
                if (HasFailure()) return;
            }
        }
        std::printf("%s:\n", d.name);
        for (const auto& [outcome, count] : tally) std::printf("  %-40s %d\n", outcome.c_str(), count);
    }
}

} // namespace
