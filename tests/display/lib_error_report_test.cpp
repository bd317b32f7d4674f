/*
 * Runs the library error report against a fake host, with queued keys as the keyboard and a
 * captured console as the screen. Setup resets the machine, video and error state, so each fixture
 * test starts in the mode that ends the program and has to select mode 1 to get the code back. A
 * report waits for one key, so a test queues a key before each nonzero code it sets. The text
 * table is checked on its own, without the fixture.
 */
#include "base/lib_error.h"

#include "base/video.h"
#include "support/fake_host.h"

#include <gtest/gtest.h>

using namespace display;

namespace {

struct LibError : ::testing::Test {
    test_support::FakeHost host;
    void SetUp() override {
        test_support::fresh_machine(host);
        video_state_reset();
        lib_error_reset();
    }
    void TearDown() override { lib_error_reset(); }
    void type_key() { host.keys.emplace_back(' ', 0x39); }
    bool shown(const std::string& line) const { return host.console.find(line) != std::string::npos; }
};

} // namespace

TEST_F(LibError, CodeZeroIsSilent) {
    lib_error_mode(1);
    EXPECT_EQ(lib_error_set(0, "scp_load"), 0);   // no key is queued: a wait would end the run
    EXPECT_EQ(lib_error_get(), 0);
    EXPECT_EQ(host.console, "");
}

TEST_F(LibError, ReturningModeShowsTheLineAndReturnsTheCode) {
    lib_error_mode(1);
    type_key();
    EXPECT_EQ(lib_error_set(7, "glib open"), 7);
    EXPECT_TRUE(shown("BKL Error (glib open): Error reading file")) << host.console;
    EXPECT_TRUE(host.keys.empty()) << "the report waits for a key";
    EXPECT_EQ(lib_error_get(), 7);
    EXPECT_EQ(video_get_mode(), 0);

    // The code stays until the next error is set.
    host.console.clear();
    type_key();
    EXPECT_EQ(lib_error_set(16, "scp_load"), 16);
    EXPECT_TRUE(shown("BKL Error (scp_load): Not enough memory for inbuffer")) << host.console;
    // Code 0 shows nothing and needs no key, yet it still replaces the stored 16.
    EXPECT_EQ(lib_error_set(0, "scp_load"), 0);
    EXPECT_EQ(lib_error_get(), 0);
}

TEST_F(LibError, ReportFromGraphicsLeavesTextMode) {
    video_set_mode(1);
    lib_error_mode(1);
    type_key();
    EXPECT_EQ(lib_error_set(10, "tcp_get"), 10);
    EXPECT_TRUE(shown("BKL Error (tcp_get): Unknown compression"));
    EXPECT_EQ(video_get_mode(), 0);
}

TEST_F(LibError, EndingModeEndsTheProgramAfterTheKey) {
    type_key();
    // Starts at -1 so that a call which returns without throwing fails the status check.
    int status = -1;
    try {
        lib_error_set(13, "cga_anim_run");
    } catch (const pc::Exit& e) {
        status = e.status;
    }
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(shown("BKL Error (cga_anim_run): Corrupted data"));
    EXPECT_TRUE(host.keys.empty());
}

TEST_F(LibError, OnlyModesZeroAndOneAreTaken) {
    lib_error_mode(1);
    lib_error_mode(2);
    lib_error_mode(-1);
    type_key();
    EXPECT_EQ(lib_error_set(4, "calvo.glb"), 4);   // still returning

    lib_error_mode(0);
    // If 2 were taken as a returning mode, the call below would return 4 and not throw.
    lib_error_mode(2);
    type_key();
    EXPECT_THROW(lib_error_set(4, "calvo.glb"), pc::Exit);
}

TEST_F(LibError, NamesAreNotFormats) {
    lib_error_mode(1);
    type_key();
    // A name used as a format would have its %s replaced or read a missing argument; the line must
    // show it unchanged.
    lib_error_set(5, "100%s.scp");
    EXPECT_TRUE(shown("BKL Error (100%s.scp): Error in hdr"));
}

TEST(LibErrorTable, Texts) {
    EXPECT_STREQ(lib_error_text(0), "No library error");
    EXPECT_STREQ(lib_error_text(9), "Error freeing");
    EXPECT_STREQ(lib_error_text(11), "Unknown effect #");
    EXPECT_STREQ(lib_error_text(16), "Not enough memory for inbuffer");
    // Code 17 has no text of its own and gets the fallback.
    EXPECT_STREQ(lib_error_text(17), "Unknown library error");
}
