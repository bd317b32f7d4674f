// Find first / find next of the stand-in DOS. The matches of a search are taken when
// it starts and kept in a small table of searches; the DTA's reserved bytes hold the
// table slot, its generation and the next match, so several searches can run at once.
#pragma once

namespace pc::dos {

void find_reset();

} // namespace pc::dos
