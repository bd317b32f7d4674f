// Every DOS call of a save (as a new file and over an old one), a load and a print made
// to fail in turn, with each of the errors a disk or a printer gives: the user is told
// in the dialog's own message, the printer's question or the critical-error box (Esc
// answers it), the program goes on, and no workbook on the disk is left damaged.
#include "dialogs_fixture.h"

#include "dos/critical_error.h"
#include "pc/dos.h"
#include "pc/dos_critical.h"
#include "pc/printer.h"
#include "workbook/calculation.h"
#include "workbook/printer.h"
#include "workbook/report.h"
#include "workbook/workbook_load.h"
#include "workbook/workbook_save.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <set>

namespace {

using namespace dialogs_test;
namespace fs = std::filesystem;

constexpr pc::CallFault all_faults[] = {pc::CallFault::not_found, pc::CallFault::access_denied,
                                        pc::CallFault::disk_full, pc::CallFault::write_protect,
                                        pc::CallFault::not_ready};
constexpr const char* fault_names[] = {"", "not found", "access denied", "disk full", "write protect", "not ready"};
constexpr Keystroke yes{'y', 0x15};

// The critical-error box of a text screen: its frame from column 25 of row 8 in CFh.
bool crit_box_shown(const Screen& s) { return char_at(s, 8, 25) == 219 && attr_at(s, 8, 25) == 0xCF; }
bool printer_retry_shown(const Screen& s) { return text_at(s, 10, 24, 22) == "       Error printing."; }

// What each walk found: by the operation whose call failed, how the run ended.
using Tally = std::map<std::string, std::map<std::string, int>>;
void print_tally(const char* walk, const Tally& tally) {
    std::printf("%s:\n", walk);
    for (const auto& [op, outcomes] : tally)
        for (const auto& [outcome, count] : outcomes) std::printf("  %-15s %-45s %d\n", op.c_str(), outcome.c_str(), count);
}

class DialogFaults : public DialogTest {
protected:
    test_support::TempDir outside{"np-prn-out"};   // the printer's file, not on drive C
    std::deque<Keystroke> answers;                 // keys for the dialog's own questions, in order
    bool saw_crit = false, saw_printer_retry = false;
    bool ended = false;   // the program ended through its library error screen
    std::string picture_error;   // the cell picture loader's own message on row 0

    void SetUp() override {
        config.printer = {pc::PrinterConfig::Kind::file, (outside.path / "prn.out").string()};
        DialogTest::SetUp();
    }
    void TearDown() override {
        DialogTest::TearDown();
        dos::crit_state_reset();
        pc::dos::critical_reset();
        workbook::calculation_reset();
    }

    // A fresh program on a fresh machine, the critical-error box installed, the keys
    // answered by what the screen shows: Esc to the box, Space to a message, else the
    // next of `keys` (Esc once they are used up). A run that keeps asking is a hang.
    void restart(std::initializer_list<Keystroke> keys) {
        TearDown();
        host.at_key.clear();
        host.keys.clear();
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::remove(outside.path / "prn.out");
        SetUp();
        put_background();
        dos::crit_state_reset();
        dos::crit_install();
        workbook::workbook_reset();
        workbook::calculation_reset();
        workbook::record().current_age = 40;
        workbook::workbook_set_dir("C:\\DATA\\");
        answers.assign(keys);
        saw_crit = saw_printer_retry = ended = false;
        picture_error.clear();
        host.before_key = [this] {
            const Screen& s = host.at_key.back();
            if (host.at_key.size() > 40) return;   // no key: the run ends with status 3
            if (text_at(s, 0, 0, 14) == "Error reading ") picture_error = "the picture's \"" + text_at(s, 0, 0, 24) + "\"";
            if (crit_box_shown(s)) {
                saw_crit = true;
                host.keys.push_back(esc);
            } else if (message_shown(s)) {
                host.keys.push_back(space);
            } else {
                saw_printer_retry = saw_printer_retry || printer_retry_shown(s);
                host.keys.push_back(answers.empty() ? esc : answers.front());
                if (!answers.empty()) answers.pop_front();
            }
        };
    }

