// The first screens with the real data set: the program runs headless from the intro
// through the main menu to the closing screen, and what it shows stays where the
// screens leave room for it. The manifest names everything these screens look up.
#include "common/manifest.h"
#include "common/host_files.h"

#include <gtest/gtest.h>
#include <png.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path data_dir = fs::path(NESTPLAN_BUILD_DIR) / "data";

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A snap as RGB pixels.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    std::array<uint8_t, 3> at(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
};

std::optional<Image> read_png(const fs::path& path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return std::nullopt;
    png.format = PNG_FORMAT_RGB;
    Image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgb.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) {
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

// The pixels of a rectangle that differ from `colour`.
int pixels_not(const Image& image, int x, int y, int width, int height, std::array<uint8_t, 3> colour) {
    int n = 0;
    for (int yy = y; yy < y + height; ++yy)
        for (int xx = x; xx < x + width; ++xx) n += image.at(xx, yy) != colour;
    return n;
}

constexpr std::array<uint8_t, 3> black{0, 0, 0};

class FirstScreens : public ::testing::Test {
protected:
    fs::path dir_;
    void SetUp() override {
        if (!fs::exists(data_dir / "calvo.glb")) GTEST_SKIP() << "the data set is not built";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() / ("nestplan-first-screens-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // Runs the program from the empty test directory with the built data set and the
    // key script; returns its exit status.
    int run(const std::string& keys) {
        std::ofstream(dir_ / "keys.txt") << keys << "\n";
        const std::string cmd = "cd '" + dir_.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" +
                                NESTPLAN_BINARY + "' --host=headless --data='" + data_dir.string() +
                                "' --keys-file=keys.txt --snap-dir=snaps --trace=trace.txt >out.txt 2>err.txt </dev/null";
        const int raw = std::system(cmd.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    fs::path snap(int n) const {
        char name[16];
        std::snprintf(name, sizeof name, "%03d.png", n);
        return dir_ / "snaps" / name;
    }
    std::string err() const { return slurp(dir_ / "err.txt") + slurp(dir_ / "out.txt"); }
};

} // namespace

TEST_F(FirstScreens, ATourFromTheIntroThroughTheMenuToTheEnd) {
    // Snaps in the holds of the three intro boxes and of the opening picture; at the
    // menu, after a move, in the help box and back; on both closing pictures.
    const int status = run("+1000:snap +3000:snap +3000:snap +4000:snap "
                           "snap down snap f1 snap space snap esc +2000:snap +9000:snap");
    ASSERT_EQ(status, 0) << err();
    EXPECT_EQ(slurp(dir_ / "trace.txt"), "node 1 in 0 out 32\n"
                                         "node 2 in 32 out 27\n"
                                         "node 3 in 27 out 27\n"
                                         "end 27\n");
    for (int n = 0; n < 10; ++n) {
        SCOPED_TRACE(n);
        const auto image = read_png(snap(n));
        ASSERT_TRUE(image) << snap(n);
        // Every one of these moments shows something: a box, a picture, the menu.
        EXPECT_GT(pixels_not(*image, 0, 0, image->width, image->height, black), 0);
    }
}

TEST_F(FirstScreens, EveryDescriptionStaysInsideItsPanel) {
    // The panel's white inside ends at row 178; under it lie the panel's frame (cyan
    // rows 180 and 182), black rows and the prompt line's frame (row 188). A description
    // longer than three lines writes its fourth line over them.
    ASSERT_EQ(run("snap down snap down snap down snap down snap f1 snap space esc +15000:snap"), 0) << err();
    for (int item = 0; item < 5; ++item) {
        SCOPED_TRACE(item);
        const auto image = read_png(snap(item));
        ASSERT_TRUE(image);
        const auto white = image->at(20, 144);
        EXPECT_NE(white, black);
        EXPECT_GT(pixels_not(*image, 20, 144, 280, 35, white), 0) << "no words in the panel";
        EXPECT_EQ(pixels_not(*image, 20, 178, 280, 1, white), 0) << "words on the panel's last row";
        const auto frame = image->at(16, 160);
        EXPECT_NE(frame, white);
        EXPECT_EQ(pixels_not(*image, 18, 180, 284, 1, frame), 0) << "words on the panel's frame";
        EXPECT_EQ(pixels_not(*image, 16, 182, 288, 1, frame), 0) << "words on the panel's frame";
        EXPECT_EQ(pixels_not(*image, 16, 183, 288, 5, black), 0) << "words below the panel";
        EXPECT_EQ(pixels_not(*image, 0, 188, 320, 1, image->at(0, 190)), 0) << "words on the prompt line";
    }
    // The help box: its last rows (under the closing line) stay white.
    const auto help = read_png(snap(5));
    ASSERT_TRUE(help);
    const auto white = help->at(20, 40);
    EXPECT_GT(pixels_not(*help, 20, 40, 280, 150, white), 0) << "no words in the help box";
    EXPECT_EQ(pixels_not(*help, 20, 189, 280, 3, white), 0) << "words on the help box's last rows";
}

TEST(FirstScreensManifest, NamesEverythingTheFirstScreensLookUp) {
    std::vector<std::string> errors;
    const fs::path manifest = fs::path(NESTPLAN_SOURCE_DIR) / "content" / "manifest.txt";
    const auto entries = tools::manifest_parse(*tools::read_file_text(manifest), "manifest.txt", errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    std::set<std::pair<tools::ManifestKind, std::string>> listed;
    for (const auto& e : entries) listed.insert({e.kind, e.name});

    const std::vector<std::string> nodes = {
        "t0-intro-setup", "t0-0-intro", "t0-1-intro", "t0-2-intro", "opening_text", "setup_mainmenu_text",
        "mm-0", "mm-1", "mm-2", "mm-3", "mm-4", "mm_ui", "mmenu-text-setup", "mm-text-0", "mm-text-1",
        "mm-text-2", "mm-text-3", "mm-text-4", "setup_mainmenu_text_on_screen", "t-menu-f1-text",
        "copyright1", "copyright2"};
    const std::vector<std::string> members = {
        "02.scp", "mm-title.scl", "mm1.scl", "mm2.scl", "mm3.scl", "mm4.scl", "mm5.scl", "mmh1.scl",
        "mmh2.scl", "mmh3.scl", "mmh4.scl", "mmh5.scl", "endlogo.scp", "endnode.scp"};
    for (const auto& n : nodes) EXPECT_TRUE(listed.count({tools::ManifestKind::calvo_res, n})) << n;
    for (const auto& m : members) EXPECT_TRUE(listed.count({tools::ManifestKind::archive_member, m})) << m;
}
