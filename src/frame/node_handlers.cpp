#include "frame/node_handlers.h"

namespace frame {

// A screen's handler goes in here once the screen exists; until then its node ends the
// run when the driver reaches it.
constinit const std::array<NodeHandler, node_count> node_handlers = {};

} // namespace frame