    // Runs `op` with call n failing; returns its result, or fails the test when the
    // program ended, unless it was the library error screen's own end (a picture of
    // the data set that could not be read, as any screen's loading may meet).
    int run(uint32_t n, pc::CallFault fault, const std::function<int()>& op) {
        pc::dos::set_call_fault(n, fault);
        int result = -1;
        const int status = exit_status([&] { result = op(); });
        ended = status == 1 && display::lib_error_get() != 0;
        if (!ended) {
            EXPECT_EQ(status, -1) << "the program ended (3: it kept waiting for keys)";
        }
        return result;
    }
    std::string fired() const {
        const char* op = pc::dos::call_fault_fired();
        return op ? op : "";
    }
    std::string outcome(const std::vector<std::string>& shown) const {
        std::string out = saw_crit ? "box, Esc" : "";
        if (!picture_error.empty()) out += std::string(out.empty() ? "" : ", ") + picture_error;
        if (ended) out += std::string(out.empty() ? "" : ", ") + "BKL Error, the program ends";
        for (const std::string& m : shown) out += (out.empty() ? "" : ", ") + m;
        return out.empty() ? "done, nothing to tell" : out;
    }
    bool exists(const char* name) const { return fs::exists(dir / "DATA" / name); }
    std::set<std::string> files_in_data() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir / "DATA")) names.insert(e.path().filename().string());
        return names;
    }

    // The whole walk: every call of `op` made to fail with each fault in turn, until n
    // passes the calls the operation makes.
    template <class Prepare, class Op, class Check>
    Tally walk(std::initializer_list<Keystroke> keys, Prepare prepare, Op op, Check check) {
        Tally tally;
        for (const pc::CallFault fault : all_faults) {
            for (uint32_t n = 1;; ++n) {
                SCOPED_TRACE(std::string(fault_names[static_cast<int>(fault)]) + " at call " + std::to_string(n));
                restart(keys);
                prepare();
                const int result = run(n, fault, op);
                const std::string op_name = fired();
                check(result, op_name);
                if (op_name.empty()) break;   // the operation made fewer calls: all went
                ++tally[op_name][std::string(fault_names[static_cast<int>(fault)]) + ": " + outcome(messages())];
                if (HasFailure()) return tally;
            }
        }
        return tally;
    }
};

TEST_F(DialogFaults, ANewSaveIsWholeOrNotThere) {
    std::string saved;
    const Tally tally = walk(
        {}, [] {}, [] { return workbook::workbook_save("PLAN.CLV", 1); },
        [&](int result, const std::string& op) {
            const std::vector<std::string> shown = messages();
            // DOS writes a file's last buffers when it closes it: a failed close is no save.
            if (op == "close") {
                EXPECT_NE(result, 0);
            }
            if (result == 0) {
                EXPECT_TRUE(shown.empty());
                EXPECT_EQ(host_string("DATA/PLAN.CLV"), "CBOOK3" + record_string());
            } else {
                EXPECT_TRUE(shown == std::vector<std::string>{"t2-save-err1"} ||
                            shown == std::vector<std::string>{"t2-save-err3"})
                    << ::testing::PrintToString(shown);
                EXPECT_FALSE(exists("PLAN.CLV"));
            }
            EXPECT_FALSE(exists("PLAN.$$$"));
            EXPECT_FALSE(workbook::workbook_file_open());
        });
    print_tally("save as a new file", tally);
}

// After whichever call fails, PLAN.CLV is the old workbook, untouched, or the whole new
// one, the message says which (none: saved), and no file of the replace is left beside
// it. An old copy that an interrupted replace left behind is cleared on the way.
TEST_F(DialogFaults, AReplacedWorkbookIsTheOldOneOrTheWholeNewOne) {
    const std::string old = workbook_file(1, 40);
    for (const bool stale_copy : {false, true}) {
        SCOPED_TRACE(stale_copy ? "an old copy left from before" : "no file beside it");
        const Tally tally = walk(
            {}, [&] {
                drive.write("DATA/PLAN.CLV", old);
                if (stale_copy) drive.write("DATA/PLAN.$$O", workbook_file(2));
            },
            [] { return workbook::workbook_save("PLAN.CLV", 0); },
            [&](int result, const std::string&) {
                const std::string whole = "CBOOK3" + record_string() + std::string(40, 'T');
                const std::vector<std::string> shown = messages();
                if (result == 0) {
                    EXPECT_TRUE(shown.empty()) << ::testing::PrintToString(shown);
                    EXPECT_EQ(host_string("DATA/PLAN.CLV"), whole);
                } else {
                    // The open's own refusals, or "not saved, the file you were replacing
                    // is kept": true every time.
                    const std::set<std::string> allowed{"t2-save-err2", "t2-save-err3", "t2-save-err4"};
                    ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
                    EXPECT_TRUE(allowed.count(shown[0])) << shown[0];
                    EXPECT_EQ(host_string("DATA/PLAN.CLV"), old);
                }
                // Nothing of this save is left beside it; a stale copy goes with a
                // save, and stays, untouched, when the save stops before clearing it.
                std::set<std::string> expected{"PLAN.CLV"};
                if (stale_copy && result != 0 && exists("PLAN.$$O") && host_string("DATA/PLAN.$$O") == workbook_file(2))
                    expected.insert("PLAN.$$O");
                EXPECT_EQ(files_in_data(), expected);
                EXPECT_FALSE(workbook::workbook_file_open());
            });
        print_tally(stale_copy ? "save over an old file, a stale copy beside it" : "save over an old file", tally);
        if (HasFailure()) return;
    }
}

// Two calls in a row fail (the first through the critical-error call-out, which arms
// the second): the message still says where the workbooks are. Only when the new file
// cannot take the name and the old one cannot get it back is PLAN.CLV missing, and then
// both are whole under their own names.
int fail_the_next_call_too(uint16_t, uint16_t, const uint8_t*) {
    pc::dos::set_call_fault(1, pc::CallFault::access_denied);
    return 3;   // fail
}

