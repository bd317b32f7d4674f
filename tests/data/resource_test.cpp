/*
 * Checks the resource text reader, which splits a file into nodes at lines beginning with "*" and
 * hands out a node's lines one at a time. use_res_file loads and indexes the text, res_find
 * selects a node, and res_getline reads on from there until it returns 0. The loaded file and the
 * read position are shared state, so the tests depend on the order of these calls.
 */
#include "data/resource.h"

#include "temp_drive.h"
#include "data/resfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

using namespace data;
using namespace data_test;

namespace {

// Puts a marker line in the result when the node is missing, so that a missing node differs from
// one that has no lines and gives an empty list.
std::vector<std::string> lines_of(const char* node) {
    std::vector<std::string> out;
    if (!res_find(node)) {
        out.push_back("<not found>");
        return out;
    }
    char buffer[text::res_max_line + 1];
    while (res_getline(buffer, sizeof buffer)) out.emplace_back(buffer);
    return out;
}

using Lines = std::vector<std::string>;

// Each object writes its text under the same name, calvo.res. A name that is already loaded is
// skipped, so this relies on a new TempDrive starting with nothing loaded.
struct ResourceFile : TempDrive {
    explicit ResourceFile(const std::string& text) {
        write("calvo.res", text);
        use_res_file("calvo.res");
    }
};

} // namespace

TEST(Resource, NodesAreFoundWithoutRegardToCase) {
    ResourceFile res("before any header\r\n*Intro\r\nWelcome to planning.\r\n.pause 5\r\n"
                     "*mm-menu\r\n1 Learn\r\n2 Plan\r\n");
    // Text before the first header belongs to no node and is not counted.
    EXPECT_EQ(res_node_count(), 2);
    for (const char* name : {"Intro", "intro", "INTRO"})
        EXPECT_EQ(lines_of(name), (Lines{"Welcome to planning.", ".pause 5"})) << name;
    EXPECT_EQ(lines_of("MM-MENU"), (Lines{"1 Learn", "2 Plan"}));   // the last node runs to the end
    EXPECT_EQ(lines_of("before any header"), (Lines{"<not found>"}));
    // The whole name has to match, including a trailing space.
    EXPECT_EQ(lines_of("intro "), (Lines{"<not found>"}));
}

TEST(Resource, LineEndEdgeCases) {
    struct Case {
        const char* text;
        const char* node;
        Lines lines;
    };
    // Dropping the last byte costs nothing when the text ends in CR LF, but "last" without a line
    // end comes back as "las".
    const Case cases[] = {
        // A header directly after another header: a node without lines.
        {"*empty\r\n*full\r\nline\r\n", "empty", {}},
        {"*empty\r\n*full\r\nline\r\n", "full", {"line"}},
        // After a lone LF a "*" starts no header, but it ends the body before it.
        {"*a\r\none\n*b\r\ntwo\r\n", "a", {"one"}},
        {"*a\r\none\n*b\r\ntwo\r\n", "b", {"<not found>"}},
        // The last byte is always the end of the text.
        {"*a\r\nline one\r\nlast", "a", {"line one", "las"}},
        // A header as the last line has nothing after it.
        {"*a\r\nx\r\n*b\r\n", "b", {}},
        {"*a\r\nx\r\n*b", "b", {"<not found>"}},
        // Empty lines are lines; lone LF and Ctrl-Z end lines without losing characters.
        {"*a\r\n\r\nafter\r\n", "a", {"", "after"}},
        {"*a\nunix one\nunix two\n", "a", {"unix one", "unix two"}},
        {"*a\r\nz one\x1Az two\r\n", "a", {"z one", "z two"}},
        // No header at all.
        {"just words\r\nmore words\r\n", "just words", {"<not found>"}},
    };
    for (const Case& c : cases) {
        ResourceFile res(c.text);
        EXPECT_EQ(lines_of(c.node), c.lines) << c.text;
    }
}

TEST(Resource, SortingAndSearchIgnoreCase) {
    // Names around the letters, where folding to upper or lower case would order differently.
    std::vector<std::string> names;
    for (int i = 0; i < 200; ++i) {
        // The underscore and the brackets lie between "Z" and "a". In t0Node0 against t0_Node7 the
        // underscore sorts before "n" but after "N", so sorting and searching must fold to the
        // same case or some names are lost.
        std::string name = "t" + std::to_string(i % 7) + (i % 2 ? "_" : "") + "Node" + std::to_string(i);
        if (i % 3 == 0) name += "[x]";
        names.push_back(name);
    }
    std::string text;
    for (const std::string& name : names) text += "*" + name + "\r\nbody of " + name + "\r\n";
    ResourceFile res(text);
    ASSERT_EQ(res_node_count(), 200);
    for (std::string name : names) {
        EXPECT_EQ(lines_of(name.c_str()), (Lines{"body of " + name})) << name;
        // The loop variable is a copy, so it can be changed to upper case here without touching
        // the list.
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
        EXPECT_EQ(res_find(name.c_str()), 1) << name;
    }
}

