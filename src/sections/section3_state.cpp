/*
 * Keeps one static state object; a reset overwrites it in place, so references already handed out
 * stay valid.
 */
#include "sections/section3_state.h"

namespace sections {

namespace {
Section3State state;
} // namespace

Section3State& section3_state() { return state; }
void section3_state_reset() { state = Section3State{}; }

} // namespace sections
