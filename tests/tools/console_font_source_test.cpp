// The console font: its source compiles into a PSF2 file that the program's loader reads
// back glyph for glyph, the content font has a glyph of its own for every character and
// box lines that join, and a faulty source is refused with the line it is at.
#include "common/console_font_source.h"
#include "common/host_files.h"
#include "host/console_font.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace tools;
namespace fs = std::filesystem;

namespace {

uint8_t glyph_row(const host::ConsoleGlyphs& g, int c, int r) { return g[static_cast<std::size_t>(c * 16 + r)]; }

host::ConsoleGlyphs as_glyphs(const ConsoleFontResult& r) {
    host::ConsoleGlyphs g{};
    std::copy(r.glyphs.begin(), r.glyphs.end(), g.begin());
    return g;
}

TEST(ConsoleFontContent, CompilesAndLoadsBackAsDrawn) {
    const std::string path = std::string(NESTPLAN_SOURCE_DIR) + "/content/fonts/console8x16.txt";
    const auto text = read_file_text(path);
    ASSERT_TRUE(text) << path;
    const ConsoleFontResult result = console_font_compile(*text, path);
    ASSERT_TRUE(result.errors.empty()) << result.errors.front();
    const host::ConsoleGlyphs drawn = as_glyphs(result);

    // Through the Unicode table of the file, as the program loads any PSF font.
    const fs::path psf = fs::temp_directory_path() / ("nestplan-console-" + std::to_string(::getpid()) + ".psf");
    ASSERT_TRUE(write_file_bytes(psf, result.psf_file));
    std::string error;
    const auto loaded = host::console_font_load(psf.string(), error);
    fs::remove(psf);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(*loaded, drawn);

    // Every character but the blanks (00h, space, FFh no-break space) has ink, and no
    // two characters share a glyph.
    std::map<std::vector<uint8_t>, int> seen;
    for (int c = 1; c < 255; ++c) {
        if (c == 0x20) continue;
        const std::vector<uint8_t> rows(drawn.begin() + c * 16, drawn.begin() + c * 16 + 16);
        EXPECT_NE(rows, std::vector<uint8_t>(16, 0)) << "character " << c << " has no ink";
        const auto [at, fresh] = seen.emplace(rows, c);
        EXPECT_TRUE(fresh) << "characters " << at->second << " and " << c << " look the same";
    }
    for (int c : {0x00, 0x20, 0xFF})
        for (int r = 0; r < 16; ++r) EXPECT_EQ(glyph_row(drawn, c, r), 0) << c;
    for (int r = 0; r < 16; ++r) EXPECT_EQ(glyph_row(drawn, 0xDB, r), 0xFF);
}

TEST(ConsoleFontContent, BoxLinesMeetAtTheCellEdges) {
    const std::string path = std::string(NESTPLAN_SOURCE_DIR) + "/content/fonts/console8x16.txt";
    const ConsoleFontResult result = console_font_compile(*read_file_text(path), path);
    ASSERT_TRUE(result.errors.empty());
    const host::ConsoleGlyphs g = as_glyphs(result);
    // Where a line leaves a cell at the top it must come in at the bottom of the cell
    // above in the same columns, and so on: across all box-drawing characters the lines
    // cross each edge in two patterns only (single and double), the same on opposite
    // edges, and those of the straight lines.
    std::set<uint8_t> vertical, horizontal;
    for (int c = 0xB3; c <= 0xDA; ++c) {
        if (uint8_t top = glyph_row(g, c, 0)) vertical.insert(top);
        if (uint8_t bottom = glyph_row(g, c, 15)) vertical.insert(bottom);
        uint16_t left = 0, right = 0;
        for (int r = 0; r < 16; ++r) {
            if (glyph_row(g, c, r) & 0x80) left |= static_cast<uint16_t>(1u << r);
            if (glyph_row(g, c, r) & 0x01) right |= static_cast<uint16_t>(1u << r);
        }
        if (left) horizontal.insert(static_cast<uint8_t>(left >> 4));
        if (right) horizontal.insert(static_cast<uint8_t>(right >> 4));
        EXPECT_EQ(left & 0xF00F, 0) << c << ": a line across leaves the middle rows";
    }
    EXPECT_EQ(vertical, (std::set<uint8_t>{glyph_row(g, 0xB3, 0), glyph_row(g, 0xBA, 0)}));
    EXPECT_EQ(horizontal.size(), 2u);
}

// A whole, valid source of blank glyphs, and one line of it changed.
std::string source_with(int at_line, const std::string& instead, bool drop_last = false) {
    std::vector<std::string> lines = {"font TEST", "width 8", "height 16"};
    const int glyphs = drop_last ? 255 : 256;
    for (int c = 0; c < glyphs; ++c) {
        char head[16];
        std::snprintf(head, sizeof head, "char %02Xh", c);
        lines.push_back(head);
        for (int r = 0; r < 16; ++r) lines.push_back("........");
    }
    if (at_line > 0) lines[static_cast<std::size_t>(at_line - 1)] = instead;
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

TEST(ConsoleFontSource, FaultsAreNamedWithTheirLine) {
    // Line 4 is "char 00h", its rows 5..20; line 21 is "char 01h".
    const struct {
        std::string text;
        std::string expected;   // in the first message
    } cases[] = {
        {source_with(6, "#######"), "test.txt:6: glyph 00h: row 1 must be 8 pixels"},
        {source_with(7, "###x####"), "test.txt:7: glyph 00h: row 2"},
        {source_with(21, "char 02h"), "test.txt:21: char 02h is out of order"},
        {source_with(21, "char 1"), "test.txt:21: char wants a code such as 41h"},
        {source_with(2, "width 9"), "test.txt:2: the console font's width is 8, not 9"},
        {source_with(3, "height 14"), "test.txt:3: the console font's height is 16, not 14"},
        {source_with(1, "; no name"), "needs its font, width and height lines"},
        {source_with(0, "", true), "the font has 255 glyphs; code page 437 has 256"},
        {source_with(0, "") + "char 100h\n", "char wants a code"},
        {source_with(1, "fount TEST"), "test.txt:1: unknown line"},
    };
    for (const auto& c : cases) {
        const ConsoleFontResult r = console_font_compile(c.text, "test.txt");
        ASSERT_FALSE(r.errors.empty()) << c.expected;
        EXPECT_NE(r.errors.front().find(c.expected), std::string::npos) << r.errors.front();
        EXPECT_TRUE(r.psf_file.empty()) << c.expected;
    }
    EXPECT_TRUE(console_font_compile(source_with(0, ""), "test.txt").errors.empty());
}

} // namespace
