#include "frame/node_tables.h"
#include "frame/screen_graph.h"
#include "support/fake_host.h"
#include "base/keyboard.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace {

// Stand-in screens: each node returns the codes its script holds, in turn, and every
// call is logged as (node, the code it was given).
struct Script {
    // Indexed by node and used up from the front, one code for each visit.
    std::array<std::deque<int>, frame::node_count> results;
    std::vector<std::pair<int, int>> calls;
    std::vector<std::string> resource_files;
    // The key set as each node's latest call found it; an earlier visit to the same node is
    // overwritten.
    std::array<std::array<int, 256>, frame::node_count> allowed_at_call{};
};
Script script;

// A handler is told only the previous code, not its own node, so the node number is built into the
// function as a template argument.
template <int N>
int scripted(int previous) {
    script.calls.emplace_back(N, previous);
    // Copied on entry, because the driver sets up another key set for the next node and the
    // earlier one could not be read after the run.
    for (int code = 0; code < 256; ++code) script.allowed_at_call[N][code] = ui::key_set_has(code);
    auto& queue = script.results[N];
    // A node visited more often than its script foresees gives -999, since taking the front of an
    // empty deque is undefined.
    if (queue.empty()) return -999;
    const int result = queue.front();
    queue.pop_front();
    return result;
}

// Expands the indices 0 to node_count - 1 into one function address each, so stand_ins[7] is
// scripted<7>.
template <std::size_t... I>
constexpr std::array<frame::NodeHandler, sizeof...(I)> make_handlers(std::index_sequence<I...>) {
    return {&scripted<static_cast<int>(I)>...};
}
constexpr auto stand_ins = make_handlers(std::make_index_sequence<frame::node_count>{});

// Takes the place of the real file switch, so the tests need no resource files on disk.
void record_resource_file(const char* name) { script.resource_files.emplace_back(name); }

class Driver : public ::testing::Test {
protected:
    test_support::FakeHost host;
    // Some tests call this again for each case in a loop, so it must also clear what an earlier
    // case left.
    void SetUp() override {
        test_support::fresh_machine(host);
        ui::keyboard_state_reset();
        frame::screen_graph_reset();
        // The driver alone: only the screens a test scripts exist.
        for (int node = 0; node < frame::node_count; ++node) frame::screen_graph_set_handler(node, nullptr);
        frame::screen_graph_set_resource_switch(record_resource_file);
        script = Script{};
    }
    void TearDown() override { frame::screen_graph_reset(); }

    // Node `node` gets a stand-in screen that returns `results` in turn.
    void screen(int node, std::deque<int> results) {
        // Both lines replace what the node had, so a second call for the same node discards the
        // first queue.
        frame::screen_graph_set_handler(node, stand_ins[node]);
        script.results[node] = std::move(results);
    }
    using Calls = std::vector<std::pair<int, int>>;
};

TEST_F(Driver, HandlersGetTheCodeThatLedToThem) {
    screen(1, {32});
    screen(2, {49});
    screen(4, {0});   // a spare entry: the run ends
    EXPECT_EQ(frame::run_screen_graph(1), 0);
    EXPECT_EQ(script.calls, (Calls{{1, 0}, {2, 32}, {4, 49}}));
    // "in" repeats the "out" of the line before; the start node has no predecessor and gets 0.
    EXPECT_EQ(host.traces, (std::vector<std::string>{"node 1 in 0 out 32", "node 2 in 32 out 49",
                                                     "node 4 in 49 out 0", "end 0"}));
    EXPECT_TRUE(script.resource_files.empty());
}

TEST_F(Driver, EndsOfTheRun) {
    struct Case {
        int node;
        int result;
        int end;
        const char* what;
    };
    // A code that leads to node 0 ends the run and is itself the result, as 172 is at node 42. A
    // code the row lacks, or a target without a screen, gives -1.
    const Case cases[] = {
        {5, 0, 0, "0 meets a spare entry"},
        {23, 0, -1, "23 has no spare entry"},
        {91, 0, -1, "91 has no spare entry"},
        {92, 0, -1, "92 has no spare entry"},
        {3, 27, 27, "the closing screen"},
        {42, 13, 13, "42 sends Enter to node 0"},
        {42, 172, 172, "42 sends Up to node 0"},
        {42, 173, 173, "42 sends Down to node 0"},
        {2, 'x', -1, "a code the row does not list"},
        {10, 'a', -1, "the rows hold upper-case letters"},
        {41, 0, -1, "41 lists 0 itself: on to node 38, which has no screen"},
    };
    for (const Case& c : cases) {
        // Without this, screens from earlier cases would remain, and a run could go on into one of
        // them instead of ending.
        SetUp();
        screen(c.node, {c.result});
        EXPECT_EQ(frame::run_screen_graph(c.node), c.end) << c.what;
        EXPECT_EQ(host.traces.back(), "end " + std::to_string(c.end)) << c.what;
        host.traces.clear();
    }
}

