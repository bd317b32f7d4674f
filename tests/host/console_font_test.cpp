/*
 * Builds PSF1 and PSF2 console fonts in memory, writes them to a temporary directory, plain or
 * gzipped, and checks what console_font_load makes of them. The result is read through row, as 16
 * bytes for each character code, one byte per pixel row. The PSF1 glyphs are filled with their own
 * number, so a byte in the result tells which glyph was chosen. The fixture's load clears the
 * shared error text before each call, and the tests then use it as a failure message or require it
 * to be set. The program's default font is tested apart from the fixture.
 */
#include "host/console_font.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Glyph g of a test font: every row holds the glyph number, so that a mapping is visible.
uint8_t row_bits(std::size_t g, int row) { return static_cast<uint8_t>(g + row * 0); }

// Lays out a four-byte header, 256 glyphs of height bytes and, if unicode is set, the table.
// Without a table, height 16 gives 4 + 256 * 16 = 4100 bytes.
Bytes psf1(int height, bool unicode, const std::vector<std::vector<uint16_t>>& table = {}) {
    Bytes b = {0x36, 0x04, static_cast<uint8_t>(unicode ? 0x02 : 0x00), static_cast<uint8_t>(height)};
    for (std::size_t g = 0; g < 256; ++g)
        for (int r = 0; r < height; ++r) b.push_back(row_bits(g, r));
    if (unicode) {
        for (std::size_t g = 0; g < 256; ++g) {
            // table may be shorter than 256; the glyphs after it get an empty list. Units are
            // stored low byte first, so 0x2588 becomes 88 25.
            if (g < table.size())
                for (uint16_t u : table[g]) b.push_back(u & 0xFF), b.push_back(u >> 8);
            // The end mark is needed for a glyph with no characters too, since the lists are
            // matched to glyphs only by counting these marks.
            b.push_back(0xFF), b.push_back(0xFF);
        }
    }
    return b;
}

void le32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A PSF2 font of `count` glyphs `width` wide; the table lists UTF-8 strings per glyph.
Bytes psf2(uint32_t count, uint32_t width, uint32_t height, const std::vector<std::string>& table) {
    // Rows are rounded up to whole bytes: width 6 takes one byte, width 12 takes two.
    const uint32_t row_bytes = (width + 7) / 8;
    Bytes b = {0x72, 0xB5, 0x4A, 0x86};
    // Seven 32-bit fields follow the four magic bytes, which makes the 32 bytes given as the
    // header size. The glyph size lands at offset 20, where DamagedFilesAreRefused overwrites it.
    le32(b, 0);
    le32(b, 32);
    le32(b, table.empty() ? 0 : 1);
    le32(b, count);
    le32(b, row_bytes * height);
    le32(b, height);
    le32(b, width);
    for (uint32_t g = 0; g < count; ++g)
        for (uint32_t r = 0; r < height; ++r) {
            // For width 6 this also sets the two bits beyond the glyph's edge, so a test can see
            // that the loader clears them.
            b.push_back(0xFF);                                  // every pixel of the first byte
            for (uint32_t i = 1; i < row_bytes; ++i) b.push_back(static_cast<uint8_t>(g));
        }
    for (uint32_t g = 0; g < count && !table.empty(); ++g) {
        if (g < table.size()) b.insert(b.end(), table[g].begin(), table[g].end());
        // 0xFF ends a glyph's list; it cannot occur within UTF-8 text.
        b.push_back(0xFF);
    }
    return b;
}

class ConsoleFont : public ::testing::Test {
protected:
    fs::path dir_;
    void SetUp() override {
        // The process number keeps test programs that run at the same time out of each other's
        // directory.
        dir_ = fs::temp_directory_path() / ("nestplan-font-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Returns the full path for load. Writing a name again replaces the old file.
    std::string write(const std::string& name, const Bytes& b, bool gzip = false) {
        const std::string path = (dir_ / name).string();
        if (gzip) {
            gzFile f = gzopen(path.c_str(), "wb");
            gzwrite(f, b.data(), static_cast<unsigned>(b.size()));
            gzclose(f);
        } else {
            // The stream is a temporary, so it is flushed and closed at the end of this statement,
            // before the path is handed to a reader.
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                        static_cast<std::streamsize>(b.size()));
        }
        return path;
    }
    std::optional<host::ConsoleGlyphs> load(const std::string& path) {
        error.clear();
        return host::console_font_load(path, error);
    }
    std::string error;
};

uint8_t row(const host::ConsoleGlyphs& g, int c, int r) { return g[c * 16 + r]; }

} // namespace

