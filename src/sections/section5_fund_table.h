// The fund table of section 5: eight categories of Calvora funds with their places on the
// screen (fixed), and the product texts (fund names and descriptions, the publications,
// the service center's address), which come from the archive member "FUNDS.RES".
#pragma once
#include "sections/section5_state.h"

#include <array>
#include <string>

namespace sections {

constexpr const char* fund_texts_member = "FUNDS.RES";
constexpr int publication_count = 7;
constexpr int address_line_count = 3;

inline constexpr std::array<int, fund_category_count> fund_counts = {5, 4, 11, 3, 4, 6, 5, 2};
// Highlight widths of the category menu's entries and of the literature menu's entries.
inline constexpr std::array<int, fund_category_count> category_widths = {11, 21, 8, 19, 17, 8, 19, 16};
inline constexpr std::array<int, literature_count> literature_widths = {24, 18, 56, 27, 22, 21, 13, 52};

// The funds of the last category are the sixth of the third and the third of the fifth,
// with the same texts: {category, fund} of the text each entry shows.
struct FundRef {
    int category;
    int fund;
};
constexpr FundRef fund_text_of(int category, int fund) {
    if (category == 7) return fund == 0 ? FundRef{2, 5} : FundRef{4, 2};
    return {category, fund};
}

constexpr int fund_list_first_row = 8;
// Short lists stand on every other row, the long one on every row (rows 8 to 18).
constexpr int fund_row(int category, int fund) {
    return fund_list_first_row + fund * (fund_counts[static_cast<std::size_t>(category)] > 6 ? 1 : 2);
}

// The texts, read from the archive at the first use. Out of range: an empty text.
const std::string& fund_name(int category, int fund);          // display and letter name
const std::string& fund_description(int category, int fund);
int fund_width(int category, int fund);                        // highlight: name length + 2
const std::string& publication_name(int entry);                // literature entry 1..7
const std::string& service_address_line(int line);             // 0 street, 1 city and state, 2 ZIP

void fund_texts_reset();   // forget the texts read (tests)

} // namespace sections
