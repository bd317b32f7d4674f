// The example cell panel of content/pictures, loaded by the program and shown on the
// headless text screen; the snap is written to pictures/example_tcp.png in the build
// directory for a person to look at.
#include "scpc_fixture.h"

#include "common/host_files.h"
#include "host/console_font.h"
#include "host/png.h"
#include "pc/video.h"

using namespace picture_test;

namespace {

const std::filesystem::path tcp_source_dir = NESTPLAN_SOURCE_DIR;
const std::filesystem::path tcp_snap_dir = std::filesystem::path(NESTPLAN_BUILD_DIR) / "pictures";

TEST(TcpcExample, TheFramedPanelCompilesLoadsAndIsShown) {
    const auto text = tools::read_file_text(tcp_source_dir / "content/pictures/example.tcp.txt");
    ASSERT_TRUE(text);
    const tools::CellPictureResult r = tools::tcp_compile("example.tcp.txt", *text);
    ASSERT_TRUE(r.errors.empty()) << joined(r.errors);

    LoadBench bench(r.file, 0);
    display::CellRecord* record = display::tcp_load("PIC.TCP");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->x(), 17);
    EXPECT_EQ(record->y(), 5);
    const auto cell = [&](int x, int y) { return record->cells()[(y * record->width() + x) * 2]; };
    const auto attr = [&](int x, int y) { return record->cells()[(y * record->width() + x) * 2 + 1]; };
    EXPECT_EQ(attr(0, 0), 0xF1);     // the panel's side bar
    EXPECT_EQ(cell(3, 1), 201);      // the heading's double frame
    EXPECT_EQ(attr(3, 1), 0x1E);
    EXPECT_EQ(cell(3, 5), 'Y');
    EXPECT_EQ(cell(20, 7), 219);     // the first bar
    display::tcp_disp(record, 0, display::tcp_plain);
    display::tcp_kill(record);

    std::string error;
    const auto font = host::console_font_default(error);
    if (!font) GTEST_SKIP() << "no console font for the snap: " << error;
    pc::video_set_font(*font);
    display::cursor_hide();
    pc::Frame frame;
    pc::video_render(frame, false);
    EXPECT_EQ(frame.width, 640);
    std::filesystem::create_directories(tcp_snap_dir);
    EXPECT_TRUE(host::png_write((tcp_snap_dir / "example_tcp.png").string(), frame));
}

} // namespace
