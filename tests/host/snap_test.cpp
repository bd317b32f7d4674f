/*
 * Checks the path from video memory to snapshot files: code page 437 bytes become UTF-8, the text
 * screen becomes lines of characters and attributes, and SnapWriter stores numbered PNG and text
 * files. The fixture gives each test a fresh machine and a scratch directory that does not exist
 * yet, so tests can see who creates it. Screen contents are poked straight into text memory at
 * segment 0xB800, without going through a DOS program.
 */
#include "host/snap.h"
#include "host/snap_cp437.h"

#include "pc/memory.h"
#include "pc/video.h"
#include "support/fake_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string utf8(char32_t u) {
    std::string s;
    host::append_utf8(s, u);
    return s;
}

// getline makes no extra entry for a closing newline, so the count is that of real screen lines.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Binary mode keeps the PNG bytes unchanged. A file that cannot be opened reads as an empty
// string, which the size check on the PNG catches.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(Cp437, KnownCharacters) {
    struct Case {
        uint8_t byte;
        const char* shown;
    };
    const Case cases[] = {
        {0xB0, "░"}, {0xDB, "█"}, {0xDC, "▄"}, {0xDF, "▀"}, {0xC4, "─"}, {0xB3, "│"}, {0xC9, "╔"},
        {0x01, "☺"}, {0x10, "►"}, {0x7F, "⌂"}, {0x81, "ü"}, {0x9C, "£"}, {0xE1, "ß"}, {0xFA, "·"},
        {0xFF, "\u00A0"}, {0x00, " "}, {'A', "A"}, {'~', "~"},
    };
    // The byte is printed as an int because a uint8_t would be streamed as a raw character.
    for (const Case& c : cases) EXPECT_EQ(utf8(host::cp437_to_unicode(c.byte)), c.shown) << int(c.byte);
}

TEST(Cp437, Utf8Encoding) {
    // One value for each encoded length from one to four bytes. 0xE9 needs two: its top bits, 3,
    // give 0xC3 and its low six bits, 0x29, give 0xA9.
    EXPECT_EQ(utf8(U'A'), "A");
    EXPECT_EQ(utf8(0xE9), "\xC3\xA9");
    EXPECT_EQ(utf8(0x2591), "\xE2\x96\x91");
    EXPECT_EQ(utf8(0x1F600), "\xF0\x9F\x98\x80");
}

class SnapFiles : public ::testing::Test {
protected:
    test_support::FakeHost host_;
    fs::path dir_;
    void SetUp() override {
        test_support::fresh_machine(host_);
        // The process id keeps test processes running side by side out of each other's files.
        dir_ = fs::temp_directory_path() / ("nestplan-snap-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        // The host is detached here, while host_ still exists; the member is destroyed right after
        // TearDown.
        pc::machine_attach_host(nullptr);
    }
};

TEST_F(SnapFiles, TextScreenAsCharactersThenAttributes) {
    ASSERT_TRUE(pc::video_text_mode());
    // Each cell is a character byte followed by its attribute byte, so a row of 80 takes 160
    // bytes. The last cell, row 24 and column 79, starts at 24 * 160 + 158 = 3998.
    pc::poke(0xB800, 0, 0xDB);
    pc::poke(0xB800, 1, 0x1E);
    pc::poke(0xB800, 2, 'x');
    pc::poke(0xB800, 3, 0xA0);
    pc::poke(0xB800, 24 * 160 + 79 * 2, 0xC4);
    pc::poke(0xB800, 24 * 160 + 79 * 2 + 1, 0x07);
    const auto lines = lines_of(host::snap_text());
    // 25 lines of characters, then 25 of attributes.
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_TRUE(lines[0].starts_with("█x")) << lines[0];
    EXPECT_TRUE(lines[24].ends_with("─")) << lines[24];
    EXPECT_TRUE(lines[49].ends_with("07"));
    EXPECT_TRUE(lines[25].starts_with("1ea0"));
    // Two hex digits for each of 80 cells. Only the attribute lines have a fixed byte length,
    // because UTF-8 characters vary in size.
    for (int i = 25; i < 50; ++i) EXPECT_EQ(lines[i].size(), 160u) << i;
}

TEST_F(SnapFiles, NumberedPngAndTextFiles) {
    host::SnapWriter snaps(dir_.string());
    EXPECT_TRUE(snaps.snap());
    EXPECT_TRUE(snaps.snap());
    // The final snap takes the next number, 002, and the second call must not produce 003.
    snaps.final_snap();
    snaps.final_snap();   // once only
    for (const char* name : {"000.png", "001.png", "002.png", "000.txt", "002.txt"})
        EXPECT_TRUE(fs::exists(dir_ / name)) << name;
    EXPECT_FALSE(fs::exists(dir_ / "003.png"));

    // A PNG of the 640 x 400 text frame.
    const std::string png = slurp(dir_ / "000.png");
    // A PNG has an 8-byte signature, then the header chunk's length and type, so width starts at
    // byte 16 and height at byte 20.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // Each char goes through uint8_t first, since a negative char would spread its sign over the
    // higher bytes.
    auto be32 = [&](std::size_t at) {
        return uint32_t(uint8_t(png[at])) << 24 | uint32_t(uint8_t(png[at + 1])) << 16 |
               uint32_t(uint8_t(png[at + 2])) << 8 | uint8_t(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 640u);
    EXPECT_EQ(be32(20), 400u);
    EXPECT_EQ(slurp(dir_ / "000.txt"), host::snap_text());
}

TEST_F(SnapFiles, NoDirectoryNoFiles) {
    // An empty directory name turns snapshots off, and that counts as success.
    host::SnapWriter snaps("");
    EXPECT_TRUE(snaps.snap());
    EXPECT_FALSE(fs::exists(dir_));
}

namespace {

// Only the last folder of a snap path is made; a missing parent (a typing mistake) or a
// file in the way is refused and nothing is made.
TEST_F(SnapFiles, OnlyTheLastFolderIsMade) {
    fs::create_directories(dir_ / "have");
    std::ofstream(dir_ / "a-file") << "x";
    const struct {
        const char* path;
        bool ready;
        const char* words;
    } cases[] = {
        {"have", true, ""},
        {"have/new", true, ""},
        {"have/new2/", true, ""},
        {"missing/deeper/snaps", false, "does not exist"},
        {"a-file", false, "is not a folder"},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::string path = (dir_ / c.path).string();
        EXPECT_EQ(host::snap_dir_prepare(path, error), c.ready) << c.path;
        EXPECT_EQ(fs::is_directory(path), c.ready) << c.path;
        EXPECT_NE(error.find(c.words), std::string::npos) << error;
    }
    // A refused path must leave no partial chain of folders behind.
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

} // namespace
