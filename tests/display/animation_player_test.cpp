// The sequence player on virtual time: which frame is on the screen at each hold, and
// how long the hold lasts.
#include "display/animation.h"

#include "pc/keyboard.h"
#include "screen_picture_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace display;
using namespace scp_test;

namespace {

// Every test picture is one byte wide and one row high at pixel (8, 3): byte column 2.
constexpr int pic_x = 8, pic_y = 3;
// Frame 3 becomes 0x33. For frames 1 to 9 the byte is a nonzero multiple of 0x11, so the pause
// hook can divide it back into the frame number.
uint8_t frame_byte(int k) { return static_cast<uint8_t>(0x11 * k); }

// What the player did, in order: a frame number seen on the screen at a hold (with the
// hold's length), or a callback's call.
struct Step {
    // A hold that finds none of the test pictures on the screen is stored as -1.
    int frame;            // 1..9 a picture, 0 a callback
    uint64_t us;          // the hold; 0 for a callback
    bool operator==(const Step&) const = default;
};
// Lets a failed comparison of step lists print readable entries; only frame 0 prints as a
// callback, so a -1 shows up as "frame -1".
std::ostream& operator<<(std::ostream& os, const Step& s) {
    return os << (s.frame ? "frame " + std::to_string(s.frame) : std::string("callback")) << " "
              << s.us;
}
using Steps = std::vector<Step>;

// The callback is a plain function and cannot capture the fixture, so it reaches the running test
// through these globals. SetUp gives them fresh values before each test.
Steps* current_steps = nullptr;
int callback_calls = 0;
// The value -1 turns typing off, since the call count it is compared with is at least 1 by then.
int keys_on_call = -1;           // the call at which the callback types keys
int keys_per_call = 1;
uint16_t last_args[5] = {};

void record_callback(uint16_t a, uint16_t b, uint16_t c, uint16_t d, uint16_t e) {
    ++callback_calls;
    last_args[0] = a, last_args[1] = b, last_args[2] = c, last_args[3] = d, last_args[4] = e;
    if (current_steps) current_steps->push_back({0, 0});
    // The count has already been raised, so the first call is number 1. The keys arrive while the
    // player is still inside the frame list, after the step was noted.
    if (callback_calls == keys_on_call)
        for (int i = 0; i < keys_per_call; ++i) pc::keyboard_push('q', 16);
}

// Writes f1.scl to f9.scl to the drive and notes what is on the screen at every pause of the host,
// so that a test can compare the whole run with one list of steps.
class AnimPlayer : public ::testing::Test {
protected:
    PictureBench bench;
    Steps steps;

    void SetUp() override {
        anim_state_reset();
        for (int k = 1; k <= 9; ++k)
            bench.write("f" + std::to_string(k) + ".scl",
                        scp_file({pic_x, pic_y, 4, 1}, Bytes{frame_byte(k)}));
        // The hook reads the newest entry of pauses_us, so the host must have stored the length of
        // the pause before calling it. Pauses made by a display effect come through here as well
        // as holds.
        bench.host.on_pause = [this] {
            const uint64_t hold = bench.host.pauses_us.back();
            const uint8_t b = screen_byte(pic_y, pic_x / 4);
            // A blank byte must be ruled out first, because 0 also divides evenly by 0x11. For
            // example 0x22 gives 2, while 0x12 gives -1.
            steps.push_back({b != 0 && b % 0x11 == 0 ? b / 0x11 : -1, hold});
        };
        current_steps = &steps;
        callback_calls = 0;
        keys_on_call = -1;
        keys_per_call = 1;
    }
    void TearDown() override {
        // The list belongs to the fixture and dies with it, so the global pointer is cleared
        // before that.
        current_steps = nullptr;
        anim_state_reset();
    }

