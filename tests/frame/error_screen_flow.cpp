/*
 * Calls frame::error_screen with scripted keys on a fake host and checks what is left behind: the
 * console text, the display mode and the characters in text memory. With a first argument of 0 the
 * call ends the program, and exit_status_of turns that into a status; with 1 it returns to the
 * test. Each test queues its key before the call, which waits for one.
 */
#include "base/error_screen.h"
#include "frame_fixture.h"
#include "pc/memory.h"
#include "pc/video.h"

namespace {

using frame_test::exit_status_of;
using frame_test::FrameRun;

class ErrorScreen : public FrameRun {
protected:
    // A cell takes two bytes with the character first, so row 0, column 3 is read at offset 6 and
    // the attribute bytes are skipped.
    std::string text_row(int row, int length) {
        std::string s;
        for (int i = 0; i < length; ++i)
            s += static_cast<char>(pc::peek(0xB800, static_cast<uint16_t>(2 * (row * 80 + i))));
        return s;
    }
};

TEST_F(ErrorScreen, EndsTheProgramAfterAKeyWhenItMayNotContinue) {
    host.keys = {{'x', 45}};
    const int status = exit_status_of([] {
        frame::error_screen(0, "Error.  Handle %d out of range\n", 12);
        // Reached only if the call returns, and then -1 fails the status check.
        return -1;
    });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(host.console, "Error.  Handle 12 out of range\r\n");
    EXPECT_TRUE(host.keys.empty());
    EXPECT_EQ(display::video_get_mode(), 0);
}

TEST_F(ErrorScreen, ReturnsToTheGraphicsModeItFound) {
    display::video_set_mode(1);
    host.keys = {{' ', 57}};
    frame::error_screen(1, "%s", "Cannot read file");
    EXPECT_EQ(host.console, "Cannot read file");
    EXPECT_EQ(display::video_get_mode(), 1);
    // Display mode 1 is BIOS mode 4, so the adapter itself must be back in graphics, not just the
    // recorded mode.
    EXPECT_EQ(pc::video_bios_mode(), 4);
    EXPECT_TRUE(host.keys.empty());
}

TEST_F(ErrorScreen, ClearsATextScreenBeforeTheMessage) {
    display::video_set_mode(0);
    display::cell_write("old words that must go", 7, 0, 0);
    host.keys = {{13, 28}};
    EXPECT_EQ(exit_status_of([] {
                  frame::error_screen(0, "New");
                  return -1;
              }),
              1);
    // Three letters and 19 blanks span the 22 characters of the old text, so any remnant of it
    // would show.
    EXPECT_EQ(text_row(0, 22), "New" + std::string(19, ' '));
}

TEST_F(ErrorScreen, ClearsTheTextScreenAgainBeforeItReturns) {
    display::video_set_mode(0);
    host.keys = {{13, 28}};
    frame::error_screen(1, "New");
    EXPECT_EQ(host.console, "New");
    EXPECT_EQ(text_row(0, 3), "   ");
    EXPECT_EQ(display::video_get_mode(), 0);
}

TEST_F(ErrorScreen, StaysInTextModeWhenNoModeWasSet) {
    display::video_mark_mode(-1);
    host.keys = {{13, 28}};
    frame::error_screen(1, "Message");
    EXPECT_EQ(display::video_get_mode(), 0);
    EXPECT_TRUE(pc::video_text_mode());
    EXPECT_EQ(text_row(0, 7), "Message");   // not cleared: the display stays as it is
}

} // namespace
