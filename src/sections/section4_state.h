// What section 4 remembers for the whole run: which topics of its menu (node 10) and of
// the sub-menu of its second topic (node 12) the user has visited.
#pragma once
#include <array>
#include <cstdint>

namespace sections {

constexpr int section4_topic_count = 3;
constexpr int section4_menu_item = 3;   // the main menu's item for this section

struct Section4State {
    std::array<int16_t, section4_topic_count> topics{};       // node 10: A, B, C
    std::array<int16_t, section4_topic_count> sub_topics{};   // node 12: A, B, C
};

Section4State& section4_state();
void section4_state_reset();   // nothing visited (tests)

} // namespace sections
