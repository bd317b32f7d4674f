// The workbook section under test: a fresh machine whose drive C holds the data set as
// the build makes it, the program started at the workbook's title (node 35), keys typed
// from a script as a user would, and the workbook record and the screen looked at when
// the script is used up.
#pragma once
#include "data/archive.h"
#include "data/resource.h"
#include "frame/program.h"
#include "frame/screen_graph.h"
#include "host/key_script.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "sections/main_menu.h"
#include "support/temp_drive.h"
#include "text/cmdproc_fixture.h"
#include "workbook/calculation.h"
#include "workbook/question_keys.h"
#include "workbook/record.h"
#include "workbook/start_anew_dialog.h"
#include "workbook/workbook_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace question_test {

namespace fs = std::filesystem;

inline fs::path data_archive() { return fs::path(NESTPLAN_BUILD_DIR) / "data" / "calvo.glb"; }

// Keys are typed only when the program waits for one, as a person types after looking:
// pauses and drawing run out their time without eating the next key.
class PatientHost : public test_support::FakeHost {
public:
    void idle(uint64_t until) override {
        if (until > now) now = until;
        if (++idles > 10'000'000) pc::machine_exit(3);
    }
};

class WorkbookRun : public ::testing::Test {
protected:
    PatientHost host;
    test_support::TempDir dir{"np-questions"};

    void SetUp() override {
        if (!fs::exists(data_archive())) GTEST_SKIP() << "the data set is not built";
        fs::copy_file(data_archive(), dir.path / "calvo.glb");
    }
    void TearDown() override { reset_units(); }

    // Queues the keys of a script (the headless host's syntax; waits and snaps are left
    // out, the fake host has no use for them).
    void type(std::string_view script) {
        std::string error;
        const auto tokens = host::parse_key_script(script, error);
        ASSERT_TRUE(tokens) << error;
        for (const host::ScriptToken& t : *tokens)
            for (const host::BiosKey& k : t.keys) host.keys.emplace_back(k.character, k.scan);
    }

    // Runs the program from the workbook's title until the keys are used up; returns the
    // exit status (3 when the script ran out inside a screen).
    int run(const std::string& start = "-N35") {
        reset_units();
        host.traces.clear();
        dir.mount_as_c(host);
        if (as_after_a_load) workbook::set_new_workbook_flag(false);
        text::font_state_reset();
        try {
            return frame::program_main({start});
        } catch (const pc::Exit& e) {
            return e.status;
        }
    }

    bool as_after_a_load = false;   // the run starts with the new workbook flag cleared

    // The nodes left, in order, from the trace lines "node 45 in 13 out 13".
    std::vector<int> nodes() const {
        std::vector<int> out;
        for (const std::string& t : host.traces)
            if (t.rfind("node ", 0) == 0) out.push_back(std::stoi(t.substr(5)));
        return out;
    }
    // The node the run was in when the keys ran out.
    int current() const {
        for (auto t = host.traces.rbegin(); t != host.traces.rend(); ++t) {
            if (t->rfind("node ", 0) != 0) continue;
            const int node = std::stoi(t->substr(5));
            const int code = std::stoi(t->substr(t->find(" out ") + 5));
            return frame::is_global_code(code) ? frame::global_transition(node, code)
                                               : frame::node_transition(node, code);
        }
        return -1;
    }
    bool left_node(int node) const {
        for (int n : nodes())
            if (n == node) return true;
        return false;
    }

    // Row `row` of the text screen as characters.
    static std::string screen_row(int row) {
        std::string s;
        for (int c = 0; c < 80; ++c) s += static_cast<char>(pc::peek(0xB800, static_cast<uint16_t>((row * 80 + c) * 2)));
        return s;
    }
    static uint8_t attribute_at(int row, int column) {
        return pc::peek(0xB800, static_cast<uint16_t>((row * 80 + column) * 2 + 1));
    }

    static void reset_units() {
        sections::main_menu_state_reset();
        cmd_test::reset_text_units();
        frame::screen_graph_reset();
        workbook::record_state_reset();
        workbook::workbook_file_reset();
        workbook::calculation_reset();
        workbook::comment_viewer(-2, {}, nullptr);
        workbook::start_anew_reset();
    }
};

// Keys from the title to question 1 of a new workbook: Space on the title, Enter on
// "1  A new workbook".
constexpr const char* to_question_1 = "space enter ";

} // namespace question_test
