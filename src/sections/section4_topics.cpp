/*
 * Ties the section's chart tables to two shared routines: run_topic reveals a picture and then
 * hands over to the topic's text, while run_chart goes straight to the chart screen. Each handler
 * ignores its argument and returns the result of the call it ends with.
 */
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

int run_topic(const ChartTopic& t) {
    display::display_switch(0);
    display::tcp_show(t.picture, picture_pace, display::tcp_rows_down);
    return chart_topic_text(t);
}

int run_chart(const ChartTopic& t) {
    display::display_switch(0);
    return chart_topic_screen(t);
}

} // namespace

int risk_return_topic(int) { return run_topic(risk_return_charts); }
int asset_mix_topic(int) { return run_topic(asset_mix_charts); }
int time_horizon_topic(int) { return run_topic(time_horizon_charts); }
int risk_return_chart(int) { return run_chart(risk_return_charts); }
int asset_mix_chart(int) { return run_chart(asset_mix_charts); }
int time_horizon_chart(int) { return run_chart(time_horizon_charts); }

// The mark is set before the picker runs, so the topic counts as visited whatever code comes back.
int portfolio_topic(int) {
    section4_state().topics[2] = 1;
    return portfolio_builder();
}

} // namespace sections
