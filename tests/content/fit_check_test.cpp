// The fit check: texts laid out by the program's engine in their screens' places, with
// the source line named that passes them, and the source rules of the two engines.
#include "common/fit_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;
using namespace tools;

namespace {

const fs::path data_dir = fs::path(NESTPLAN_BUILD_DIR) / "data";

SourceNode node_of(const std::string& text) {
    const auto nodes = source_nodes({{"f.txt", text}});
    return nodes.empty() ? SourceNode{} : nodes.front();
}

std::string joined_problems(const std::vector<std::string>& problems) {
    std::string s;
    for (const std::string& p : problems) s += p + "\n";
    return s;
}

TEST(FitCheck, NamePatternsMatchWithoutRegardToCase) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    for (const Case& c : {Case{"t2-2.2-*-cmt", "t2-2.2-12B.11-CMT", true}, Case{"t2-2.2-*-cmt", "t2-2.2-12B", false},
                          Case{"fund-*", "fund-3-11", true}, Case{"nav-menu-*", "nav-menu-", true},
                          Case{"t2-5", "t2-5-ui", false}, Case{"*-ui", "t2-5-ui", true}})
        EXPECT_EQ(name_matches(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
}

TEST(FitCheck, TextModeSourceRules) {
    struct Case {
        const char* text;
        int flagged_line;   // 0: nothing flagged
        const char* what;
    };
    const Case cases[] = {
        {"*n\nHEADING\n\nText.\n", 3, "one empty line"},
        {"*n\nHEADING\n\n\nText.\n", 0, ""},
        {"*n\nHEADING\n\n.YPOS 12\nText.\n", 0, ""},                 // the pen moves: no run-on
        {"*n\nHEADING\n\n# a comment\n.COLOR 240\nText.\n", 3, "one empty line"},
        {"*n\nFirst sentence.\nSecond one.\n", 2, "ends with \".\""},
        {"*n\nA list;\n|next row\n", 0, ""},                         // the spaces end a row
        {"*n\nTwo spaces.  Here.\nAnd on.\n", 0, ""},                // its own style throughout
        {"*n\nLast line.\n", 0, ""},
    };
    for (const Case& c : cases) {
        const auto problems = text_source_check(node_of(c.text));
        if (c.flagged_line == 0) {
            EXPECT_TRUE(problems.empty()) << c.text << joined_problems(problems);
            continue;
        }
        ASSERT_EQ(problems.size(), 1u) << c.text << joined_problems(problems);
        EXPECT_NE(problems[0].find("f.txt:" + std::to_string(c.flagged_line) + ": node n: "), std::string::npos)
            << problems[0];
        EXPECT_NE(problems[0].find(c.what), std::string::npos) << problems[0];
    }
}

TEST(FitCheck, GraphicsEscapeLeftOpenIntoTheNextWord) {
    EXPECT_EQ(graphics_source_check(node_of("*n\nsavings\\c -- an IRA\n")).size(), 1u);
    EXPECT_EQ(graphics_source_check(node_of("*n\n\\c2red\\c 10% more\n")).size(), 1u);
    EXPECT_TRUE(graphics_source_check(node_of("*n\nsavings\\c\\ -- an IRA\n")).empty());
    EXPECT_TRUE(graphics_source_check(node_of("*n\n\\c2$187,358\\c more\n")).empty());
}

class FitLayout : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(data_dir / "calvo.glb")) GTEST_SKIP() << "the data set is not built";
    }
    // The problems of the fixture's nodes (the rules of the other fixtures find none).
    std::vector<std::string> check(const std::string& file, const std::string& text) {
        std::vector<std::string> out;
        for (const std::string& p : fit_check(data_dir, {{file, {{"fixture.txt", text}}}}, rules))
            if (p.rfind("fixture.txt:", 0) == 0) out.push_back(p);
        return out;
    }
    // Only the rules the fixtures name, so that no other rule misses its node.
    std::vector<FitRule> rules = [] {
        std::vector<FitRule> out;
        for (const FitRule& r : fit_rules())
            if (r.pattern == "t2-2.2-*-cmt" || r.pattern == "t2-2.2-*-quest" || r.pattern == "sec1a_6" ||
                r.pattern == "t2-2-1-f1" || r.pattern == "t2-bad-*" || (r.pattern == "*-ui" && r.file == "calvo2.res"))
                out.push_back(r);
        return out;
    }();
};

