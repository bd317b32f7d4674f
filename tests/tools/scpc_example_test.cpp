// The example title picture of content/pictures, compiled with the fonts of content/fonts,
// loaded by the program and shown on the headless screen; the snap is written to
// pictures/example_scp.png (and example_scp_xor.png) in the build directory for a person
// to look at.
#include "scpc_fixture.h"

#include "common/host_files.h"
#include "host/png.h"
#include "pc/video.h"

using namespace picture_test;

namespace {

const std::filesystem::path source_dir = NESTPLAN_SOURCE_DIR;
const std::filesystem::path snap_dir = std::filesystem::path(NESTPLAN_BUILD_DIR) / "pictures";

// The program's four fonts, compiled from their sources.
class ContentFonts {
public:
    ContentFonts() {
        for (const char* name : {"big16", "small9", "tiny7", "bold"}) {
            const std::filesystem::path src = source_dir / "content/fonts" / (std::string(name) + ".txt");
            const auto text = tools::read_file_text(src);
            EXPECT_TRUE(text) << src;
            if (!text) continue;
            const tools::FontResult font = tools::font_compile(*text, src.string());
            EXPECT_TRUE(font.errors.empty()) << joined(font.errors);
            tools_test::write_host(dir_.path() / (std::string(name) + ".set"), font.set_file);
        }
    }
    const std::filesystem::path& path() const { return dir_.path(); }

private:
    tools::TempDir dir_;
};

void snap(const Bytes& file, int effect, const std::string& name) {
    LoadBench bench(file, 1);
    display::Picture* p = display::scp_load("PIC.SCP");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(display::scp_disp(p, 0, 0, 0, 0, effect), 0);
    display::scp_kill(p);
    pc::Frame frame;
    pc::video_render(frame, false);
    EXPECT_EQ(frame.width, 320);
    std::filesystem::create_directories(snap_dir);
    EXPECT_TRUE(host::png_write((snap_dir / name).string(), frame)) << name;
}

TEST(ScpcExample, TheTitlePictureCompilesLoadsAndIsShown) {
    const ContentFonts fonts;
    const auto text = tools::read_file_text(source_dir / "content/pictures/example.scp.txt");
    ASSERT_TRUE(text);
    const tools::ScreenPictureResult r = scp_ok(*text, 0, fonts.path());
    ASSERT_FALSE(r.file.empty());
    EXPECT_NE(r.kind, 'X');

    const Bytes screen = shown(r.file);
    ASSERT_EQ(screen.size(), 320u * 200u);
    const auto at = [&](int x, int y) { return screen[static_cast<std::size_t>(y * 320 + x)]; };
    EXPECT_EQ(at(32, 36), 3);            // the white frame's corner
    EXPECT_EQ(at(31, 36), 0);            // outside the clip
    EXPECT_EQ(at(32 + 250, 36 + 30), 1); // the cyan band
    EXPECT_EQ(at(32 + 230, 36 + 109), 2);   // the tallest bar, at its foot
    EXPECT_EQ(at(32 + 230, 36 + 52), 2);    // ... and at its top
    int title = 0;
    for (int y = 36 + 4; y < 36 + 22; ++y)
        for (int x = 32 + 40; x < 32 + 216; ++x) title += at(x, y) == 3;
    EXPECT_GT(title, 100) << "the title's white pixels";

    snap(r.file, 0, "example_scp.png");
    const tools::ScreenPictureResult x = scp_ok(*text, 'X', fonts.path());
    EXPECT_EQ(shown(x.file, 29), screen);
    snap(x.file, 29, "example_scp_xor.png");
}

} // namespace
