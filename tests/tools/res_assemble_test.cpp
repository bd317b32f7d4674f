/*
 * Turns node sources with LF line ends into one DOS text file and checks the result byte for byte,
 * through the program's resource loader and through the checker for compiled files. Most tests
 * pass a short source to a helper that expects either no errors or a first error with a given
 * place and wording. They cover size limits, node names, characters and dot-commands. The last
 * test runs the command-line assembler and looks at its exit status, output file and messages.
 */
#include "common/res_assemble.h"

#include "data/resource.h"
#include "scratch_drive.h"

#include <gtest/gtest.h>

using namespace tools;
using tools_test::Bytes;
using tools_test::ScratchDrive;

namespace {

ResResult assemble(const std::string& text, const std::string& file = "test.txt") {
    return res_assemble({{file, text}});
}

std::string joined(const ResResult& r) {
    std::string out;
    for (const auto& e : r.errors) out += e + "\n";
    return out;
}

// The assembly fails with one message that names `where` and says `what`.
void expect_refused(const std::string& text, const std::string& where, const std::string& what) {
    const ResResult r = assemble(text);
    EXPECT_TRUE(r.dos_text.empty());
    ASSERT_FALSE(r.errors.empty()) << text;
    EXPECT_EQ(r.errors[0].rfind(where + ": ", 0), 0u) << joined(r);
    EXPECT_NE(r.errors[0].find(what), std::string::npos) << joined(r);
}

std::string headers(int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "*node" + std::to_string(i) + "\nText of node " + std::to_string(i) + ".\n";
    return out;
}

} // namespace

TEST(ResAssemble, LfSourcesBecomeDosText) {
    const ResResult r = res_assemble({{"a.txt", "*first\n.LM 20\nPlan early.\n\n"}, {"b.txt", "*second\nSave often."}});
    ASSERT_TRUE(r.errors.empty()) << joined(r);
    const std::string text(r.dos_text.begin(), r.dos_text.end());
    // The blank line at the end of the first source is kept, and the second source gains the line
    // end it lacked.
    EXPECT_EQ(text, "*first\r\n.LM 20\r\nPlan early.\r\n\r\n*second\r\nSave often.\r\n");
    EXPECT_EQ(r.nodes, (std::vector<std::string>{"first", "second"}));
}

TEST(ResAssemble, TheOutputLoadsWithTheProgramsResourceFile) {
    const ResResult r = res_assemble({{"a.txt", "*Intro\n.ALIGN 2\nA plan for retirement\n\n*empty\n*last\nlast line"}});
    ASSERT_TRUE(r.errors.empty()) << joined(r);
    ScratchDrive drive;
    tools_test::write_host(drive.c / "calvo.res", r.dos_text);
    data::res_load("calvo.res");
    EXPECT_EQ(data::res_node_count(), 3);
    char line[512];
    // A successful find puts reading at the node's first line. Dot-commands come back as ordinary
    // lines, and reading stops with 0 at the next header, so the blank line before it still
    // belongs to this node.
    ASSERT_EQ(data::res_find("INTRO"), 1);
    std::vector<std::string> lines;
    while (data::res_getline(line, sizeof line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{".ALIGN 2", "A plan for retirement", ""}));
    ASSERT_EQ(data::res_find("empty"), 1);
    EXPECT_EQ(data::res_getline(line, sizeof line), 0);
    ASSERT_EQ(data::res_find("last"), 1);
    ASSERT_EQ(data::res_getline(line, sizeof line), 1);
    EXPECT_STREQ(line, "last line");   // a source without a final LF keeps its last character
}

TEST(ResAssemble, LimitsOfTheFile) {
    EXPECT_TRUE(assemble(headers(500)).errors.empty());
    expect_refused(headers(501), "test.txt:1001", "at most 500 nodes");

    // A line of 511 characters and its NUL just fill a 512-byte buffer like the one used for
    // reading above.
    EXPECT_TRUE(assemble("*n\n" + std::string(511, 'a') + "\n").errors.empty());
    expect_refused("*n\nok\n" + std::string(512, 'a') + "\n", "test.txt:3", "512 characters");

    // 65,525 bytes fit: a header line and lines of 500 characters with CR LF.
    std::string big = "*n\n";   // 4 bytes compiled
    std::size_t size = 4;
    // Each line counts 502 bytes because its LF becomes CR LF. From 4 bytes, 130 such lines reach
    // 65264, and one more would pass the limit of 65525.
    while (size + 502 <= res_max_bytes) {
        big += std::string(500, 'x') + "\n";
        size += 502;
    }
    big += std::string(res_max_bytes - size - 2, 'y') + "\n";
    EXPECT_TRUE(assemble(big).errors.empty());
    expect_refused(big + "z\n", "test.txt:133", "65528 bytes in all; at most 65525");
}

TEST(ResAssemble, NodeNames) {
    expect_refused("*Intro\nA\n*other\nB\n*INTRO\nC\n", "test.txt:5", "again (first at test.txt:1");
    expect_refused("*intro \nA\n", "test.txt:1", "blanks");
    expect_refused("* intro\nA\n", "test.txt:1", "blanks");
    expect_refused("*\nA\n", "test.txt:1", "without a name");
    EXPECT_TRUE(assemble("*" + std::string(48, 'n') + "\n").errors.empty());
    expect_refused("*" + std::string(49, 'n') + "\n", "test.txt:1", "49 characters; at most 48");
    expect_refused("Text without a node\n*n\n", "test.txt:1", "before the first node");
    expect_refused("", "test.txt:0", "no node");
    // Duplicates across source files name both places.
    const ResResult r = res_assemble({{"one.txt", "*n\n"}, {"two.txt", "*N\n"}});
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_EQ(r.errors[0], "two.txt:1: node \"N\" again (first at one.txt:1; names are compared without regard to case)");
}