TEST_F(FitLayout, TextsThatFitPass) {
    const auto problems = check("calvo2.res",
                                "*t2-2.2-2-cmt\nA short comment.\n*t2-2.2-3-quest\nA short question?\n"
                                "*t2-bad-tax\nA short message.\n\n\nPress Space.\n"
                                "*t2-2-1-f1\nHELP\n\n\nA help text.\n");
    EXPECT_TRUE(problems.empty()) << joined_problems(problems);
}

TEST_F(FitLayout, TheLineThatPassesTheBoxIsNamed) {
    std::string eight_rows;
    for (int i = 0; i < 8; ++i) eight_rows += "Row " + std::to_string(i + 1) + "|\n";
    struct Case {
        std::string text;
        std::string where;
        std::string what;
    };
    const Case cases[] = {
        // The comment panel holds 6 rows: the seventh line's text is the first below it.
        {"*t2-2.2-2-cmt\n" + eight_rows, "fixture.txt:7: node t2-2.2-2-cmt", "more rows than the comment panel"},
        // A word longer than the question panel is wide runs past its right edge.
        {"*t2-2.2-3-quest\nAsk\n" + std::string(45, 'x') + "\n", "fixture.txt:3: node t2-2.2-3-quest",
         "runs past the right edge of the question panel"},
        // A centred prompt wider than the screen: its ends fall off both sides.
        {"*t2-2.2-ui\n" + std::string(84, 'p') + "\n", "fixture.txt:2: node t2-2.2-ui", "runs past the right edge"},
        // A number's "%" wrapped to a row of its own.
        {"*t2-2.2-2-cmt\n" + std::string(61, 'x') + " 1 % a year\n", "fixture.txt:2: node t2-2.2-2-cmt",
         "begins with the \"%\" of the number above it"},
        // The scrolling help: only its width is fixed.
        {"*t2-2-1-f1\n" + eight_rows + eight_rows + std::string(70, 'y') + "\n", "fixture.txt:18: node t2-2-1-f1",
         "runs past the right edge of the workbook's help"},
    };
    for (const Case& c : cases) {
        const auto problems = check("calvo2.res", c.text);
        ASSERT_EQ(problems.size(), 1u) << joined_problems(problems);
        EXPECT_EQ(problems[0].rfind(c.where, 0), 0u) << problems[0];
        EXPECT_NE(problems[0].find(c.what), std::string::npos) << problems[0];
    }
}

TEST_F(FitLayout, GraphicsPixelsOutsideTheClearedAreaAreNamed) {
    // Topic A's note as it stood: its descenders one row under the area cleared after it,
    // in white and in black (which shows only over white).
    const std::string note = "*sec1a_6\n.FONT 1\n.COLOR %d\n.SL 0\n.ALIGN 0\n.LM 12\n.RM 308\n.XPOS 12\n.YPOS %d\n"
                             "Starting at 25 rather than 30 takes only $10,000 more of your own money,\n"
                             "yet gives you more at 65.\n";
    for (int colour : {3, 0}) {
        char text[512];
        std::snprintf(text, sizeof text, note.c_str(), colour, 145);
        const auto problems = check("calvo.res", text);
        ASSERT_EQ(problems.size(), 1u) << colour << joined_problems(problems);
        // The first text line already wraps to the second row, whose descenders pass.
        EXPECT_EQ(problems[0].rfind("fixture.txt:10: node sec1a_6: a pixel at (", 0), 0u) << problems[0];
        EXPECT_NE(problems[0].find(", 164) lies outside"), std::string::npos) << problems[0];

        std::snprintf(text, sizeof text, note.c_str(), colour, 144);
        EXPECT_TRUE(check("calvo.res", text).empty()) << colour;
    }
}

TEST_F(FitLayout, ARuleThatNamesNoNodeIsAProblem) {
    const auto problems = fit_check(data_dir, {{"calvo2.res", {{"fixture.txt", "*t2-2.2-2-cmt\nShort.\n"}}}}, rules);
    EXPECT_NE(joined_problems(problems).find("no node of calvo2.res is named \"t2-bad-*\""), std::string::npos)
        << joined_problems(problems);
}

} // namespace
