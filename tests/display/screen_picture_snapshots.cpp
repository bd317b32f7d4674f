// A small scene drawn with the primitives, captured as a picture and shown again with
// several effects; the frames a person would see half-way through and at the end are
// written as PNG files into the build directory (scp_snaps/) for a look by eye.
#include "display/primitives.h"

#include "host/png.h"
#include "pc/video.h"
#include "screen_picture_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace display;
using namespace scp_test;

namespace {

const std::filesystem::path snap_dir = std::filesystem::path(NESTPLAN_BUILD_DIR) / "scp_snaps";

void snap(const std::string& name) {
    pc::Frame frame;
    pc::video_render(frame, false);
    ASSERT_EQ(frame.width, 320);
    ASSERT_EQ(frame.height, 200);
    ASSERT_TRUE(host::png_write((snap_dir / (name + ".png")).string(), frame)) << name;
}

// A cyan panel with a red block, a white frame, a dashed diagonal and a glyph.
void draw_scene() {
    rect_fill(1, 80, 50, 239, 149);
    rect_fill(2, 100, 70, 159, 109);
    rect_draw(solid_pattern(3), 84, 54, 235, 145);
    line_draw(0x0F0F, 90, 140, 230, 60);   // two white, two black, repeating
    static const uint8_t nest[] = {0x18, 0x00, 0x3C, 0x00, 0x7E, 0x00, 0xFF, 0xC0,
                                   0x81, 0x40, 0xBD, 0x40, 0xA5, 0x40, 0xFF, 0xC0};
    for (int dy = 0; dy < 3; ++dy)
        for (int dx = 0; dx < 3; ++dx) bitmap_draw(180 + dx * 14, 100 + dy * 12, 8, 10, 3, nest, nullptr);
}

TEST(EffectSnapshots, SceneThroughSeveralEffects) {
    std::filesystem::create_directories(snap_dir);
    PictureBench bench;
    video_state_reset();
    video_detect();
    video_set_mode(1);

    draw_scene();
    snap("scene");
    const Bytes scene = screen_bytes();
    Picture* picture = scp_get(80, 50, 160, 100);
    ASSERT_NE(picture, nullptr);

    struct Run {
        int effect;
        const char* name;
        std::size_t snap_at;   // the pause after which to snap the half-way frame
        uint8_t background;
    };
    const Run runs[] = {
        {1, "wipe_left", 20, 0x00},   {4, "wipe_centre", 10, 0x00}, {12, "wipe_middle", 50, 0x00},
        {20, "dissolve", 1, 0xAA},    {25, "slide_down", 50, 0x00}, {27, "slide_right", 20, 0x00},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.name);
        fill_screen(run.background);
        std::size_t pauses = 0;
        bench.host.on_pause = [&] {
            if (++pauses == run.snap_at) snap(std::string(run.name) + "_half");
        };
        ASSERT_EQ(scp_disp(picture, 0, 2000, 0, 0, run.effect), 0);
        bench.host.on_pause = nullptr;
        snap(std::string(run.name) + "_end");
        for (int r = 0; r < 100; ++r)
            for (int c = 0; c < 40; ++c) ASSERT_EQ(screen_byte(50 + r, 20 + c), scene[(50 + r) * 80 + 20 + c]);
    }

    // The XOR draw over red and white stripes, and again to take it away.
    for (int row = 0; row < 200; ++row)
        for (int c = 0; c < 80; ++c) set_screen_byte(row, c, (row / 8) % 2 ? 0xAA : 0xFF);
    const Bytes stripes = screen_bytes();
    ASSERT_EQ(scp_disp(picture, 0, 0, 0, 0, 29), 0);
    snap("xor_once");
    ASSERT_EQ(scp_disp(picture, 0, 0, 0, 0, 29), 0);
    snap("xor_twice");
    EXPECT_EQ(screen_bytes(), stripes);
    scp_kill(picture);
}

} // namespace
