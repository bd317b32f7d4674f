// What section 3 remembers for the whole run: which topics of its menu (node 23, topics
// A..F) and of its second menu (node 31, topics A..C) the user has seen.
#pragma once
#include <array>
#include <cstdint>

namespace sections {

constexpr int section3_topic_count = 6;
constexpr int section3_sub_topic_count = 3;
constexpr int section3_menu_item = 2;   // the main menu's item for this section

struct Section3State {
    std::array<int16_t, section3_topic_count> topics{};           // node 23: A..F
    std::array<int16_t, section3_sub_topic_count> sub_topics{};   // node 31: A..C
};

Section3State& section3_state();
void section3_state_reset();   // nothing seen (tests)

} // namespace sections
