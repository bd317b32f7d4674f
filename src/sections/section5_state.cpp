/*
 * Keeps one state object; a reset assigns in place, so references stay valid.
 */
#include "sections/section5_state.h"

namespace sections {

namespace {
Section5State state;
} // namespace

Section5State& section5_state() { return state; }
void section5_state_reset() { state = Section5State{}; }

} // namespace sections
