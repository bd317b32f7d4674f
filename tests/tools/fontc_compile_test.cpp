// The font compiler: what it writes loads with the program's FNT_LOAD and draws the rows
// of its source; what it refuses names the file and line.
#include "fontc_screen.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace tools;
using fontc_test::FontScreen;
using fontc_test::joined;

namespace {

constexpr const char* header = "; a test face\n"
                               "font     TESTFACE\n"
                               "height   5\n"
                               "baseline 3\n"
                               "space    3\n"
                               "gap      2\n"
                               "linegap  4\n";

// A font of '!' .. '$' (a space-less range) with a glyph of 10 pixels, which takes two
// bytes a row.
const std::string small_font = std::string(header) +
                               "\n"
                               "char '!' 1\n#\n#\n#\n.\n#\n"
                               "char 34 3\n#.#\n#.#\n...\n...\n...\n"
                               "\n"
                               "char '#' 10\n"
                               "#........#\n"
                               ".#......#.\n"
                               "..######..\n"
                               ".#......#.\n"
                               "#........#\n"
                               "char '$' 2\n##\n..\n##\n..\n##\n";

// The source name is fixed because it only has to appear in messages; the tests that check a
// message's file name call font_compile themselves.
FontResult compile(const std::string& text) { return font_compile(text, "face.txt"); }

} // namespace

// The source is compiled in memory, registered through the program's loader, and then compared
// twice: the loaded header fields and widths against the source text, and the drawn pixels against
// the source rows.
TEST_F(FontScreen, ACompiledFontLoadsWithTheProgramsLoaderAndDrawsItsSourceRows) {
    const FontResult r = compile(small_font);
    ASSERT_TRUE(r.errors.empty()) << joined(r);
    ASSERT_EQ(register_font("face.set", r), 0);
    const text::FNT* f = text::current_font();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->id, 0x10);
    EXPECT_EQ(f->first, '!');
    EXPECT_EQ(f->last, '$');
    EXPECT_EQ(f->count, 4);
    EXPECT_EQ(f->height, 5);
    // The cell is as wide as the widest glyph, the 10 pixels of '#'. Ten pixels need two bytes a
    // row, and the narrower glyphs use two as well.
    EXPECT_EQ(f->cell_width, 10);
    EXPECT_EQ(f->bytes_per_row, 2);
    EXPECT_EQ(f->space_width, 3);
    EXPECT_EQ(f->char_gap, 2);
    EXPECT_EQ(f->line_gap, 4);
    EXPECT_EQ(text::glyph_width('!'), 1);
    EXPECT_EQ(text::glyph_width('"'), 3);
    EXPECT_EQ(text::glyph_width('#'), 10);
    EXPECT_EQ(text::glyph_width(' '), 3);   // the space width, though the font has no space
    // '%' is the code just after the font's last one, '$', so it has no width. The space also lies
    // outside the range, but takes the font's space width instead.
    EXPECT_EQ(text::glyph_width('%'), 0);
    // The glyphs land where the source puts them, at an odd and an even row and column.
    for (const FontGlyph& g : r.font.glyphs) {
        // Column 37 does not start on a byte boundary and column 100 does, so the glyphs are drawn
        // both shifted within the screen bytes and straight onto them.
        EXPECT_EQ(drawn_differs(g, 37, 51), "");
        EXPECT_EQ(drawn_differs(g, 100, 100), "");
    }
}

TEST_F(FontScreen, TheNameAndBaselineGoIntoTheBytesTheLoaderPassesOver) {
    const FontResult r = compile(small_font);
    ASSERT_TRUE(r.errors.empty()) << joined(r);
    const std::vector<uint8_t>& b = r.set_file;
    // This has to be an ASSERT, because the checks below index the bytes directly. The sum is 62
    // header bytes, 3 bytes for each of 4 glyphs and 4 bitmaps of 5 rows by 2 bytes, 114 in all.
    ASSERT_GE(b.size(), 62u + 3 * 4 + 4 * 5 * 2);
    EXPECT_EQ(std::string(b.begin() + 1, b.begin() + 9), "TESTFACE");
    EXPECT_EQ(b[9], 0);
    EXPECT_EQ(b[font_off_version], font_layout_version);
    EXPECT_EQ(b[font_off_baseline], 3);
    // The word of each glyph is its bitmap's offset: 10 bytes a glyph here.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(b[62 + 2 * i] | b[63 + 2 * i] << 8, 10 * i);
    EXPECT_EQ(b.size(), 62u + 4 * 3 + 4 * 10);
}

