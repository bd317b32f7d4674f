// The screen-graph driver: runs node handlers and follows the navigation tables.
#pragma once
#include "base/keyboard.h"

#include <array>

namespace frame {

// A node handler takes the result code that led to it (0 for the first node run) and
// returns its own result code.
using NodeHandler = int (*)(int previous);

// Runs the graph from `start`. Returns the last result code when node 0 is reached, or
// -1 when a node has no handler or a result code has no transition.
int run_screen_graph(int start);

int node_transition(int node, int code);     // next node in the node's row, or -1
int global_transition(int node, int code);   // next node for a global code, or -1
void arm_node_keys(int node);                // the allowed key set from the node's row
// The global codes live with the allowed key set, where the key readers of the
// screens reach them too.
using ui::is_global_code;
using ui::reject_global_codes;

// Tests run the driver with handlers of their own and watch the resource file switch.
using ResourceSwitch = void (*)(const char* name);
void screen_graph_set_handler(int node, NodeHandler handler);
void screen_graph_set_resource_switch(ResourceSwitch change);
void screen_graph_reset();   // the built handlers and the resource layer's use_res_file

} // namespace frame