TEST(Resource, FiveHundredNodesLoadAndOneMoreIsFatal) {
    std::string text;
    // The local string does not hide the namespace of the same name, because lookup before "::"
    // ignores variables.
    for (int i = 0; i < text::MAXNODES; ++i) text += "*n" + std::to_string(i) + "\r\nline " + std::to_string(i) + "\r\n";
    {
        ResourceFile res(text);
        EXPECT_EQ(res_node_count(), 500);
        EXPECT_EQ(lines_of("n0"), (Lines{"line 0"}));
        EXPECT_EQ(lines_of("n499"), (Lines{"line 499"}));
        EXPECT_EQ(lines_of("N250"), (Lines{"line 250"}));
    }
    // The first drive is gone by now, so the file with 501 headers is loaded afresh.
    TempDrive drive;
    drive.write("calvo.res", text + "*one more\r\n");
    drive.type_keys(1);
    EXPECT_EQ(TempDrive::exit_status([] { use_res_file("calvo.res"); }), 1);
    EXPECT_NE(drive.host.console.find("Too many nodes!  Change MAXNODES in resfile.\r\n"
                                      "Run res_cnt.exe to find out how many you have.\r\n\r\n"),
              std::string::npos);
}

TEST(Resource, UseResFileComparesNamesWithCase) {
    TempDrive drive;
    drive.write("calvo.res", "*a\r\nfirst\r\n");
    drive.write("calvo2.res", "*a\r\nworkbook\r\n");
    EXPECT_STREQ(res_loaded_name(), "");
    use_res_file("calvo.res");
    EXPECT_STREQ(res_loaded_name(), "calvo.res");
    drive.write("calvo.res", "*a\r\nchanged on disk\r\n");
    // The name alone decides, so the new text on the disk goes unnoticed.
    use_res_file("calvo.res");   // already loaded: nothing happens
    EXPECT_EQ(lines_of("a"), (Lines{"first"}));
    // The drive ignores case and finds the same file, while the loaded name differs in case, which
    // forces the load.
    use_res_file("CALVO.RES");   // another name to the comparison: loaded again
    EXPECT_EQ(lines_of("a"), (Lines{"changed on disk"}));
    use_res_file("calvo2.res");
    EXPECT_EQ(lines_of("a"), (Lines{"workbook"}));
}

TEST(Resource, ReaderStateAndShortBuffers) {
    ResourceFile res("*a\r\nabcdefghij\r\nsecond\r\n*b\r\nother\r\n");
    // Room for four characters and the terminator. The rest of a longer line is skipped: after
    // "abcd" comes "seco" from the next line, not "efgh".
    char small[5];
    EXPECT_EQ(res_getline(small, sizeof small), 0);   // no node found yet
    ASSERT_EQ(res_find("a"), 1);
    ASSERT_EQ(res_getline(small, sizeof small), 1);
    EXPECT_STREQ(small, "abcd");
    EXPECT_EQ(res_find("missing"), 0);   // the read position stays
    ASSERT_EQ(res_getline(small, sizeof small), 1);
    EXPECT_STREQ(small, "seco");
    // The end of the node is lasting: repeated calls keep returning 0 and do not run on into node
    // b.
    EXPECT_EQ(res_getline(small, sizeof small), 0);
    EXPECT_EQ(res_getline(small, sizeof small), 0);

    // Drops the text as well as the position, so even a node that was there before is no longer
    // found.
    res_kill();
    EXPECT_EQ(res_find("a"), 0);
    EXPECT_EQ(res_getline(small, sizeof small), 0);
}

TEST(Resource, MissingFileIsFatal) {
    TempDrive drive;
    EXPECT_EQ(TempDrive::exit_status([] { use_res_file("calvo.res"); }), 1);
    // The message shows that the resource text is loaded through memf_init, which ends the program
    // itself.
    EXPECT_NE(drive.host.console.find("Bailing out on error in memf_init!"), std::string::npos);
}
