// The portfolio builder as section 4 opens it: the fund picker of section 5 in section-4
// mode; a fund marked here makes the prospectuses wanted and goes into the letter.
#pragma once

namespace sections {

constexpr int portfolio_code = 131;   // F4: the fund picker's section-4 mode

// Runs the picker; returns its result.
int portfolio_builder();

} // namespace sections
