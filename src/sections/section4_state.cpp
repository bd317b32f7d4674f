/*
 * Keeps one file-local state object that callers change through a reference.
 */
#include "sections/section4_state.h"

namespace sections {

namespace {
Section4State state;
}

Section4State& section4_state() { return state; }
void section4_state_reset() { state = {}; }

} // namespace sections
