// The navigation overlay: a bar of five section icons with a line of description, and for
// the chosen section a list of its topics. Each returns the global code of the topic
// chosen (193..215), or nav_nothing when the user leaves with Esc. The graphics rendering
// serves the tutorial sections, the text rendering the workbook and the text sections.
#pragma once
#include "ui/boxes.h"

#include <array>
#include <functional>

namespace ui {

constexpr int nav_section_count = 5;

// Topics of each section, and the global code of its first topic: topic t of section s
// is the code first + t.
constexpr std::array<int, nav_section_count> nav_topic_counts = {5, 5, 7, 4, 2};
constexpr std::array<int, nav_section_count> nav_first_codes = {193, 198, 203, 210, 214};

// Graphics geometry (pixels).
constexpr Box nav_area = {20, 100, 280, 90};          // saved and restored
constexpr Box nav_icon_frame(int section) { return {static_cast<int16_t>(115 + 20 * section), 143, 19, 17}; }
constexpr Box nav_description = {24, 127, 272, 14};
constexpr Box nav_popup = {20, 30, 280, 160};
constexpr int nav_popup_icon_row = 36;

// Text geometry (cells).
constexpr Box nav_text_panel = {12, 14, 58, 10};
constexpr Box nav_text_icon(int section) { return {static_cast<int16_t>(28 + 6 * section), 20, 3, 1}; }
constexpr int nav_text_description_x = 14, nav_text_description_y = 15, nav_text_description_width = 49;
constexpr Box nav_text_popup = {4, 10, 70, 14};
constexpr int nav_text_popup_icon_shift = 2, nav_text_popup_icon_row = 11;

constexpr uint8_t nav_panel_attribute = 0xF0;
constexpr uint8_t nav_icon_on = 0xDF, nav_icon_off = 0x57;
constexpr uint8_t nav_topic_on = 0x0F, nav_topic_off = 0xF0;
constexpr int nav_topic_colour_on = 2, nav_topic_colour_off = 0;

// The keys of a topic list, in either mode: Enter gives first_code + the current topic,
// Esc 176, Up and Down call move(to) with the topic before or after (wrapping).
int nav_topic_keys(int first_code, int count, const std::function<void(int to)>& move);
// The keys of the section bar, in either mode: Left and Right (wrapping) and '1'..'5' call
// move(to), a digit then opens that section as Enter does: topics(section) gives a global
// code, which ends the bar, or 176, which goes on. Esc gives 176.
int nav_section_keys(const std::function<void(int to)>& move, const std::function<int(int section)>& topics);

// Graphics mode.
int nav_overlay();
// The topic list of section `section` (0..4) with `count` topics.
int nav_topics(int section, int count, const std::array<int, nav_section_count>& first_codes);

// Text mode.
int nav_overlay_text();
int nav_topics_text(int section, int count, const std::array<int, nav_section_count>& first_codes);

} // namespace ui