TEST(ResAssemble, CharactersThatWouldNotSurviveLoading) {
    expect_refused("*n\nwith a\rcarriage return\n", "test.txt:2", "carriage return");
    expect_refused("*n\ntab\there\n", "test.txt:2", "character code 9");
    // The two bytes are one accented letter in UTF-8. The message points to the \xHH notation
    // instead.
    expect_refused("*n\ncaf\xC3\xA9\n", "test.txt:2", "\\xHH");
    // Code 26 is the DOS end-of-file mark in text files.
    expect_refused("*n\nend of file \x1A\n", "test.txt:2", "character code 26");
}

TEST(ResAssemble, DotCommands) {
    struct Case {
        const char* line;
        const char* problem;   // empty: accepted
    };
    // Names are accepted in either case, with extra blanks and signed values. A name ends at a
    // blank, so ".LM20" is looked up whole and not split into a name and a number. Range limits
    // are tried on both sides, such as 7 and 8 for .ALIGN.
    const std::vector<Case> cases = {
        {".LM 20", ""},
        {".lm 20", ""},
        {".Lm   20  ", ""},
        {".DX -5", ""},
        {".DX +5", ""},
        {".SL", ""},
        {".SL 1", ""},
        {".SL 2", "takes 0 or 1"},
        {".RESET", ""},
        {".RESET 1", "takes no value"},
        {".FONT 3", ""},
        {".FONT 4", "outside 0 to 3"},
        {".ALIGN 7", ""},
        {".ALIGN 8", "outside 0 to 7"},
        {".ALIGN -1", "outside 0 to 7"},
        {".COLOR 143", ""},
        {".COLOR 256", "outside"},
        {".LM", "needs a value"},
        {".LM abc", "takes a number"},
        {".LM 20 30", "unexpected \"30\""},
        {".LM20", "unknown dot-command .LM20"},
        {".CENTER 1", "unknown dot-command .CENTER"},
        {".", "without a command name"},
        {". LM 20", "without a command name"},
        {".YFPOS -300", ""},
        {".YFPOS 0", "outside"},
        {".WKEY 5", ""},
        {".CORR_ANSWER 2", ""},
        {".MAX_ANSWERS 3", ""},
        {".CBOX 1", ""},
    };
    for (const Case& c : cases) {
        const std::string problem = res_command_problem(c.line);
        if (std::string(c.problem).empty()) EXPECT_EQ(problem, "") << c.line;
        else EXPECT_NE(problem.find(c.problem), std::string::npos) << c.line << " -> " << problem;
    }
    // The same check runs during assembly, where the message gains the file and line.
    expect_refused("*n\nSome text.\n.CENTER 1\n", "test.txt:3", "unknown dot-command .CENTER");
    // A comment line is never run, whatever it holds.
    EXPECT_TRUE(assemble("*n\n#.CENTER 1\n").errors.empty());
}

TEST(ResAssemble, TheCompiledFileIsCheckedTheSameWay) {
    const ResResult ok = assemble("*n\n.LM 20\ntext\n");
    ASSERT_TRUE(ok.errors.empty());
    EXPECT_TRUE(res_check_compiled(ok.dos_text, "calvo.res").errors.empty());

    const std::string broken = "*n\r\n.CENTER 1\r\n*N\r\nlone LF\nlast";
    const ResResult r = res_check_compiled(Bytes(broken.begin(), broken.end()), "calvo.res");
    const std::string all = joined(r);
    EXPECT_NE(all.find("calvo.res:2: unknown dot-command .CENTER"), std::string::npos) << all;
    EXPECT_NE(all.find("calvo.res:3: node \"N\" again"), std::string::npos) << all;
    EXPECT_NE(all.find("calvo.res:4: a line end other than CR LF"), std::string::npos) << all;
    EXPECT_NE(all.find("calvo.res:5: the last line has no CR LF"), std::string::npos) << all;
}

TEST(ResAsm, TheProgramWritesOnlyGoodFiles) {
    const std::string tool = std::string(NESTPLAN_BUILD_DIR) + "/tools/resasm";
    tools_test::ScratchDir dir;
    tools_test::write_host(dir.path / "good.txt", tools_test::bytes_of("*n\ntext\n"));
    tools_test::write_host(dir.path / "bad.txt", tools_test::bytes_of("*n\n.NOPE 1\n"));
    // The prefix opens a shell quote that each file name below closes.
    const std::string d = "'" + dir.path.string() + "/";
    EXPECT_EQ(std::system((tool + " -o " + d + "good.res' " + d + "good.txt'").c_str()), 0);
    EXPECT_EQ(tools_test::read_host(dir.path / "good.res"), tools_test::bytes_of("*n\r\ntext\r\n"));
    // The failing run must exit with a nonzero status, leave no output file and write its message
    // to standard error, which is captured here.
    EXPECT_NE(std::system((tool + " -o " + d + "bad.res' " + d + "bad.txt' 2>" + d + "err.txt'").c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "bad.res"));
    const Bytes err = tools_test::read_host(dir.path / "err.txt");
    EXPECT_NE(std::string(err.begin(), err.end()).find("bad.txt:2: unknown dot-command .NOPE"), std::string::npos);
}
