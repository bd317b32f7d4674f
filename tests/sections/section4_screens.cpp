// Section 4's screens driven by keys with the built data set: the lettered menus, the
// paged window's last page, a chart's series stepping round, the keys given back after
// the topic's chart, and the fund picker opened from a chart.
#include "section5_fixture.h"

#include "sections/section4_menus.h"
#include "sections/section4_pages.h"
#include "sections/section4_state.h"
#include "sections/section4_topics.h"
#include "sections/section5_letter.h"
#include "sections/section_charts.h"

#include <algorithm>
#include <vector>

namespace {

using namespace section5_test;
using sections::section4_state;
using sections::section5_state;
using test_support::Bytes;

constexpr Key key_f4{0, 0x3E}, key_f5{0, 0x3F};
constexpr Key letter(char c) { return {static_cast<uint8_t>(c), 0x30}; }

class Section4Test : public Section5Test {
protected:
    void SetUp() override {
        Section5Test::SetUp();
        sections::section4_state_reset();
    }
    void TearDown() override {
        sections::section4_state_reset();
        Section5Test::TearDown();
    }
};

TEST_F(Section4Test, UpFromTheFirstTopicReachesTheLastAndALetterChoosesAtOnce) {
    type({key_up, key_enter});
    EXPECT_EQ(run_node(10, sections::section4_menu, 52), 'C');
    EXPECT_EQ(frame::node_transition(10, 'C'), 19);
    type({letter('b')});
    EXPECT_EQ(run_node(10, sections::section4_menu, 52), 'B');
    EXPECT_EQ(section4_state().topics, (std::array<int16_t, 3>{0, 1, 1}));
    EXPECT_EQ(error_sounds(), 0);
}

TEST_F(Section4Test, EnterChoosesTheHighlightedSubTopicAndMarksIt) {
    type({key_down, key_down, key_enter});
    EXPECT_EQ(run_node(12, sections::section4_sub_menu, 66), 'C');
    EXPECT_EQ(section4_state().sub_topics, (std::array<int16_t, 3>{0, 0, 1}));
    EXPECT_EQ(section4_state().topics[1], 1);   // the sub-menu is topic B
}

TEST_F(Section4Test, TheLastPageOfTheFirstTopicRefusesSpaceAndEscLeaves) {
    type({key_space, key_space, key_space, key_esc});
    EXPECT_EQ(run_node(11, sections::section4_profile, 65), 27);
    EXPECT_EQ(error_sounds(), 1);
    EXPECT_EQ(section4_state().topics[0], 1);
    EXPECT_EQ(frame::node_transition(11, 27), 10);
    // The panel went away and left the light blue behind.
    EXPECT_EQ(screen_attr(5, 10), sections::chart_cleared);
}

TEST_F(Section4Test, TheIntroductionMarksTheSectionInTheMainMenuAndLeadsOnWithSpace) {
    type({key_space, key_space, key_space});
    EXPECT_EQ(run_node(9, sections::section4_intro, 52), 32);
    EXPECT_TRUE(sections::main_menu_visited(3));
    EXPECT_EQ(frame::node_transition(9, 32), 10);
}

TEST_F(Section4Test, DownFromTheLastOfTwoSeriesGoesBackToTheFirst) {
    // Node 17's small chart has two series: yellow, then magenta.
    type({key_f5, key_down});
    host.bursts.push_back({});
    type({key_down});
    host.bursts.push_back({});
    type({key_space, key_esc});
    EXPECT_EQ(run_node(17, sections::time_horizon_topic, 67), 27);
    // The series panel's colour at each key wait: magenta after the first Down, yellow
    // again after the second.
    // Shots keep screen memory in the graphics order: text byte o at row 2 (o / 80).
    constexpr int o = (10 * 80 + 70) * 2 + 1;
    constexpr std::size_t at = static_cast<std::size_t>((o / 80) * 2 * 80 + o % 80);
    std::vector<int> colours;
    for (const auto& shot : host.at_key_wait) colours.push_back(shot.screen.at(at));
    const auto magenta = std::find(colours.begin(), colours.end(), sections::series_magenta & 0xF0);
    ASSERT_NE(magenta, colours.end());
    EXPECT_NE(std::find(magenta, colours.end(), sections::series_yellow), colours.end());
    EXPECT_EQ(error_sounds(), 0);
}

TEST_F(Section4Test, AfterTheChartReturnsWithSpaceEscLeavesTheTopicAgain) {
    type({key_f5, key_esc, key_space, key_esc});
    EXPECT_EQ(run_node(13, sections::risk_return_topic, 65), 27);
    // Esc inside the chart is ignored without a sound; the keys are as the node armed them.
    EXPECT_EQ(error_sounds(), 0);
    EXPECT_TRUE(ui::key_set_has(27));
    EXPECT_TRUE(ui::key_set_has(32));
    EXPECT_FALSE(ui::key_set_has(sections::key_f3));
    EXPECT_FALSE(ui::key_set_has(sections::key_f5));
}

TEST_F(Section4Test, F4InAChartOpensTheFundPickerAndAFundMarkedThereIsInTheLetter) {
    // Category 3, its second fund, its description, order it; out of the list and the
    // category menu, back to the chart, which Esc leaves.
    type({key_f4, key_down, key_down, key_enter, key_down, key_enter, key_enter, key_esc, key_esc, key_esc});
    EXPECT_EQ(run_node(14, sections::risk_return_chart, 32), 27);
    EXPECT_EQ(section5_state().literature[0], 1);
    EXPECT_EQ(section5_state().fund_selected[2][1], 1);
    EXPECT_FALSE(sections::main_menu_visited(4));
    EXPECT_NE(sections::letter_text().find("|  " + sections::fund_name(2, 1) + "|"), std::string::npos);
}

// The picker opened and left with nothing marked wants no prospectus in section 5.
TEST_F(Section4Test, F4InAChartWithNothingMarkedOrdersNoProspectus) {
    type({key_f4, key_esc, key_esc});
    EXPECT_EQ(run_node(14, sections::risk_return_chart, 32), 27);
    EXPECT_EQ(section5_state().literature[0], 0);
    EXPECT_EQ(sections::letter_text().find("Prospectus"), std::string::npos);
}

TEST_F(Section4Test, TheThirdTopicRunsThePickerInSection4Mode) {
    type({key_esc});
    const int result = run_node(19, sections::portfolio_topic, 67);
    EXPECT_EQ(result, 136);
    EXPECT_EQ(frame::node_transition(19, result), 10);
    EXPECT_EQ(section4_state().topics[2], 1);
    EXPECT_EQ(screen_text(1, 4, 36), " Building Your Retirement Portfolio ");
}

} // namespace
