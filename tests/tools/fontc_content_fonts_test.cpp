// The four fonts of the data set: each compiles, covers the printable characters, loads
// with the program's loader in the order the program registers them, draws what its source
// shows, and keeps one baseline, cap height and x-height.
#include "fontc_screen.h"

#include "common/host_files.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

using namespace tools;
using fontc_test::FontScreen;
using fontc_test::joined;

namespace {

// The baseline is a row number counted from 0 at the top of the glyph. In a font 16 rows high with
// baseline 11, twelve rows reach down to the baseline and four are left for descenders.
struct ContentFont {
    const char* file;   // under content/fonts, without ".txt"
    const char* name;
    int height;
    int baseline;
};
// The order is part of the test: an entry's index is the handle the font must get when it is
// registered.
constexpr ContentFont content_fonts[] = {   // handles 0..3, as the program registers them
    {"big16", "BIG16", 16, 11},
    {"small9", "SMALL9", 9, 6},
    {"tiny7", "TINY7", 7, 4},
    {"bold", "BOLD", 9, 6},
};

// A file that cannot be read comes back as a result with one error, so callers need only their
// usual check of the errors and the message names the path.
FontResult compile_content(const char* file) {
    const std::string path = std::string(NESTPLAN_SOURCE_DIR) + "/content/fonts/" + file + ".txt";
    const auto text = read_file_text(path);
    if (!text) {
        FontResult r;
        r.errors.push_back("cannot read " + path);
        return r;
    }
    return font_compile(*text, path);
}

// The first and last rows that hold ink; -1 for a blank glyph.
std::pair<int, int> ink_rows(const FontGlyph& g) {
    int top = -1, bottom = -1;
    for (int r = 0; r < static_cast<int>(g.rows.size()); ++r) {
        if (g.rows[r].find('#') == std::string::npos) continue;
        // The top is set once, at the first row with ink, while the bottom moves on with each
        // later one. Blank rows in between do not matter: "##", "..", "##" gives 0 and 2.
        if (top < 0) top = r;
        bottom = r;
    }
    return {top, bottom};
}

// The glyph is found by its distance from the first code, so 'A' (65) in a font starting at 32 is
// entry 33. That needs a font without holes, which the compiler enforces, and at least one glyph,
// so callers check the errors first. A code past the end throws. The reference points into the
// result, which must outlive it.
const FontGlyph& glyph(const FontResult& r, int c) {
    return r.font.glyphs.at(static_cast<std::size_t>(c - r.font.glyphs.front().code));
}

} // namespace

TEST(ContentFonts, EachCompilesAndCoversThePrintableCharacters) {
    for (const ContentFont& cf : content_fonts) {
        const FontResult r = compile_content(cf.file);
        ASSERT_TRUE(r.errors.empty()) << joined(r);
        EXPECT_EQ(r.font.name, cf.name);
        EXPECT_EQ(r.font.height, cf.height) << cf.file;
        EXPECT_EQ(r.font.baseline, cf.baseline) << cf.file;
        // These two checks are ASSERTs because the lookups below depend on them: with the first
        // code at 32 and the last at 126 or more, every code in the loops has an entry.
        ASSERT_EQ(r.font.glyphs.front().code, 32) << cf.file;
        ASSERT_GE(r.font.glyphs.back().code, 126) << cf.file;
        for (int c = 33; c <= 126; ++c)   // "~" and "|" too, though the text engine gives them meanings
            EXPECT_NE(ink_rows(glyph(r, c)).first, -1) << cf.file << " has a blank glyph for " << char(c);
        EXPECT_EQ(ink_rows(glyph(r, ' ')).first, -1) << cf.file;
        // No two glyphs alike: a copied glyph that was never redrawn.
        std::map<std::vector<std::string>, int> seen;
        for (int c = 33; c <= 126; ++c) {
            // When the rows are already in the map, emplace adds nothing and returns the earlier
            // entry, so the message can name both characters.
            const auto [it, fresh] = seen.emplace(glyph(r, c).rows, c);
            EXPECT_TRUE(fresh) << cf.file << ": " << char(c) << " is drawn as " << char(it->second);
        }
    }
}

