#include "sections/section4_portfolio.h"

#include "sections/section4_portfolio_call.h"

namespace sections {

int portfolio_builder() {
    want_prospectuses();
    return fund_and_letter(portfolio_code);
}

} // namespace sections
