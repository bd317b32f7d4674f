// What the commands of a screen-picture script draw, text through the program's font
// engine included, and the messages that refuse a bad script by its line.
#include "scpc_fixture.h"

using namespace picture_test;

namespace {

// The pixel (x, y) of the picture, for a picture at 0, 0.
struct Probe {
    // Coordinates count from the picture's corner. They index the screen directly only because no
    // script given to expect_pixels has an "at" line.
    int x, y, colour;
};

// Compiles the source as kind 'A', loads and draws it through shown, then looks up each probe in
// the resulting screen, which holds one byte per pixel, 320 to a row. Scripts without text can
// leave fonts empty.
void expect_pixels(const std::string& source, const std::vector<Probe>& probes, const std::filesystem::path& fonts = {}) {
    const Bytes screen = shown(scp_ok(source, 'A', fonts).file);
    // The size is asserted first because the loop indexes without a bounds check. A fatal
    // assertion leaves this helper only, not the test that called it.
    ASSERT_EQ(screen.size(), 320u * 200u);
    for (const Probe& p : probes)
        EXPECT_EQ(screen[static_cast<std::size_t>(p.y * 320 + p.x)], p.colour) << "at " << p.x << "," << p.y;
}

TEST(ScpcSource, ShapesLandOnTheirPixels) {
    // The probes sit on both sides of each edge, so a shape one pixel too wide or shifted fails.
    // The box spans x 10..17 and y 10..15. Its pattern repeats every four pixels, so x 14 is lit
    // again after the gap at 12 and 13, where the fill shows through.
    expect_pixels("size 64 48\n"
                  "fill 1\n"
                  "rect 2 3 4 2 2\n"           // x 2..5, y 3..4
                  "box 10 10 8 6 3 0x0F0F\n"   // two pixels on, two off, from the corner
                  "line 30 0 33 1 3\n"         // x-major: (30,0) (31,0) (32,1) (33,1)
                  "dither 40 0 4 2 2 3\n",     // red where x + y is even
                  {
                      {1, 3, 1}, {2, 3, 2}, {5, 4, 2}, {6, 4, 1}, {2, 5, 1},
                      {10, 10, 3}, {11, 10, 3}, {12, 10, 0}, {13, 10, 0}, {14, 10, 3},
                      {17, 15, 3}, {11, 11, 1},   // inside the outline: the fill
                      {30, 0, 3}, {31, 0, 3}, {32, 0, 1}, {32, 1, 3}, {33, 1, 3},
                      {40, 0, 2}, {41, 0, 3}, {40, 1, 3}, {41, 1, 2},
                  });
}

TEST(ScpcSource, BitmapRowsAndBars) {
    // In a bitmap '#' takes the command's colour, a digit gives its own colour and '.' leaves what
    // is beneath, so '0' paints black while '.' keeps the fill. For the bars, value 1 of a maximum
    // of 2 gets 10 of the 20 rows, y 30..39, which makes (11,29) still fill. The second slot
    // starts at x 20, so its bar covers 21..28.
    expect_pixels("size 64 48\n"
                  "fill 1\n"
                  "bitmap 4 4 red\n"
                  "#.3\n"
                  ".0\n"
                  "end\n"
                  // Two bars in 20 pixels: slots of 10, a gap of 2, bars 8 wide from x 11;
                  // the larger value fills the 20 rows, the other half of them.
                  "bars 10 20 20 20 3 1 2\n",
                  {
                      {4, 4, 2}, {5, 4, 1}, {6, 4, 3}, {4, 5, 1}, {5, 5, 0},
                      {10, 39, 1}, {11, 39, 3}, {18, 39, 3}, {19, 39, 1}, {11, 30, 3}, {11, 29, 1},
                      {21, 39, 3}, {21, 20, 3}, {28, 20, 3}, {29, 20, 1}, {21, 19, 1},
                  });
}

TEST(ScpcSource, TextGoesThroughTheFontsOfTheProgram) {
    // The directory must outlive the compile, which reads the fonts from its path.
    const FontDir fonts;
    // Glyphs are solid 3 x 5 blocks with a gap of 1; a space is 3 wide.
    expect_pixels("size 64 40\n"
                  "text 2 3 big16 3 \"AB\"\n"          // x 2..4 and 6..8, y 3..7
                  "right 50 12 small9 2 \"A\"\n"       // ends at 50 less the gap: x 46..48
                  "centre 20 tiny7 1 \"A A\"\n"        // 11 pixels wide: starts at 32 - 5
                  "text 10 30 bold 3 \"A\" outline 2\n",
                  {
                      {1, 3, 0}, {2, 3, 3}, {4, 7, 3}, {5, 5, 0}, {6, 5, 3}, {8, 7, 3}, {9, 5, 0}, {2, 8, 0},
                      {45, 12, 0}, {46, 12, 2}, {48, 16, 2}, {49, 12, 0},
                      {26, 20, 0}, {27, 20, 1}, {29, 20, 1}, {30, 20, 0}, {33, 20, 0}, {34, 20, 1}, {36, 24, 1},
                      {9, 30, 2}, {10, 29, 2}, {10, 30, 3}, {13, 34, 2}, {12, 35, 2},
                  },
                  fonts.path());
}

TEST(ScpcSource, TheTextEnginesEscapesWork) {
    const FontDir fonts;
    // \c2 switches the colour, \c goes back to the text's own.
    expect_pixels("size 64 16\ntext 0 0 big16 3 \"A\\c2A\\cA\"\n", {{0, 0, 3}, {4, 0, 2}, {8, 0, 3}}, fonts.path());
}

// A script, the line its first error must name, counted from 1, and a fragment that the message
// must contain.
struct BadSource {
    const char* source;
    int line;
    const char* says;
};

TEST(ScpcSource, ABadScriptIsRefusedByItsLine) {
    const FontDir fonts;
    const std::vector<BadSource> cases = {
        {"fill 1\nsquare 1 2\n", 2, "unknown command \"square\""},
        {"size 64 48\nfill 4\n", 2, "a colour is 0..3"},
        {"size 64 48\n\n# a comment\nrect 60 0 8 8 2\n", 4, "passes the edge of the picture"},
        {"size 64 48\nline 0 0 64 0 3\n", 2, "x2 64 is outside 0..63"},
        {"at 2 0\n", 1, "multiple of 4"},
        {"size 400 10\n", 1, "the width 400 is outside 1..320"},
        {"size 200 100\nat 160 0\nfill 1\n", 2, "passes the edge of the 320 x 200 screen"},
        {"fill 1\nsize 10 10\n", 2, "must come before the first drawing command"},
        {"kind Q\n", 1, "the kinds are A"},
        {"size 64 48\nbox 0 0 10 10 3 0x10000\n", 2, "the pattern"},
        {"size 64 48\nbitmap 0 0 3\n#.#\n#x#\nend\n", 4, "not 'x'"},
        {"size 64 48\nbitmap 0 0 3\n#.#\n", 2, "not closed with \"end\""},
        {"size 64 48\nend\n", 2, "no bitmap is open"},
        {"size 64 48\ntext 0 0 big16 3 \"AB\n", 2, "not closed"},
        {"size 64 48\ntext 0 0 big16 3 AB\n", 2, "in quotes"},
        {"size 64 48\ntext 0 0 serif 3 \"AB\"\n", 2, "the fonts are big16"},
        {"size 64 48\ntext 60 0 big16 3 \"AB\"\n", 2, "passes the edge of the picture"},
        {"size 64 48\ntext 0 45 big16 3 \"AB\"\n", 2, "passes the edge of the picture"},
        {"size 64 48\nright 5 0 big16 3 \"AB\"\n", 2, "passes the edge of the picture"},
        {"size 64 48\ntext 0 0 big16 3 \"\xE2\x82\xAC\"\n", 2, "not a character of code page 437"},
        {"size 64 48\nbars 0 0 10 10 2 1 -2\n", 2, "a bar's value"},
        {"size 64 48\nbars 0 0 5 10 2 1 2 3\n", 2, "a width of at least 6"},
    };
    for (const BadSource& c : cases) {
        SCOPED_TRACE(c.source);
        tools::ScreenPictureOptions options;
        options.fonts = fonts.path();
        const tools::ScreenPictureResult r = tools::scp_compile("bad.scp.txt", c.source, options);
        // Stops here when nothing was refused, since errors[0] is read below.
        ASSERT_FALSE(r.errors.empty());
        EXPECT_TRUE(r.file.empty());
        const std::string prefix = "bad.scp.txt:" + std::to_string(c.line) + ": ";
        EXPECT_EQ(r.errors[0].rfind(prefix, 0), 0u) << r.errors[0];
        EXPECT_NE(r.errors[0].find(c.says), std::string::npos) << r.errors[0];
    }
}

TEST(ScpcSource, TextNeedsTheCompiledFonts) {
    const tools::ScreenPictureResult without = tools::scp_compile("t.scp.txt", "text 0 0 big16 3 \"A\"\n");
    ASSERT_EQ(without.errors.size(), 1u);
    EXPECT_NE(without.errors[0].find("t.scp.txt:1: text needs the compiled fonts"), std::string::npos);

    const tools::TempDir empty;
    tools::ScreenPictureOptions options;
    options.fonts = empty.path();
    const tools::ScreenPictureResult missing = tools::scp_compile("t.scp.txt", "\ntext 0 0 tiny7 3 \"A\"\n", options);
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_NE(missing.errors[0].find("t.scp.txt:2: there is no tiny7.set"), std::string::npos) << missing.errors[0];
}

TEST(ScpcSource, EveryBadLineIsReportedNotOnlyTheFirst) {
    // The size line is valid, so the only errors are the colour 9 and the rect's zero width. They
    // must come in script order, one for each line.
    const tools::ScreenPictureResult r = tools::scp_compile("two.scp.txt", "size 64 48\nfill 9\nrect 0 0 0 4 1\n");
    ASSERT_EQ(r.errors.size(), 2u);
    EXPECT_EQ(r.errors[0].rfind("two.scp.txt:2: ", 0), 0u);
    EXPECT_EQ(r.errors[1].rfind("two.scp.txt:3: ", 0), 0u);
}

} // namespace
