// Stand-in for section 5's fund picker until it is joined: it shows nothing and goes
// back as Escape from its category menu would.
#include "sections/section4_portfolio_call.h"

namespace sections {

int fund_and_letter(int) { return 136; }
void want_prospectuses() {}

} // namespace sections
