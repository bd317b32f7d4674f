// The fund picker: the menu of the eight fund categories and the list of one category,
// where Enter shows a fund's description and orders its prospectus. Section 4 opens the
// same picker in its own mode (other ordering hint, Space refused in the menu).
#pragma once
#include <string>

namespace sections {

constexpr int category_first_row = 11;
constexpr int category_label_column = 11;
constexpr int fund_name_column = 9;
constexpr int fund_highlight_column = 8;

inline constexpr const char* section5_order_hint =
    "||To order a prospectus, press ENTER.  Any funds you have selected will be included "
    "automatically in your letter to|Calvora.";
inline constexpr const char* portfolio_order_hint =
    "||To order a prospectus, press ENTER.  When you are ready to print a letter to Calvora, "
    "use Section 5.  Any funds you have selected will be included automatically in your "
    "letter to Calvora.";

// The category menu: 32 (Space, section 5 only), 136 (Escape: back to the literature
// menu) or an allowed jump code.
int fund_category_menu(bool portfolio_mode);
// The list of category 0..7: 27, or an allowed jump code (then added to the set).
int fund_list(int category, bool portfolio_mode);

} // namespace sections