TEST_F(ConsoleFont, Psf1WithoutTableIsCodePage437Order) {
    const auto g = load(write("plain.psf", psf1(16, false)));
    ASSERT_TRUE(g) << error;
    for (int c : {0, 1, 0x41, 0xDB, 0xFF}) EXPECT_EQ(row(*g, c, 7), c);
}

TEST_F(ConsoleFont, Psf1GzippedAndShortGlyphsAreDoubled) {
    const auto g = load(write("short.psf.gz", psf1(8, false), true));
    ASSERT_TRUE(g) << error;
    // Eight rows fill sixteen, so no row of the cell may be left blank.
    for (int r = 0; r < 16; ++r) EXPECT_EQ(row(*g, 0x41, r), 0x41) << r;
}

TEST_F(ConsoleFont, FourteenRowGlyphsAreCentred) {
    const auto g = load(write("f14.psf", psf1(14, false)));
    ASSERT_TRUE(g) << error;
    // The two rows left over are split: (16 - 14) / 2 = 1 blank row above and 1 below.
    EXPECT_EQ(row(*g, 0x41, 0), 0);
    EXPECT_EQ(row(*g, 0x41, 1), 0x41);
    EXPECT_EQ(row(*g, 0x41, 14), 0x41);
    EXPECT_EQ(row(*g, 0x41, 15), 0);
}

TEST_F(ConsoleFont, Psf1UnicodeTableMapsCodePage437) {
    // Glyph 5 is the full block, glyph 9 is "A", glyph 3 the light shade.
    std::vector<std::vector<uint16_t>> table(256);
    table[5] = {0x2588};
    table[9] = {0x0041, 0xFFFE, 0x0041, 0x0301};   // a sequence after FFFEh is no mapping
    table[3] = {0x2591};
    // A combining accent has no place in code page 437, so this entry must not put glyph 7
    // anywhere.
    table[7] = {0x0301};
    const auto g = load(write("uni.psf", psf1(16, true, table)));
    ASSERT_TRUE(g) << error;
    EXPECT_EQ(row(*g, 0xDB, 4), 5);
    EXPECT_EQ(row(*g, 0x41, 4), 9);
    EXPECT_EQ(row(*g, 0xB0, 4), 3);
    EXPECT_EQ(row(*g, 0x00, 4), 0);         // byte 0 is blank
    // A character the font lacks is a hollow box, plainly not blank.
    const uint8_t box_row = row(*g, 0xC4, 5);
    EXPECT_NE(box_row, 0);
    // 0xC4 is U+2500, which no glyph here lists. 0x7E is an edge of the box, six pixels wide with
    // a blank column on either side.
    EXPECT_EQ(row(*g, 0xC4, 2), 0x7E);
}

TEST_F(ConsoleFont, Psf2WithTableNarrowAndWideGlyphs) {
    std::vector<std::string> table(4);
    table[1] = "A";
    table[2] = "\xE2\x96\x88";             // U+2588 full block
    // The literal is split because a hex escape takes in every hex digit after it, and "ab" would
    // become part of \xFE.
    table[3] = "\xE2\x94\x80\xFE" "ab";    // U+2500, then a sequence
    {
        const auto g = load(write("narrow.psf", psf2(4, 6, 16, table)));
        ASSERT_TRUE(g) << error;
        EXPECT_EQ(row(*g, 0x41, 0), 0xFC);   // 6 pixels at the left of the cell
        EXPECT_EQ(row(*g, 0xDB, 15), 0xFC);
        EXPECT_EQ(row(*g, 0xC4, 8), 0xFC);
        EXPECT_EQ(row(*g, 'a', 2), 0x7E);    // only in a sequence: missing
    }
    {
        // At width 12 the second byte of a row holds the glyph number, so 0xFF below can only come
        // from the first byte.
        const auto g = load(write("wide.psf.gz", psf2(4, 12, 32, table), true));
        ASSERT_TRUE(g) << error;
        EXPECT_EQ(row(*g, 0x41, 0), 0xFF);   // the leftmost 8 columns; 32 rows become 16
        EXPECT_EQ(row(*g, 0x41, 15), 0xFF);
    }
}