TEST(FontCompile, CommentsBlankLinesAndCrLfLineEndsAreAccepted) {
    // The glyph has exactly the 5 rows the header asks for. The blank line and the comment after
    // it must not count as rows, or the compiler would refuse it for having too many.
    std::string text = "; first\r\n" + std::string(header) + "\n;between\n\nchar 'A' 2\n##\n#.\n##\n#.\n#.\n\n; end\n";
    const FontResult r = font_compile(text, "a.txt");
    ASSERT_TRUE(r.errors.empty()) << joined(r);
    ASSERT_EQ(r.font.glyphs.size(), 1u);
    EXPECT_EQ(r.font.glyphs[0].code, 'A');
    EXPECT_EQ(r.font.glyphs[0].rows[1], "#.");
}

TEST(FontCompile, QuotedCharactersTakeAQuoteASpaceAndABackslash) {
    // Each of these means something else outside the quotes: a space separates words, ';' starts a
    // comment, '#' and '.' are the pixels of a row, and the quote is the delimiter itself. None is
    // written with an escape, so the line for the quote holds three quotes in a row.
    for (const char c : {' ', '\'', '\\', '#', '.', ';'}) {
        const std::string text = std::string(header) + "char '" + c + "' 1\n#\n#\n#\n#\n#\n";
        const FontResult r = font_compile(text, "q.txt");
        ASSERT_TRUE(r.errors.empty()) << joined(r);
        EXPECT_EQ(r.font.glyphs[0].code, c);
    }
}

namespace {

// One faulty source and the message it must give. The line counts from the top of the whole text,
// so the first line of the body is 8.
struct Refusal {
    const char* what;
    std::string body;        // after the header (whose lines are 1..7)
    int line;                // the line the first message names
    const char* says;        // part of that message
};

// Every row ends in a newline, so n rows add exactly n lines, which the expected line numbers rely
// on.
std::string rows(int n, const char* row) {
    std::string out;
    for (int i = 0; i < n; ++i) out += std::string(row) + "\n";
    return out;
}

} // namespace

TEST(FontCompile, BadSourcesAreRefusedWithTheFileAndLine) {
    const std::string a = "char 'A' 3\n" + rows(5, "###");   // lines 8..13
    const Refusal cases[] = {
        {"a row of the wrong length", "char 'A' 3\n###\n###\n####\n###\n###\n", 11,
         "row 3 of char 'A' is 4 pixels long, not its width 3"},
        {"a row missing before the next glyph", "char 'A' 3\n" + rows(4, "###") + "char 'B' 3\n" + rows(5, "###"),
         13, "char 'A' (line 8) has 4 rows, not 5"},
        {"a row missing at the end", "char 'A' 3\n" + rows(4, "###"), 12, "has 4 rows, not 5"},
        {"a row too many", a + "###\n", 14, "a row too many: char 'A' already has its 5 rows"},
        {"a row with another character", "char 'A' 3\n###\n#x#\n###\n###\n###\n", 10,
         "row 2 of char 'A' holds \"#x#\""},
        {"a duplicate character", a + "char 65 3\n" + rows(5, "###"), 14, "char 'A' is given twice (first at line 8)"},
        {"a hole between characters", a + "char 'C' 3\n" + rows(5, "###"), 14, "no glyph for 'B' (code 66)"},
        {"more than 128 glyphs", [] {
             std::string s;
             // Codes 32 to 160 are 129 glyphs of six lines each. The one too many is the last,
             // whose "char" line follows 128 whole glyphs: 8 + 128 * 6 = 776.
             for (int c = 32; c <= 160; ++c) s += "char " + std::to_string(c) + " 1\n" + rows(5, "#");
             return s;
         }(),
         8 + 128 * 6, "129 glyphs, more than the 128"},
        {"a code below 32", "char 31 3\n" + rows(5, "###"), 8, "outside 32..255"},
        {"a width of 0", "char 'A' 0\n", 8, "the width of char 'A' must be a number from 1 to 255"},
        {"a glyph line without a width", "char 'A'\n" + rows(5, "###"), 8, "a glyph line is: char 'A' WIDTH"},
        {"a header line after the glyphs", a + "space 4\n", 14, "\"space\" after the first glyph"},
        {"an unknown line", "colour 3\n", 8, "unknown line \"colour\""},
        {"no glyphs at all", "", 7, "no glyphs"},
    };
    for (const Refusal& c : cases) {
        const FontResult r = font_compile(std::string(header) + c.body, "fonts/face.txt");
        // A refused source must yield no bytes at all, so that a half-built font cannot be written
        // out.
        EXPECT_TRUE(r.set_file.empty()) << c.what;
        ASSERT_FALSE(r.errors.empty()) << c.what;
        const std::string where = "fonts/face.txt:" + std::to_string(c.line) + ": ";
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the message begins with the file and line. Only the first message is compared;
        // further ones may follow it.
        EXPECT_EQ(r.errors[0].rfind(where, 0), 0u) << c.what << "\n" << joined(r);
        EXPECT_NE(r.errors[0].find(c.says), std::string::npos) << c.what << "\n" << joined(r);
    }
}