TEST_F(DialogFaults, TwoFailuresInARowStillLeaveAWholeWorkbookAndSayWhere) {
    const std::string old = workbook_file(1, 40);
    restart({});
    drive.write("DATA/PLAN.CLV", old);
    run(0, pc::CallFault::none, [] { return workbook::workbook_save("PLAN.CLV", 0); });
    const uint32_t calls = pc::dos::call_count();
    std::map<std::string, int> tally;
    for (uint32_t n = 1; n <= calls; ++n) {
        SCOPED_TRACE("calls " + std::to_string(n) + " and " + std::to_string(n + 1));
        restart({});
        drive.write("DATA/PLAN.CLV", old);
        pc::dos::set_critical_handler(fail_the_next_call_too);
        const int result = run(n, pc::CallFault::write_protect, [] { return workbook::workbook_save("PLAN.CLV", 0); });
        const std::string whole = "CBOOK3" + record_string() + std::string(40, 'T');
        const std::vector<std::string> shown = messages();
        if (result == 0) {
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(host_string("DATA/PLAN.CLV"), whole);
        } else if (shown == std::vector<std::string>{"t2-save-err5"}) {
            EXPECT_FALSE(exists("PLAN.CLV"));
            EXPECT_EQ(host_string("DATA/PLAN.$$$"), whole);
            EXPECT_EQ(host_string("DATA/PLAN.$$O"), old);
        } else {
            ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
            EXPECT_TRUE(shown[0] == "t2-save-err2" || shown[0] == "t2-save-err3" || shown[0] == "t2-save-err4")
                << shown[0];
            EXPECT_EQ(host_string("DATA/PLAN.CLV"), old);
        }
        ++tally[shown.empty() ? "saved" : shown[0]];
        if (HasFailure()) return;
    }
    EXPECT_EQ(tally.count("t2-save-err5"), 1u);
}

TEST_F(DialogFaults, ALoadIsWholeOrRefusedWithTheRecordKept) {
    std::string file = workbook_file(0);
    file[6 + 66] = 61;   // current_age
    const Tally tally = walk(
        {enter}, [&] { drive.write("DATA/PLAN.CLV", file); },
        [] { return workbook::workbook_load(13); },
        [&](int result, const std::string&) {
            const std::vector<std::string> shown = messages();
            EXPECT_EQ(host_string("DATA/PLAN.CLV"), file);
            if (ended) return;
            if (result == 13) {
                EXPECT_EQ(workbook::record().current_age, 61);
                EXPECT_STREQ(workbook::current_name(), "PLAN.CLV");
                return;
            }
            EXPECT_TRUE(result == 27 || result == 0) << result;
            EXPECT_EQ(workbook::record().current_age, 40);
            for (const std::string& m : shown)
                EXPECT_TRUE(m == "t2-bad-workbook" || m == "t2-no-workbooks") << m;
            EXPECT_TRUE(!shown.empty() || saw_crit || !picture_error.empty()) << result;
            EXPECT_FALSE(workbook::workbook_file_open());
        });
    print_tally("load", tally);
}

// The report goes out whole, or the output stops: what reached the printer is always
// the report's beginning, never a report with a gap.
TEST_F(DialogFaults, APrintIsWholeOrCutShortNeverGapped) {
    restart({yes});
    const std::string whole = workbook::printer_bytes(workbook::report_text());
    run(0, pc::CallFault::none, [] { return workbook::report_node(134); });
    const uint32_t calls = pc::dos::call_count();   // the status query and one write a byte
    ASSERT_GT(calls, whole.size());
    Tally tally;
    for (uint32_t n = 1; n <= calls + 1; ++n) {
        // The first and the last calls with every fault; the bytes between them, all
        // written alike, one call in seven, the faults in turn.
        const bool edge = n <= 3 || n + 3 > calls;
        if (!edge && n % 7 != 0) continue;
        bool more = false;
        for (std::size_t f = 0; f < std::size(all_faults); ++f) {
            if (!edge && f != n / 7 % std::size(all_faults)) continue;
            const pc::CallFault fault = all_faults[f];
            SCOPED_TRACE(std::string(fault_names[static_cast<int>(fault)]) + " at call " + std::to_string(n));
            restart({yes});
            EXPECT_EQ(run(n, fault, [] { return workbook::report_node(134); }), ' ');
            const std::string op = fired();
            pc::dos::dos_reset();   // closes the printer's file
            const Bytes out = outside.read("prn.out");
            const std::string printed(out.begin(), out.end());
            EXPECT_EQ(whole.substr(0, printed.size()), printed);
            std::string how = printed == whole ? "printed whole" : printed.empty() ? "nothing printed" : "cut short";
            if (saw_printer_retry) how += " after \"Error printing.\"";
            if (saw_crit) how += " after the box";
            if (op.empty()) continue;
            more = true;
            ++tally[op][std::string(fault_names[static_cast<int>(fault)]) + ": " + how];
            if (HasFailure()) break;
        }
        if (!more || HasFailure()) break;
    }
    print_tally("print", tally);
}

} // namespace
