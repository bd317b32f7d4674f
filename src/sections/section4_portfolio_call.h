// What section 4 calls in section 5: the fund picker of node 22, which the charts and
// the third topic open in section-4 mode, and the wish for prospectuses that lets the
// picker show its categories.
#pragma once

namespace sections {

// Node 22's handler; 131 selects the section-4 mode (no letter, other title). Returns
// 136, 32 or a jump code in that mode.
int fund_and_letter(int code);
// Ticks the first literature entry (mutual fund prospectuses), so that the picker opens.
void want_prospectuses();

} // namespace sections