// A missing header line can be noticed only when the first glyph arrives, so those cases name the
// "char" line. A bad value, a repeated line or a name that is too long is reported at the header
// line itself. The baseline counts rows from 0, so in a glyph 5 rows high the last valid one is 4.
TEST(FontCompile, AnIncompleteHeaderIsRefusedAtTheFirstGlyph) {
    const struct {
        std::string text;
        int line;
        const char* says;
    } cases[] = {
        {"height 5\nbaseline 3\nspace 3\ngap 1\nchar 'A' 1\n#\n#\n#\n#\n#\n", 5, "no \"linegap\" line"},
        {"baseline 3\nspace 3\ngap 1\nlinegap 1\nchar 'A' 1\n#\n", 5, "no \"height\" line"},
        {"height 5\nbaseline 5\nspace 3\ngap 1\nlinegap 1\nchar 'A' 1\n#\n#\n#\n#\n#\n", 2,
         "the baseline 5 is not a row of a glyph 5 rows high"},
        {"height 0\n", 1, "\"height\" must be a number from 1 to 255"},
        {"height 5\nheight 6\n", 2, "\"height\" given twice (first at line 1)"},
        {"font A_NAME_OF_15_CH\n", 1, "longer than 14 characters"},
    };
    for (const auto& c : cases) {
        const FontResult r = font_compile(c.text, "h.txt");
        ASSERT_FALSE(r.errors.empty()) << c.text;
        EXPECT_EQ(r.errors[0].rfind("h.txt:" + std::to_string(c.line) + ": ", 0), 0u) << joined(r);
        EXPECT_NE(r.errors[0].find(c.says), std::string::npos) << joined(r);
    }
}

TEST(FontCompile, AGlyphMustFitTheDrawBuffer) {
    const std::string tall = "height 20\nbaseline 15\nspace 3\ngap 1\nlinegap 1\n";
    // 20 rows of 25 bytes: exactly the 500 the buffer holds.
    const FontResult r = font_compile(tall + "char 'M' 200\n" + rows(20, std::string(200, '#').c_str()), "m.txt");
    ASSERT_TRUE(r.errors.empty()) << joined(r);
    // One glyph takes 62 header bytes, 3 bytes of its own and 500 of bitmap, 565 in all.
    EXPECT_EQ(r.set_file.size(), 62u + 3 + 500);
    // One pixel more takes a 26th byte a row.
    const FontResult w = font_compile(tall + "char 'W' 201\n" + rows(20, std::string(201, '#').c_str()), "w.txt");
    ASSERT_EQ(w.errors.size(), 1u) << joined(w);
    EXPECT_EQ(w.errors[0], "w.txt:6: char 'W' is 201 pixels wide: 26 bytes a row x 20 rows = 520 bytes, more "
                           "than the 500 a glyph may hold");
}

// The program itself, where the build has made it.
TEST(FontCompile, TheProgramWritesTheFileOrSaysWhyNot) {
    const std::filesystem::path fontc = std::filesystem::path(NESTPLAN_BUILD_DIR) / "tools" / "fontc";
    // The build may leave the tool out, so a missing program skips the test and does not fail it.
    if (!std::filesystem::exists(fontc)) GTEST_SKIP() << "fontc is not built";
    tools_test::ScratchDir dir;
    const auto good = dir.path / "good.txt", bad = dir.path / "bad.txt", out = dir.path / "good.set";
    // The unnamed streams close at the end of their statements, so both sources are complete on
    // disk before the program is started.
    std::ofstream(good) << small_font;
    std::ofstream(bad) << header << "char 'A' 2\n##\n";
    const std::string run = fontc.string() + " -o " + out.string() + " ";
    EXPECT_EQ(std::system((run + good.string()).c_str()), 0);
    // The program was given another file name than compile() uses, so equal bytes also show that
    // the source's name does not go into the font. The file is read before the second run because
    // both runs name the same output.
    EXPECT_EQ(tools_test::read_host(out), compile(small_font).set_file);
    const std::string errors = (dir.path / "errors").string();
    // The shell sends the program's error output to a file, where the message can be read once the
    // program has ended.
    EXPECT_NE(std::system((run + bad.string() + " 2>" + errors).c_str()), 0);
    std::stringstream said;
    said << std::ifstream(errors).rdbuf();
    EXPECT_NE(said.str().find(bad.string() + ":9: char 'A' (line 8) has 1 rows, not 5"), std::string::npos)
        << said.str();
}
