// The handler of each node of the screen graph, as far as its screen is built.
#pragma once
#include "frame/node_tables.h"
#include "frame/screen_graph.h"

namespace frame {

// Entry n is the handler of node n, or nullptr while that screen is not built (node 0
// never has one).
extern const std::array<NodeHandler, node_count> node_handlers;

} // namespace frame