TEST_F(ConsoleFont, Psf2WithoutTableNeeds256Glyphs) {
    EXPECT_TRUE(load(write("p256.psf", psf2(256, 8, 16, {})))) << error;
    // Without a table the glyph number is the character code, and 128 glyphs cannot cover 256
    // codes.
    EXPECT_FALSE(load(write("p128.psf", psf2(128, 8, 16, {}))));
    EXPECT_FALSE(error.empty());
}

TEST_F(ConsoleFont, DamagedFilesAreRefused) {
    Bytes cut = psf1(16, false);
    // The cut falls inside the glyphs: (1000 - 4) / 16 leaves 62 whole ones.
    cut.resize(1000);
    Bytes cut_table = psf1(16, true, {});
    // Three bytes take away the last glyph's end mark and half of the one before.
    cut_table.resize(cut_table.size() - 3);
    Bytes bad_header = psf2(4, 8, 16, {"A"});
    bad_header[20] = 99;                      // glyph size that does not fit the width and height
    // E2 96 begins a three-byte character, but the list's end mark comes where its third byte
    // belongs.
    Bytes bad_utf8 = psf2(2, 8, 16, {"\xE2\x96", "A"});
    const std::pair<const char*, Bytes> cases[] = {
        {"cut.psf", cut},         {"cuttable.psf", cut_table}, {"header.psf", bad_header},
        {"utf8.psf", bad_utf8},   {"empty.psf", Bytes{}},       {"magic.psf", Bytes{1, 2, 3, 4, 5, 6}},
        {"psf2short.psf", Bytes{0x72, 0xB5, 0x4A, 0x86, 0}},
    };
    for (const auto& [name, bytes] : cases) {
        EXPECT_FALSE(load(write(name, bytes))) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
    EXPECT_FALSE(load((dir_ / "none.psf").string()));
}

TEST(ConsoleFontDefault, TheProgramsOwnFontFromTheDataSet) {
    std::string error;
    const auto g = host::console_font_default(error);
    ASSERT_TRUE(g) << error;
    // The full block is all ink, the space all paper.
    for (int r = 0; r < 16; ++r) EXPECT_EQ((*g)[0xDB * 16 + r], 0xFF) << r;
    for (int r = 0; r < 16; ++r) EXPECT_EQ((*g)[0x20 * 16 + r], 0x00) << r;
    // A data directory without the font (an older data set, --data elsewhere) still
    // finds the one of the build.
    const auto elsewhere = host::console_font_default("/nonexistent", error);
    ASSERT_TRUE(elsewhere) << error;
    // Compares the whole font, so a different font that merely loads does not pass.
    EXPECT_EQ(*elsewhere, *g);
}

TEST_F(ConsoleFont, EveryCutOfAFontIsReadSafely) {
    std::vector<std::string> table(4);
    table[1] = "A\xFE" "bc";
    table[2] = "\xE2\x96\x88";
    // A height of 1 keeps the PSF1 font at 780 bytes, since the loop below writes and loads a file
    // for every length.
    const Bytes fonts[] = {psf2(4, 8, 16, table), psf1(1, true, {{0x41}, {0x2588, 0xFFFE, 0x41}})};
    for (const Bytes& full : fonts) {
        for (std::size_t n = 0; n <= full.size(); ++n) {
            const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
            const auto g = load(write("cut.psf", cut));
            // Only the full length may load. A cut right after the glyphs, at 32 + 4 * 16 = 96
            // bytes of the PSF2 font, must fail as well, because the header announces a table.
            EXPECT_EQ(g.has_value(), n == full.size()) << n << " of " << full.size() << ": " << error;
        }
    }
}
