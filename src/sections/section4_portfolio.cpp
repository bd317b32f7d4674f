#include "sections/section4_portfolio.h"

#include "sections/section5_sender.h"
#include "sections/section5_state.h"

namespace sections {

int portfolio_builder() {
    // Prospectuses wanted: the picker shows its categories, and the funds marked there
    // go into the section 5 letter.
    section5_state().literature[0] = 1;
    return fund_and_letter(portfolio_code);
}

} // namespace sections
