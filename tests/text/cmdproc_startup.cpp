// A whole run: start-up installs the box-draw hook and the box record, so the first
// screen's box commands fill the record and CBOX draws it.
#include "cmdproc_fixture.h"
#include "frame/frame_fixture.h"
#include "frame/program.h"

namespace {

// Runs the whole program with test fonts on its drive and a handler in place for screen 1. The
// handler works inside the run and copies what it finds into one shared record, which the test
// checks after the run has exited.
struct SeenAtStart {
    bool hook = false;
    bool record = false;
    int box_x = -1;
    int fill_pixel = -1;
};
SeenAtStart seen;

int first_screen(int) {
    display::display_switch(1);
    seen.hook = text::box_draw_hook() == text::box_draw;
    // Compares addresses, so the record that start-up installed must be the very object the box
    // commands fill, not an equal one.
    seen.record = text::box_record() == &text::box_command();
    text::do_text(".BOXX 40");
    text::do_text(".CBOX 2");
    seen.box_x = text::box_command().x;
    seen.fill_pixel = cmd_test::pixel_at(60, 50);
    return 0;
}

class CmdprocStartup : public frame_test::FrameRun {
protected:
    void SetUp() override {
        FrameRun::SetUp();
        reset();
    }
    void TearDown() override {
        reset();
        FrameRun::TearDown();
    }
    static void reset() {
        text::font_state_reset();
        text::gfx_state_clear();
        text::box_command_reset();
    }
};

TEST_F(CmdprocStartup, BoxCommandsWorkFromTheFirstScreen) {
    write_data_files();
    for (const char* name : {"big16.set", "small9.set", "tiny7.set", "bold.set"}) {
        const cmd_test::Bytes font = cmd_test::set_file({});
        write_file(name, std::vector<char>(font.begin(), font.end()));
    }
    frame::screen_graph_set_handler(1, first_screen);
    // Back to failing values, so a run in which the handler is not called cannot pass: box_x would
    // stay -1 instead of 40.
    seen = {};
    EXPECT_EQ(frame_test::exit_status_of([] { return frame::program_main({}); }), 0);
    EXPECT_TRUE(seen.hook);
    EXPECT_TRUE(seen.record);
    EXPECT_EQ(seen.box_x, 40);
    EXPECT_EQ(seen.fill_pixel, 2) << "the default fill colour, 170 mod 4";
}

} // namespace
