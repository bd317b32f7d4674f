// A small cell picture shown with a couple of effects, written as PNG files into the
// build directory for a person to look at: tcp_explode_*.png, tcp_columns_*.png,
// tcp_collapse.png.
#include "cell_picture_fixture.h"

#include "host/console_font.h"
#include "host/png.h"
#include "pc/video.h"
#include "text/text_mode.h"

using namespace display;
using namespace cell_test;

namespace {

class CellPicturePng : public CellPictureTest {
protected:
    // Puts `screen` into text memory and writes its PNG.
    void write_png(const Screen& screen, const std::string& name) {
        for (int i = 0; i < 4000; ++i) pc::poke(0xB800, static_cast<uint16_t>(i), screen[i]);
        pc::Frame frame;
        pc::video_render(frame, false);
        const std::string path = std::string(NESTPLAN_BUILD_DIR) + "/" + name;
        EXPECT_TRUE(host::png_write(path, frame)) << path;
    }

    // A framed clip with a title and a bar chart, in the workbook's colours.
    static CellRecord* sample_picture() {
        CellRecord* r = tcp_make_buffer(20, 6, 40, 13);
        tcp_fill(r, ' ', 0x90);
        for (int c = 20; c < 60; ++c) {
            text::cell_record_put(196, 0x9F, 6, c, r);
            text::cell_record_put(196, 0x9F, 18, c, r);
        }
        for (int row = 6; row <= 18; ++row) {
            text::cell_record_put(179, 0x9F, row, 20, r);
            text::cell_record_put(179, 0x9F, row, 59, r);
        }
        text::cell_record_put(218, 0x9F, 6, 20, r);
        text::cell_record_put(191, 0x9F, 6, 59, r);
        text::cell_record_put(192, 0x9F, 18, 20, r);
        text::cell_record_put(217, 0x9F, 18, 59, r);
        const char* title = " Savings at retirement ";
        for (int i = 0; title[i]; ++i) text::cell_record_put(static_cast<uint8_t>(title[i]), 0xF0, 6, 28 + i, r);
        const int bars[] = {2, 3, 5, 6, 8, 9};
        for (int b = 0; b < 6; ++b)
            for (int h = 0; h < bars[b]; ++h)
                for (int w = 0; w < 3; ++w) text::cell_record_put(219, 0x94, 16 - h, 25 + b * 5 + w, r);
        return r;
    }
};

} // namespace

TEST_F(CellPicturePng, ExplodeAndColumnWipeLookRight) {
    std::string error;
    const auto font = host::console_font_default(error);
    if (!font) GTEST_SKIP() << error;
    pc::video_set_font(*font);

    CellRecord* picture = sample_picture();
    host.pauses_only = true;
    host.watching = true;
    tcp_disp(picture, 600, tcp_explode);
    host.watching = false;
    std::vector<Screen> pauses;
    for (const Wait& w : host.waits)
        if (w.is_pause()) pauses.push_back(w.screen);
    ASSERT_GE(pauses.size(), 3u);
    const Screen done = screen_now();
    write_png(pauses[1], "tcp_explode_1.png");
    write_png(pauses[pauses.size() / 2], "tcp_explode_2.png");
    write_png(done, "tcp_explode_3.png");

    fill_background();
    host.waits.clear();
    host.watching = true;
    tcp_disp(picture, 100, tcp_columns_out);
    host.watching = false;
    pauses.clear();
    for (const Wait& w : host.waits)
        if (w.is_pause()) pauses.push_back(w.screen);
    ASSERT_EQ(pauses.size(), 20u);
    const Screen shown = screen_now();
    write_png(pauses[7], "tcp_columns_1.png");
    write_png(shown, "tcp_columns_2.png");   // puts the whole picture back on the screen

    // The collapse over the shown picture: the old cells close into the centre.
    CellRecord* cleared = tcp_make_buffer(20, 6, 40, 13);
    tcp_fill(cleared, 176, 0x1B);
    host.waits.clear();
    host.watching = true;
    tcp_disp(cleared, 600, tcp_collapse);
    host.watching = false;
    pauses.clear();
    for (const Wait& w : host.waits)
        if (w.is_pause()) pauses.push_back(w.screen);
    ASSERT_GE(pauses.size(), 3u);
    write_png(pauses[pauses.size() / 2], "tcp_collapse.png");
    tcp_kill(cleared);
    tcp_kill(picture);
    pc::video_forget_font();
}