    // Loads, plays and frees, as the screens do.
    void play(AnimSequence& s, int expected_run = 0) {
        // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
        ASSERT_EQ(cga_anim_load(s), 0);
        EXPECT_EQ(cga_anim_run(s), expected_run);
        EXPECT_EQ(cga_anim_kill(s), 0);
    }
};

// Times are kept in microseconds, so 100 * ms is 100,000.
constexpr uint64_t ms = 1000;

// Frames f1, f2, ... each held 100 ms with the plain copy.
constexpr AnimFrame plain_frames[] = {
    {"f1.scl", 0, 0, 10}, {"f2.scl", 0, 0, 10}, {"f3.scl", 0, 0, 10}, {"f4.scl", 0, 0, 10},
};

TEST_F(AnimPlayer, ForwardsPlaysEveryFrameEachTime) {
    struct Case {
        uint16_t repeat;
        Steps expected;
    };
    const Case cases[] = {
        {1, {{1, 100 * ms}, {2, 100 * ms}, {3, 100 * ms}}},
        {2, {{1, 100 * ms}, {2, 100 * ms}, {3, 100 * ms}, {1, 100 * ms}, {2, 100 * ms}, {3, 100 * ms}}},
    };
    for (const Case& c : cases) {
        steps.clear();
        // The count is 3 although plain_frames has four entries, so a frame 4 among the steps
        // would mean that the count was not respected.
        const AnimTable table{"t", 3, anim_forwards, c.repeat, plain_frames};
        AnimSequence s(table);
        play(s);
        EXPECT_EQ(steps, c.expected) << "repeat " << c.repeat;
    }
}

// The turning frames are not shown twice. With n frames and r repeats there are 2 * (n - 1) * r +
// 1 holds: 3 frames with repeat 2 give 2 * 2 * 2 + 1 = 9, and a single frame gives 1 whatever the
// repeat.
TEST_F(AnimPlayer, BackAndForthEndsOnTheFirstFrame) {
    struct Case {
        uint16_t frames, repeat;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {3, 1, {1, 2, 3, 2, 1}},
        {3, 2, {1, 2, 3, 2, 1, 2, 3, 2, 1}},
        {4, 1, {1, 2, 3, 4, 3, 2, 1}},
        {2, 1, {1, 2, 1}},
        {1, 3, {1}},   // nothing to go back and forth over
    };
    for (const Case& c : cases) {
        steps.clear();
        const AnimTable table{"t", c.frames, anim_back_and_forth, c.repeat, plain_frames};
        AnimSequence s(table);
        play(s);
        std::vector<int> shown;
        for (const Step& st : steps) {
            shown.push_back(st.frame);
            EXPECT_EQ(st.us, 100 * ms);
        }
        EXPECT_EQ(shown, c.shown) << c.frames << " frames, repeat " << c.repeat;
    }
}

// A hold of 25 is 250 ms. The clock check also shows that loading and the plain copy take no
// virtual time.
TEST_F(AnimPlayer, HoldIsInTensOfMilliseconds) {
    constexpr AnimFrame frames[] = {{"f1.scl", 0, 0, 100}, {"f2.scl", 0, 0, 25}};
    const AnimTable table{"t", 2, anim_forwards, 1, frames};
    AnimSequence s(table);
    play(s);
    EXPECT_EQ(steps, (Steps{{1, 1000 * ms}, {2, 250 * ms}}));
    EXPECT_EQ(bench.host.now, 1250 * ms);
}

TEST_F(AnimPlayer, AWaitingKeyCutsOneHoldShortAndIsTaken) {
    constexpr AnimFrame frames[] = {{"f1.scl", 0, 0, 100}, {"f2.scl", 0, 0, 100}};
    const AnimTable table{"t", 2, anim_forwards, 1, frames};
    AnimSequence s(table);
    ASSERT_EQ(cga_anim_load(s), 0);
    // The key has to wait before the run starts. The first hold takes it and makes no pause, so
    // frame 1 leaves no step; with the key gone, frame 2 gets its full second.
    pc::keyboard_push('x', 45);
    EXPECT_EQ(cga_anim_run(s), 0);
    EXPECT_EQ(steps, (Steps{{2, 1000 * ms}}));   // frame 1 was shown and left at once
    EXPECT_EQ(pc::keyboard_pending(), 0u);
    EXPECT_EQ(cga_anim_kill(s), 0);
}

TEST_F(AnimPlayer, FramesGoToThePicturesOwnPlaceWithTheirEffect) {
    // The picture is 8 pixels wide, two bytes, at pixel (16, 40). Four pixels share a byte, so it
    // fills byte columns 4 and 5 of rows 40 and 41.
    bench.write("wide.scl", scp_file({16, 40, 8, 2}, Bytes{1, 2, 3, 4}));
    // Wipe downwards with a pace that pauses after each of the two rows.
    constexpr AnimFrame frames[] = {{"wide.scl", 1000, 9, 0}};
    const AnimTable table{"t", 1, anim_forwards, 1, frames};
    AnimSequence s(table);
    play(s);
    EXPECT_EQ(screen_byte(40, 4), 1);
    EXPECT_EQ(screen_byte(40, 5), 2);
    EXPECT_EQ(screen_byte(41, 4), 3);
    EXPECT_EQ(screen_byte(41, 5), 4);
    EXPECT_EQ(bench.host.pauses_us.size(), 2u);   // the effect's own pauses, no hold
}

// The frame's last field comes first in the call, followed by pace, effect, hold and the flag
// word. The hold value 9 is only passed on: the callback causes no pause of 90 ms.
TEST_F(AnimPlayer, CallbackFrameGetsItsFiveValues) {
    constexpr AnimFrame frames[] = {
        {"f1.scl", 0, 0, 10},
        {nullptr, 7, 8, 9, anim_callback_flag | 0x05, record_callback, 1234},
        {"f2.scl", 0, 0, 10},
    };
    const AnimTable table{"t", 3, anim_forwards, 1, frames};
    AnimSequence s(table);
    play(s);
    EXPECT_EQ(steps, (Steps{{1, 100 * ms}, {0, 0}, {2, 100 * ms}}));
    EXPECT_EQ(callback_calls, 1);
    // The fifth value still carries the callback flag: 0x80 | 0x05 = 0x85.
    const uint16_t expected[5] = {1234, 7, 8, 9, 0x85};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(last_args[i], expected[i]) << i;
}

// Repeat 0 means play until a key. The key is typed by the callback, after the picture's hold,
// because a hold would take it. The player then sees it before the fourth pass and leaves it for
// whoever reads the keyboard next.
TEST_F(AnimPlayer, ForwardsUntilAKeyStopsBeforeAPassAndLeavesTheKey) {
    constexpr AnimFrame frames[] = {
        {"f1.scl", 0, 0, 10},
        {nullptr, 0, 0, 0, anim_callback_flag, record_callback},
    };
    keys_on_call = 3;   // typed during the third pass, after its last picture
    const AnimTable table{"t", 2, anim_forwards, 0, frames};
    AnimSequence s(table);
    play(s);
    EXPECT_EQ(steps, (Steps{{1, 100 * ms}, {0, 0}, {1, 100 * ms}, {0, 0}, {1, 100 * ms}, {0, 0}}));
    EXPECT_EQ(pc::keyboard_pending(), 1u);
}

// Two passes run before the keys arrive, then frame 1 is shown once more. All three keys must be
// dropped before that last hold, or one of them would cut it short and its step would be missing.
TEST_F(AnimPlayer, BackAndForthUntilAKeyDropsTheKeysAndShowsFrameOne) {
    constexpr AnimFrame frames[] = {
        {"f1.scl", 0, 0, 10},
        {nullptr, 0, 0, 0, anim_callback_flag, record_callback},
    };
    keys_on_call = 2;
    keys_per_call = 3;
    const AnimTable table{"t", 2, anim_back_and_forth, 0, frames};
    AnimSequence s(table);
    play(s);
    EXPECT_EQ(steps, (Steps{{1, 100 * ms}, {0, 0}, {1, 100 * ms}, {0, 0}, {1, 100 * ms}}));
    EXPECT_EQ(pc::keyboard_pending(), 0u);
}

TEST_F(AnimPlayer, SingleFramesForTheMenus) {
    const AnimTable table{"t", 3, anim_forwards, 1, plain_frames};
    AnimSequence mine(table);
    ASSERT_EQ(cga_anim_load(mine), 0);
    // Frame numbers start at 1, so 0 is out of range and 2 is the picture filled with 0x22.
    Picture* second = cga_anim_picture(mine, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->data[0], frame_byte(2));
    EXPECT_EQ(cga_anim_picture(mine, 0), nullptr);
    EXPECT_EQ(cga_anim_picture(mine, 4), nullptr);   // past N, though the table holds it
    cga_anim_show_frame(mine, 3);
    cga_anim_show_frame(mine, 9);                    // ignored
    EXPECT_EQ(steps, (Steps{{3, 100 * ms}}));
    EXPECT_EQ(cga_anim_kill(mine), 0);
    EXPECT_EQ(cga_anim_picture(mine, 2), nullptr);
}

// A load that fails in the setting that returns codes.
TEST_F(AnimPlayer, LoadStopsAtTheFirstMissingPicture) {
    constexpr AnimFrame frames[] = {{"f1.scl"}, {"nofile.scl"}, {"f3.scl"}};
    const AnimTable table{"t", 3, anim_forwards, 1, frames};
    AnimSequence s(table);
    // Mode 1 makes a library error return a code, while mode 0 ends the program with status 1. The
    // error screen waits for a key in both, so one is queued before each call.
    lib_error_mode(1);
    bench.type_keys(1);
    EXPECT_EQ(cga_anim_load(s), -1);
    EXPECT_EQ(lib_error_get(), 4);
    // The pictures loaded before the failure stay in the sequence; the load does not undo them.
    EXPECT_NE(cga_anim_picture(s, 1), nullptr);
    EXPECT_EQ(cga_anim_picture(s, 3), nullptr);   // never loaded
    // The standard setting: the failed load has ended the program.
    AnimSequence again(table);
    lib_error_mode(0);
    bench.type_keys(1);
    EXPECT_EQ(PictureBench::exit_status([&] { cga_anim_load(again); }), 1);
    // What the failed loads left in the sequences goes with them.
}

// No key is queued here, because this failure returns -1 without an error screen. The load stops
// at the bad frame, so frame 3 stays empty.
TEST_F(AnimPlayer, CallbackFrameWithoutAFunctionFailsTheLoad) {
    constexpr AnimFrame frames[] = {
        {"f1.scl"}, {nullptr, 0, 0, 0, anim_callback_flag, nullptr}, {"f3.scl"}};
    const AnimTable table{"t", 3, anim_forwards, 1, frames};
    AnimSequence s(table);
    EXPECT_EQ(cga_anim_load(s), -1);
    EXPECT_EQ(lib_error_get(), 0);                  // no library error for it
    EXPECT_EQ(cga_anim_picture(s, 3), nullptr);
}

TEST_F(AnimPlayer, PlayModeNone) {
    constexpr AnimFrame frames[] = {{"nofile.scl"}};
    const AnimTable table{"t", 1, anim_none, 1, frames};
    AnimSequence s(table);
    EXPECT_EQ(cga_anim_load(s), 0);                  // loads nothing, so no error
    // Nothing was loaded, and kill answers 1 instead of the 0 it gives for a loaded sequence.
    EXPECT_EQ(cga_anim_kill(s), 1);
    lib_error_mode(1);
    bench.type_keys(1);
    EXPECT_EQ(cga_anim_run(s), 0);
    EXPECT_EQ(lib_error_get(), 14);
    EXPECT_NE(bench.host.console.find("BKL Error (cga_anim_load): No Anim Sequences"), std::string::npos)
        << bench.host.console;
}

TEST_F(AnimPlayer, UnknownPlayModeIsALibraryError) {
    // The second 3 is the play mode, which is neither of the two that play. The load accepts it
    // and only the run checks it, before any frame is shown.
    const AnimTable table{"t", 3, 3, 1, plain_frames};
    AnimSequence s(table);
    ASSERT_EQ(cga_anim_load(s), 0);
    lib_error_mode(1);
    bench.type_keys(1);
    EXPECT_EQ(cga_anim_run(s), -1);
    EXPECT_EQ(lib_error_get(), 15);
    EXPECT_NE(bench.host.console.find("BKL Error (cga_anim_run): Unknown animation"), std::string::npos);
    EXPECT_TRUE(steps.empty());
    lib_error_mode(0);
    bench.type_keys(1);
    EXPECT_EQ(PictureBench::exit_status([&] { cga_anim_run(s); }), 1);
    lib_error_mode(1);
    // The two failed runs have left the pictures loaded, so they still have to be freed.
    EXPECT_EQ(cga_anim_kill(s), 0);
}

// A header whose count runs past its frames: the player keeps to the frames there are.
TEST_F(AnimPlayer, FrameCountPastTheTableStaysInside) {
    constexpr AnimFrame frames[] = {{"f1.scl", 0, 0, 10}, {"f2.scl", 0, 0, 10}};
    for (uint16_t mode : {anim_forwards, anim_back_and_forth}) {
        steps.clear();
        const AnimTable table{"t", 60000, mode, 1, frames};
        AnimSequence s(table);
        play(s);
        // Two real frames give 1, 2 forwards and 1, 2, 1 back and forth, whatever the count of
        // 60000 says.
        EXPECT_EQ(steps.size(), mode == anim_forwards ? 2u : 3u);
        cga_anim_show_frame(s, 3);
        EXPECT_EQ(cga_anim_picture(s, 3), nullptr);
    }
    // No frames at all.
    steps.clear();
    // An empty list has no last frame to turn at and no first frame to end on, so nothing may be
    // shown.
    const AnimTable empty{"t", 0, anim_back_and_forth, 1, {}};
    AnimSequence e(empty);
    play(e);
    EXPECT_TRUE(steps.empty());
}

// The first kill must leave the sequence without pictures, so that the second finds a null one and
// reports error 1. In mode 1 that report still returns 0.
TEST_F(AnimPlayer, SecondKillReportsANullClipInsteadOfFreeingAgain) {
    const AnimTable table{"t", 1, anim_forwards, 1, plain_frames};
    AnimSequence s(table);
    ASSERT_EQ(cga_anim_load(s), 0);
    EXPECT_EQ(cga_anim_kill(s), 0);
    lib_error_mode(1);
    bench.type_keys(1);
    EXPECT_EQ(cga_anim_kill(s), 0);
    EXPECT_EQ(lib_error_get(), 1);
}

TEST_F(AnimPlayer, ProgramSequencesLoadFromTheirFiles) {
    // The growth chart of section 1: seven pictures, one second each.
    for (char c = 'a'; c <= 'g'; ++c)
        bench.write(std::string("1142d_") + c + ".scl",
                    scp_file({pic_x, pic_y, 4, 1}, Bytes{frame_byte(c - 'a' + 1)}));
    // This is the program's own sequence, held by reference and not a local copy; play frees its
    // pictures again at the end.
    AnimSequence& s = anim_sequence(AnimId::sec1_graph);
    EXPECT_EQ(s.table->frame_count, 7);
    play(s);
    // The first frame wipes in from the left, the others dissolve; each then holds 1 s.
    std::vector<int> held;
    for (const Step& st : steps)
        if (st.us == 1000 * ms) held.push_back(st.frame);
    EXPECT_EQ(held, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
}

// Needs no fixture, as it reads only the tables and loads no picture.
TEST(AnimTables, TheProgramsSequences) {
    struct Case {
        AnimId id;
        const char* name;
        int frames;
        const char* first;
        const char* last;
        // Only pace, effect and hold of these two are compared; the file name in them is a filler.
        // An empty {} therefore expects zero for all three.
        AnimFrame first_look, later_look;   // pace, effect and hold of frame 1 and of the rest
    };
    const Case cases[] = {
        {AnimId::opening, "opening", 6, "mm-title.scl", "mm5.scl", {"", 50, 9, 0}, {"", 30, 20, 0}},
        {AnimId::main_menu_entries, "opening", 5, "mm1.scl", "mm5.scl", {}, {}},
        {AnimId::main_menu_highlights, "opening", 5, "mmh1.scl", "mmh5.scl", {}, {}},
        {AnimId::sec1_mm, "sec1_mm", 5, "s1-title.scl", "s1-mm4.scl", {"", 50, 9, 0}, {"", 30, 20, 0}},
        {AnimId::sec1_menu_entries, "opening", 4, "s1-mm1.scl", "s1-mm4.scl", {}, {}},
        {AnimId::sec1_menu_highlights, "opening", 4, "s1-mmh1.scl", "s1-mmh4.scl", {}, {}},
        {AnimId::sec1_graph, "sec1_graph", 7, "1142d_a.scl", "1142d_g.scl", {"", 50, 1, 100}, {"", 30, 20, 100}},
    };
    for (const Case& c : cases) {
        const AnimTable& t = *anim_sequence(c.id).table;
        // Several sequences share the name "opening", so a failure is labelled with the first file
        // instead.
        SCOPED_TRACE(c.first);
        EXPECT_STREQ(t.name, c.name);
        EXPECT_EQ(t.mode, anim_forwards);
        EXPECT_EQ(t.repeat, 1);
        ASSERT_EQ(t.frame_count, c.frames);
        // The stored count must match the real list. This is an ASSERT because front() and back()
        // below need a list that is not empty.
        ASSERT_EQ(t.frames.size(), static_cast<std::size_t>(c.frames));
        EXPECT_STREQ(t.frames.front().file, c.first);
        EXPECT_STREQ(t.frames.back().file, c.last);
        for (std::size_t k = 0; k < t.frames.size(); ++k) {
            const AnimFrame& want = k == 0 ? c.first_look : c.later_look;
            const AnimFrame& f = t.frames[k];
            EXPECT_EQ(f.pace, want.pace) << k;
            EXPECT_EQ(f.effect, want.effect) << k;
            EXPECT_EQ(f.hold, want.hold) << k;
            EXPECT_FALSE(f.is_callback()) << k;
        }
    }
}

} // namespace
