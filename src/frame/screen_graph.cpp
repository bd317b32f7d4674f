/*
 * Runs the screens as a state machine: a node's handler returns a code, and the code is looked up
 * to find the next node. Global codes go through one shared table, other codes through the node's
 * own row. Handlers and the resource switch sit in one mutable state object, which can be
 * overridden and reset. A node's allowed keys are armed before its handler is called.
 */
#include "frame/screen_graph.h"

#include "data/resource.h"
#include "frame/node_handlers.h"
#include "frame/node_tables.h"
#include "pc/machine.h"
#include "base/keyboard.h"

#include <string>

namespace frame {

namespace {

constexpr const char* main_res_file = "calvo.res";
constexpr const char* workbook_res_file = "calvo2.res";

struct GraphState {
    // A working copy, so that a replaced handler leaves the constant table alone and a reset can
    // copy it afresh.
    std::array<NodeHandler, node_count> handlers = node_handlers;
    ResourceSwitch use_res_file = data::use_res_file;
};
GraphState state;

// The first entry whose code matches wins; an entry leading to -1 ends the scan.
template <std::size_t N>
int scan(const std::array<Transition, N>& entries, int code) {
    for (const Transition& t : entries) {
        if (t.code == code) return t.next;
        if (t.next == -1) return -1;
    }
    return -1;
}

NodeHandler handler_of(int node) {
    if (node < 0 || node >= node_count) return nullptr;
    return state.handlers[node];
}

int end_run(int result) {
    pc::trace("end " + std::to_string(result));
    return result;
}

} // namespace

static_assert(first_global_code == ui::first_global_code && last_global_code == ui::last_global_code);

int node_transition(int node, int code) {
    if (node < 0 || node >= node_count) return -1;
    return scan(transition_table[node], code);
}

int global_transition(int node, int code) {
    if (node < 0) return -1;
    return scan(global_table, code);
}

void arm_node_keys(int node) {
    ui::key_set_clear();
    if (node < 0 || node >= node_count) return;
    // Spare entries add code 0 too, which the set never counts as a member.
    for (const Transition& t : transition_table[node]) ui::key_set_add(t.code);
}

int run_screen_graph(int start) {
    int node = start;
    int previous = 0;
    while (node != -1) {
        const NodeHandler handler = handler_of(node);
        if (!handler) return end_run(-1);
        arm_node_keys(node);
        // Result codes are 16-bit signed values here: a handler that returns 65535 is taken to
        // have returned -1.
        const int result = static_cast<int16_t>(handler(previous));
        pc::trace("node " + std::to_string(node) + " in " + std::to_string(previous) + " out " +
                  std::to_string(result));
        previous = result;
        int next;
        if (is_global_code(result)) {
            next = global_transition(node, result);
            const bool workbook = result >= first_workbook_code && result <= last_workbook_code;
            // The file is chosen before the target node runs, from the code and not from the node.
            // Codes that are not global leave the current file in place.
            state.use_res_file(workbook ? workbook_res_file : main_res_file);
        } else {
            next = node_transition(node, result);
        }
        // Node 0 is the regular end and hands back the last code; -1, no transition, leaves the
        // loop and gives -1.
        if (next == 0) return end_run(result);
        node = next;
    }
    return end_run(-1);
}

void screen_graph_set_handler(int node, NodeHandler handler) {
    if (node >= 0 && node < node_count) state.handlers[node] = handler;
}

void screen_graph_set_resource_switch(ResourceSwitch change) {
    state.use_res_file = change ? change : data::use_res_file;
}

void screen_graph_reset() { state = GraphState{}; }

} // namespace frame
