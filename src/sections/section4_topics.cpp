#include "sections/section4_topics.h"

#include "base/video.h"
#include "display/cell_picture.h"
#include "sections/section4_portfolio.h"
#include "sections/section4_state.h"
#include "sections/section_charts.h"

#include <array>
#include <cstdint>

namespace sections {

namespace {

constexpr int picture_pace = 20;
constexpr const char* detail_node = "t4-4-2-1.1";
constexpr const char* explanation_node = "t4-4-2-1.3";
constexpr const char* explanation_help = "t4-4-2-1.3-ui";

// One sub-topic: its picture and text, its small chart (also F5 of the chart screen)
// and its chart screen.
struct SubTopic {
    const char* picture;
    const char* text;
    std::span<const uint8_t> sub_colours;
    const char* sub_chart;
    const char* sub_picture;
    std::span<const uint8_t> colours;
    const char* chart;
    const char* chart_picture;
};

constexpr std::array<uint8_t, 3> risk_sub = {series_cyan, series_yellow, series_magenta};
constexpr std::array<uint8_t, 4> risk_main = {series_cyan, series_yellow, series_yellow, series_magenta};
constexpr std::array<uint8_t, 3> mix_sub = {series_cyan, series_yellow, series_magenta};
constexpr std::array<uint8_t, 5> mix_main = {series_cyan, series_yellow, series_magenta, series_magenta, series_pink};
constexpr std::array<uint8_t, 2> time_sub = {series_yellow, series_magenta};
constexpr std::array<uint8_t, 5> time_main = {series_yellow, series_magenta, series_magenta, series_magenta,
                                               series_pink};

constexpr SubTopic risk_return = {"341a.tcp", "t3-4-1", risk_sub, "t4-4-2-1.4-chart", "3461.tcl",
                                  risk_main, "t4-4-2-1-chart", "346.tcl"};
constexpr SubTopic asset_mix = {"341b.tcp", "t3-4-2", mix_sub, "t4-4-2-2.4-chart", "349a.tcl",
                                mix_main, "t4-4-2-2-chart", "348.tcl"};
constexpr SubTopic time_horizon = {"341c.tcp", "t3-4-3", time_sub, "t4-4-2-3.4-chart", "3411.tcl",
                                   time_main, "t4-4-2-3-chart", "349.tcl"};

int run_topic(const SubTopic& t) {
    display::display_switch(0);
    display::tcp_show(t.picture, picture_pace, display::tcp_rows_down);
    return topic_view(t.sub_colours, t.text, detail_node, explanation_node, t.sub_chart, t.sub_picture);
}

int run_chart(const SubTopic& t) {
    display::display_switch(0);
    return chart_screen(t.colours, t.chart, t.chart_picture, explanation_node, explanation_help, t.sub_colours,
                        explanation_node, t.sub_chart, t.sub_picture);
}

} // namespace

int risk_return_topic(int) { return run_topic(risk_return); }
int asset_mix_topic(int) { return run_topic(asset_mix); }
int time_horizon_topic(int) { return run_topic(time_horizon); }
int risk_return_chart(int) { return run_chart(risk_return); }
int asset_mix_chart(int) { return run_chart(asset_mix); }
int time_horizon_chart(int) { return run_chart(time_horizon); }

int portfolio_topic(int) {
    section4_state().topics[2] = 1;
    return portfolio_builder();
}

} // namespace sections