TEST(ContentFonts, LettersAndFiguresKeepOneBaselineCapHeightAndXHeight) {
    const std::string descenders = "gjpqy";
    // The letters i and t are in none of the three lists: they must stand on the baseline, but
    // their tops are left free. The tops of the descenders are not checked either.
    const std::string ascenders = "bdfhkl";
    const std::string x_height = "acemnorsuvwxz";
    for (const ContentFont& cf : content_fonts) {
        const FontResult r = compile_content(cf.file);
        ASSERT_TRUE(r.errors.empty()) << joined(r);
        const int cap_top = ink_rows(glyph(r, 'H')).first;
        const int x_top = ink_rows(glyph(r, 'x')).first;
        // Rows count downwards, so a lower-case x that is shorter than the capitals starts at a
        // greater row number.
        EXPECT_GT(x_top, cap_top) << cf.file;
        for (int c = '0'; c <= 'z'; ++c) {
            // The range from '0' to 'z' also takes in punctuation such as ':' and '[', which
            // follows none of these rules.
            if (!std::isalnum(c)) continue;
            const auto [top, bottom] = ink_rows(glyph(r, c));
            const std::string at = std::string(cf.file) + " '" + char(c) + "'";
            if (descenders.find(char(c)) != std::string::npos) {
                EXPECT_GT(bottom, r.font.baseline) << at;
            } else {
                EXPECT_EQ(bottom, r.font.baseline) << at << " does not stand on the baseline";
            }
            if (std::isupper(c) || std::isdigit(c) || ascenders.find(char(c)) != std::string::npos) {
                EXPECT_EQ(top, cap_top) << at << " is not as tall as the capitals";
            }
            if (x_height.find(char(c)) != std::string::npos) {
                EXPECT_EQ(top, x_top) << at << " leaves the x-height";
            }
        }
        // Figures share one advance, so that columns of amounts line up.
        std::set<int> figure_widths;
        // A set keeps each width once, so a single entry means that all ten figures are equally
        // wide.
        for (int c = '0'; c <= '9'; ++c) figure_widths.insert(glyph(r, c).width);
        EXPECT_EQ(figure_widths.size(), 1u) << cf.file;
    }
}

TEST(ContentFonts, BoldHasTheBodyFacesRowsAndIsHeavier) {
    const FontResult body = compile_content("small9"), bold = compile_content("bold");
    ASSERT_TRUE(body.errors.empty() && bold.errors.empty()) << joined(body) << joined(bold);
    int body_ink = 0, bold_ink = 0;
    for (int c = 'A'; c <= 'z'; ++c) {
        // Only the first and last inked rows are compared; the strokes between them may differ.
        // The range includes the six punctuation marks between 'Z' and 'a'.
        EXPECT_EQ(ink_rows(glyph(body, c)), ink_rows(glyph(bold, c))) << char(c);
        for (const auto& row : glyph(body, c).rows) body_ink += static_cast<int>(std::count(row.begin(), row.end(), '#'));
        for (const auto& row : glyph(bold, c).rows) bold_ink += static_cast<int>(std::count(row.begin(), row.end(), '#'));
    }
    // The ink is summed over all the characters, so one glyph may be less than half again as heavy
    // as long as the bold face as a whole is more.
    EXPECT_GT(bold_ink, body_ink * 3 / 2);
}

TEST_F(FontScreen, TheFourFontsRegisterInOrderAndDrawWhatTheirSourcesShow) {
    std::vector<FontResult> fonts;
    for (const ContentFont& cf : content_fonts) {
        fonts.push_back(compile_content(cf.file));
        ASSERT_TRUE(fonts.back().errors.empty()) << joined(fonts.back());
        const std::string name = std::string(cf.file) + ".set";
        // All four files are put on the emulated drive before any is registered, and the compiled
        // results are kept so that the drawing can be compared with their rows later.
        tools_test::write_host(drive.c / name, fonts.back().set_file);
    }
    for (int h = 0; h < 4; ++h)
        ASSERT_EQ(text::REGISTER_FNT((std::string(content_fonts[h].file) + ".set").c_str()), h);
    // Drawing starts only after all four are registered, so each font is also shown to survive the
    // loading of those after it. The handle h picks both the loaded font and its source.
    for (int h = 0; h < 4; ++h) {
        ASSERT_EQ(text::SET_FONT(h), h);
        for (const FontGlyph& g : fonts[h].font.glyphs) {
            if (g.code == '|') continue;   // the hook starts a new line for it
            ASSERT_EQ(drawn_differs(g, 41, 77), "") << content_fonts[h].file;
            // These fonts do have a glyph for the space, yet its advance comes from the font's
            // "space" line and not from the width of that glyph.
            ASSERT_EQ(text::glyph_width(g.code), g.code == ' ' ? fonts[h].font.space : g.width);
        }
    }
}
