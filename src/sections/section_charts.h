// The screens that the investment sections share: the section title, the topic view (a
// scrolling text beside a picture, with a detail box and a small chart), and the chart
// screens (a chart drawn in text cells, its legend, one panel of words per data series
// and a box that explains how to read it). Section 4 runs them with its own nodes;
// section 3 runs them with F4 in its allowed key set, which makes F4 end them with 131.
#pragma once
#include "base/keyboard.h"
#include "ui/boxes.h"

#include <cstdint>
#include <span>

namespace display { struct CellRecord; }

namespace sections {

using ui::key_f3;
using ui::key_f4;
using ui::key_f5;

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

// One of the three chart topics that sections 3 and 4 both show (risk and return, asset
// mixes, time horizon): its picture and text, its small chart (F5 of the text and of the
// chart screen) and its chart screen.
struct ChartTopic {
    const char* picture;
    const char* text;
    SeriesColours sub_colours;
    const char* sub_chart;
    const char* sub_picture;
    SeriesColours colours;
    const char* chart;
    const char* chart_picture;
};

inline constexpr uint8_t risk_sub_colours[] = {series_cyan, series_yellow, series_magenta};
inline constexpr uint8_t risk_colours[] = {series_cyan, series_yellow, series_yellow, series_magenta};
inline constexpr uint8_t mix_sub_colours[] = {series_cyan, series_yellow, series_magenta};
inline constexpr uint8_t mix_colours[] = {series_cyan, series_yellow, series_magenta, series_magenta, series_pink};
inline constexpr uint8_t time_sub_colours[] = {series_yellow, series_magenta};
inline constexpr uint8_t time_colours[] = {series_yellow, series_magenta, series_magenta, series_magenta, series_pink};

// The chart topics' scrolling views: the topic's text beside its picture, and the detail
// that F3 opens over it; their buffers' rows.
constexpr int topic_view_x = 26, topic_view_y = 4, topic_view_w = 49, topic_view_h = 15;
constexpr int detail_view_x = 22, detail_view_y = 7, detail_view_w = 38, detail_view_h = 13;
constexpr int view_buffer_rows = 200;

inline constexpr ChartTopic risk_return_charts = {"341a.tcp", "t3-4-1", risk_sub_colours, "t4-4-2-1.4-chart",
                                                  "3461.tcl", risk_colours, "t4-4-2-1-chart", "346.tcl"};
inline constexpr ChartTopic asset_mix_charts = {"341b.tcp", "t3-4-2", mix_sub_colours, "t4-4-2-2.4-chart",
                                                "349a.tcl", mix_colours, "t4-4-2-2-chart", "348.tcl"};
inline constexpr ChartTopic time_horizon_charts = {"341c.tcp", "t3-4-3", time_sub_colours, "t4-4-2-3.4-chart",
                                                   "3411.tcl", time_colours, "t4-4-2-3-chart", "349.tcl"};

// topic_view of the topic's text (its picture already shown), and its chart_screen.
int chart_topic_text(const ChartTopic& t);
int chart_topic_screen(const ChartTopic& t);

} // namespace sections
