#include "sections/section4_portfolio.h"

#include "sections/section5_sender.h"

namespace sections {

int portfolio_builder() {
    // The picker shows its categories whatever section 5 holds; a fund marked there
    // makes the prospectuses wanted, and goes into the section 5 letter.
    return fund_and_letter(portfolio_code);
}

} // namespace sections
