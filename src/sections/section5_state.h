// What section 5 remembers for the whole run: the literature wanted, the fund categories
// opened, the funds whose prospectus is wanted (marked here or while reading section 4)
// and the sender's name and address. Nothing of it is saved to disk.
#pragma once
#include <array>
#include <cstdint>

namespace sections {

constexpr int literature_count = 8;     // entry 0: prospectuses, 1..7: the publications
constexpr int fund_category_count = 8;
constexpr int funds_per_category_max = 11;
constexpr int sender_field_count = 7;
constexpr int sender_buffer_size = 40;

struct Section5State {
    std::array<int16_t, literature_count> literature{};          // 1 = wanted
    std::array<int16_t, fund_category_count> category_visited{};
    std::array<std::array<int16_t, funds_per_category_max>, fund_category_count> fund_selected{};
    std::array<std::array<char, sender_buffer_size>, sender_field_count> sender{};
};

Section5State& section5_state();
void section5_state_reset();   // nothing wanted, nothing typed (tests)

} // namespace sections
