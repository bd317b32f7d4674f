// Section 1, the basics of retirement planning: its menu of four topics (node 4). The
// first visit builds the menu with the animated title and entries; every later visit
// puts back the screen as it was when the user left it, then the marks of the topics
// already seen and the highlight.
#pragma once
#include "ui/boxes.h"

namespace sections {

constexpr int section1_topic_count = 4;
constexpr int section1_entry_step = 22;   // pixels between the rows of the entries

// The outline of entry i's picture: white on the highlighted entry.
constexpr ui::Box section1_entry_box(int topic) {
    return {53, static_cast<int16_t>(71 + section1_entry_step * topic), 19, 17};
}
// What the first build grabs to draw entry i's label into, then reveals.
constexpr ui::Box section1_entry_text_box(int topic) {
    return {82, static_cast<int16_t>(71 + section1_entry_step * topic), 238, 34};
}
// The visited mark, '/', left of the entry's picture.
constexpr int section1_mark_x = 33;
constexpr int section1_mark_y(int topic) { return 78 + section1_entry_step * topic; }
constexpr int section1_mark_colour = 2;
constexpr int section1_step_pause_ms = 500;

// The handler of node 4: '1'..'4' for the topic picked, 27 for Esc, or a global code
// chosen through the navigation overlay.
int section1_menu(int previous);

// Topic 0..3 seen; the topic screens set their own on entry. Other numbers are ignored.
void section1_set_topic_visited(int topic);
bool section1_topic_visited(int topic);
int section1_current_topic();      // the highlighted topic, kept between visits
bool section1_has_saved_screen();

// Start values: topic 0, nothing visited, no saved screen (tests).
void section1_state_reset();

} // namespace sections
