// The screens that the investment sections share: the section title, the topic view (a
// scrolling text beside a picture, with a detail box and a small chart), and the chart
// screens (a chart drawn in text cells, its legend, one panel of words per data series
// and a box that explains how to read it). Section 4 runs them with its own nodes;
// section 3 runs them with F4 in its allowed key set, which makes F4 end them with 131.
#pragma once
#include "ui/boxes.h"

#include <cstdint>
#include <span>

namespace display { struct CellRecord; }

namespace sections {

constexpr int key_f3 = 130, key_f4 = 131, key_f5 = 132;

constexpr uint8_t chart_cleared = 0x90;      // light blue: cleared areas and the help rows
constexpr uint8_t chart_panel = 0xF0;        // panels and scroll views
constexpr uint8_t chart_highlight = 0xCF;    // highlighted items and the scroll bar
constexpr uint8_t chart_help = 0x80;         // the help lines

// Series colours (text attributes), one per data series of a chart.
constexpr uint8_t series_cyan = 0x3F, series_yellow = 0xE0, series_magenta = 0x5F, series_pink = 0xD0;

constexpr ui::Box whole_screen_box = {0, 0, 80, 25};
constexpr ui::Box middle_box = {0, 3, 80, 20};
constexpr ui::Box topic_panel_box = {24, 3, 55, 17};
constexpr ui::Box detail_box = {20, 6, 41, 15};
constexpr ui::Box series_box = {24, 3, 51, 17};
constexpr ui::Box explanation_box = {27, 4, 41, 13};

using SeriesColours = std::span<const uint8_t>;   // the number of series is its length

// The node drawn through the text-mode engine into `record` (its cells at their screen
// places), or straight onto the screen.
void node_into_cells(display::CellRecord* record, const char* node);
void node_on_screen(const char* node);

// The whole screen cleared to light blue with the title node on it, shown at once. 0.
int section_title(const char* title_node);

// The text node in a scroll view beside the picture already shown. F3 opens the detail
// node in a box, F5 the chart (chart_view), F4 ends with 131 where it is allowed. Ends
// with Esc, Space or an allowed jump code, and clears the middle of the screen.
int topic_view(SeriesColours colours, const char* text_node, const char* detail_node,
               const char* explanation_node, const char* chart_node, const char* chart_picture);

// The chart over the screen, which comes back afterwards: Up and Down step through the
// series, F3 explains, F4 opens the portfolio builder; Space, Esc (where allowed) or an
// allowed jump code end it.
int chart_view(SeriesColours colours, const char* chart_node, const char* chart_picture,
               const char* help_node, int help_rows, const char* explanation_node,
               const char* explanation_help_node);

// The chart as a screen of its own, with F5 for its sub-chart. Ends with Esc, 131 (F4
// where it is allowed) or an allowed jump code.
int chart_screen(SeriesColours colours, const char* chart_node, const char* chart_picture,
                 const char* explanation_node, const char* explanation_help_node,
                 SeriesColours sub_colours, const char* sub_explanation_node, const char* sub_chart_node,
                 const char* sub_chart_picture);


} // namespace sections