TEST_F(Driver, NodesWithoutAScreenEndTheRunAtOnce) {
    // 0, 45 and 98 are in the table but have no handler here; 99, 500 and the negative numbers lie
    // outside it and must be turned away before they are used as an index.
    for (int start : {0, 45, 98, 99, 500, -1, -7}) {
        EXPECT_EQ(frame::run_screen_graph(start), -1) << start;
        EXPECT_EQ(host.traces, std::vector<std::string>{"end -1"}) << start;
        host.traces.clear();
    }
}

TEST_F(Driver, ANodeThatLeadsToItselfRunsAgain) {
    // 32 leads from 72 back to 72 twice, then 0 leads on to 73. Here 0 is an ordinary listed code
    // and does not end the run.
    screen(72, {32, 32, 0});
    screen(73, {27});   // 27 -> 36, which has no screen
    EXPECT_EQ(frame::run_screen_graph(72), -1);
    EXPECT_EQ(script.calls, (Calls{{72, 0}, {72, 32}, {72, 32}, {73, 0}}));
}

TEST_F(Driver, GlobalCodesJumpAndSwitchTheResourceFile) {
    screen(5, {200});
    screen(44, {203});   // out of the workbook again
    screen(23, {201});
    screen(89, {213});
    screen(19, {32});
    screen(10, {27});
    screen(2, {27});
    screen(3, {27});
    EXPECT_EQ(frame::run_screen_graph(5), 27);
    EXPECT_EQ(script.calls, (Calls{{5, 0}, {44, 200}, {23, 203}, {89, 201}, {19, 213}, {10, 32},
                                   {2, 27}, {3, 27}}));
    // Only the four global jumps, 200, 203, 201 and 213, ask for a file; the ordinary moves from
    // node 19 onwards add none.
    EXPECT_EQ(script.resource_files,
              (std::vector<std::string>{"calvo2.res", "calvo.res", "calvo2.res", "calvo.res"}));
}

TEST_F(Driver, EachGlobalCodeChoosesItsResourceFile) {
    for (int code = 193; code <= 215; ++code) {
        SetUp();
        screen(3, {code});   // node 3 is the target of no global code
        for (int node = 4; node <= 8; ++node) frame::screen_graph_set_handler(node, nullptr);   // section 1's screens
        // The jump's target has no screen here, so the run ends there, after the switch.
        frame::screen_graph_set_handler(frame::global_transition(3, code), nullptr);
        EXPECT_EQ(frame::run_screen_graph(3), -1) << code;
        EXPECT_EQ(script.calls.size(), 1u) << code;
        ASSERT_EQ(script.resource_files.size(), 1u) << code;
        // Five of the 23 global codes, 198 to 202, lead into the workbook; 197 and 203 are the
        // nearest on the other side.
        const bool workbook = code >= 198 && code <= 202;
        EXPECT_EQ(script.resource_files[0], workbook ? "calvo2.res" : "calvo.res") << code;
    }
}

TEST_F(Driver, TheMainMenuReachesTheWorkbookWithoutSwitchingFiles) {
    screen(2, {50});
    screen(35, {27});
    screen(3, {27});
    // Replaces the queue set for node 2 above: it answers 50 first and 27 if visited again.
    screen(2, {50, 27});
    EXPECT_EQ(frame::run_screen_graph(2), 27);
    EXPECT_TRUE(script.resource_files.empty());
}

TEST_F(Driver, TheAllowedKeySetComesFromTheNodesRow) {
    screen(10, {27});
    screen(2, {0});
    frame::run_screen_graph(10);
    const auto& at10 = script.allowed_at_call[10];
    // Both cases of a letter are allowed as keys, 65 and 97 for A, though the row itself lists
    // only the upper-case code.
    for (int code : {65, 97, 66, 98, 67, 99, 27}) EXPECT_EQ(at10[code], 1) << code;
    for (int code : {0, 68, 100, 32, 13, 49}) EXPECT_EQ(at10[code], 0) << code;
    // Node 2 starts from an empty set: nothing of node 10 is left.
    const auto& at2 = script.allowed_at_call[2];
    EXPECT_EQ(at2['A'], 0);
    for (int code : {49, 50, 51, 52, 53, 27}) EXPECT_EQ(at2[code], 1) << code;
}

TEST_F(Driver, GlobalCodesCanBeTakenOutOfTheSet) {
    frame::arm_node_keys(91);
    // The range reaches past 193 to 215 on both sides, so the checks on 192 and 216 catch a
    // removal that takes one code too many.
    for (int code = 190; code <= 220; ++code) ui::key_set_add(code);
    frame::reject_global_codes();
    EXPECT_EQ(ui::key_set_has(192), 1);
    for (int code = 193; code <= 215; ++code) EXPECT_EQ(ui::key_set_has(code), 0) << code;
    EXPECT_EQ(ui::key_set_has(216), 1);
    EXPECT_EQ(ui::key_set_has(128), 1);   // node 91's own codes stay
    EXPECT_EQ(ui::key_set_has(27), 1);
}

} // namespace
