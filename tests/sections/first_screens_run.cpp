// The first screens run through the screen-graph driver, as the program runs them, and
// snapshots of them for a person to look at.
#include "frame/program.h"
#include "sections/main_menu.h"
#include "sections_fixture.h"

namespace {

using namespace sections_test;

class FirstScreensRun : public SectionsTest {
protected:
    int run_program() {
        text::font_state_reset();
        // The run can end by a return or by a thrown pc::Exit; both become a plain status here.
        try {
            return frame::program_main({});
        } catch (const pc::Exit& e) {
            return e.status;
        }
    }
};

int straight_back_to_the_menu(int) { return 27; }   // a section left at once with Esc

TEST_F(FirstScreensRun, IntroMenuAndClosingLeadToTheEndOfTheRun) {
    type({key_esc});
    EXPECT_EQ(run_program(), 0);
    // Each out value is the next node's in value. The intro leaves the one Esc for the menu.
    EXPECT_EQ(trace_lines("node"), (std::vector<std::string>{"node 1 in 0 out 32", "node 2 in 32 out 27",
                                                             "node 3 in 27 out 27"}));
    EXPECT_EQ(trace_lines("end"), std::vector<std::string>{"end 27"});
    EXPECT_EQ(display::video_get_mode(), 0);   // the program ends in text mode
}

TEST_F(FirstScreensRun, APickLeadsToItsSectionAndBackToTheMenuWithItsMark) {
    frame::screen_graph_set_handler(23, straight_back_to_the_menu);
    type({digit('3'), key_esc});
    EXPECT_EQ(run_program(), 0);
    // 51 is the character '3'. A section's 27 leads back to node 2, but node 2's own 27 leads on
    // to node 3.
    EXPECT_EQ(trace_lines("node"),
              (std::vector<std::string>{"node 1 in 0 out 32", "node 2 in 32 out 51", "node 23 in 51 out 27",
                                        "node 2 in 27 out 27", "node 3 in 27 out 27"}));
    EXPECT_EQ(trace_lines("end"), std::vector<std::string>{"end 27"});
    ASSERT_EQ(host.at_key_wait.size(), 2u);
    const Bytes& back = host.at_key_wait[1].screen;
    EXPECT_EQ(mark_colour(back, 2), sections::menu_mark_colour);
    EXPECT_EQ(item_fill(back, 2), highlight_colour);
}

TEST_F(FirstScreensRun, Snapshots) {
    if (!boot(true)) GTEST_SKIP() << "no console font on this machine";
    frame::screen_graph_set_handler(35, straight_back_to_the_menu);
    type({key_down, key_f1, key_space, key_enter, key_esc});
    EXPECT_EQ(run_program(), 0);
    ASSERT_GE(host.holds.size(), 3u);   // the three boxes, then the text's own pause
    // The waits come before Down, F1, Space, Enter and Esc in turn, so shot 2 has the help open.
    ASSERT_EQ(host.at_key_wait.size(), 5u);
    ASSERT_GE(host.wipe_starts.size(), 3u);
    EXPECT_TRUE(snap("sections_intro_box.png", host.holds[2].screen));
    EXPECT_TRUE(snap("sections_intro.png", host.wipe_starts[0].screen));
    EXPECT_TRUE(snap("sections_menu.png", host.at_key_wait[1].screen));
    EXPECT_TRUE(snap("sections_menu_help.png", host.at_key_wait[2].screen));
    EXPECT_TRUE(snap("sections_menu_again.png", host.at_key_wait[4].screen));
    // Counted from the end, because the closing's last two wipes start from its first and second
    // pictures.
    EXPECT_TRUE(snap("sections_closing.png", host.wipe_starts[host.wipe_starts.size() - 2].screen));
}

} // namespace
