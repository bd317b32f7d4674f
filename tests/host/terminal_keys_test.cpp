/*
 * Feeds raw terminal bytes to TerminalKeyDecoder and compares the BIOS keys that come out. Bytes
 * enter through feed, which appends finished keys to a list and holds back an incomplete sequence;
 * flush stands for the terminal falling silent and settles what is held. A table covers single
 * exchanges, and separate tests cover split input, the quit command, overlong sequences and the
 * terminal's answers, which fill report() and produce no keys.
 */
#include "host/terminal_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using host::BiosKey;
using host::TerminalKeyDecoder;

namespace {

// The name must be one the BIOS table knows, since the result is dereferenced unchecked.
BiosKey key(const char* name) { return *host::bios_key_by_name(name); }

// A new decoder for each call, so nothing held from one case leaks into the next. The flush is
// needed for input that ends in a bare escape, which would otherwise stay held.
std::vector<BiosKey> decode(const std::string& bytes, bool flush = true) {
    TerminalKeyDecoder d;
    std::vector<BiosKey> out;
    d.feed(bytes, out);
    if (flush) d.flush(out);
    return out;
}

struct Case {
    const char* what;
    std::string bytes;
    std::vector<BiosKey> keys;
};

class TerminalKeys : public testing::TestWithParam<Case> {};

TEST_P(TerminalKeys, Decode) {
    const Case& c = GetParam();
    EXPECT_EQ(decode(c.bytes), c.keys) << c.what;
}

// Literals such as "\x1b" "C" are split because a hex escape takes in every hex digit after it,
// and "\x1bC" would be read as one number. In the modified keys, the number after the semicolon is
// 2 for shift, 3 for alt and 5 for ctrl, so "\x1b[15;5~" is ctrl-f5.
const Case cases[] = {
    {"letters keep their scan codes", "aZ", {{'a', 0x1E}, {'Z', 0x2C}}},
    {"enter as CR and LF", "\r\n", {key("enter"), key("enter")}},
    {"backspace as DEL and BS", "\x7f\x08", {key("bksp"), key("bksp")}},
    {"tab and shift-tab", "\t\x1b[Z", {key("tab"), key("shift-tab")}},
    {"a lone escape", "\x1b", {key("esc")}},
    {"two escapes", "\x1b\x1b", {key("esc"), key("esc")}},
    {"arrows, CSI and SS3", "\x1b[A\x1b[B\x1bOC\x1bOD", {key("up"), key("down"), key("right"), key("left")}},
    {"home and end in three forms", "\x1b[H\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
     {key("home"), key("end"), key("home"), key("end"), key("home"), key("end")}},
    {"ins del pgup pgdn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {key("ins"), key("del"), key("pgup"), key("pgdn")}},
    {"F1..F4 as SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {key("f1"), key("f2"), key("f3"), key("f4")}},
    {"F5..F10 as CSI n ~", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
     {key("f5"), key("f6"), key("f7"), key("f8"), key("f9"), key("f10")}},
    {"F1..F5 of the Linux console", "\x1b[[A\x1b[[E", {key("f1"), key("f5")}},
    {"modified F-keys", "\x1b[1;2P\x1b[15;5~\x1b[21;3~", {key("shift-f1"), key("ctrl-f5"), key("alt-f10")}},
    {"ctrl arrows", "\x1b[1;5D\x1b[1;5C\x1b[1;5H", {key("ctrl-left"), key("ctrl-right"), key("ctrl-home")}},
    {"a modifier the BIOS lacks gives the plain key", "\x1b[1;2A", {key("up")}},
    {"alt as an escape prefix", "\x1b" "x\x1b" "C\x1b" "5", {key("alt-x"), key("alt-c"), key("alt-5")}},
    {"escape before a character without alt", "\x1b.", {key("esc"), {'.', 0x34}}},
    {"unknown sequences are dropped whole", "\x1b[99~\x1b[200~a", {{'a', 0x1E}}},
    {"ctrl letters", "\x01\x1a", {key("ctrl-a"), key("ctrl-z")}},
    {"ctrl-backslash is ctrl-break", "\x1c", {key("ctrl-break")}},
    {"ctrl-t then digits gives F-keys", "\x14" "1\x14" "9\x14" "0", {key("f1"), key("f9"), key("f10")}},
    {"ctrl-t then a letter gives alt", "\x14" "d", {key("alt-d")}},
    {"UTF-8 of code page 437 is typed as with alt and the keypad", "\xc3\xa9\xe2\x94\x80", {{0x82, 0}, {0xC4, 0}}},
    {"UTF-8 outside code page 437 is dropped", "\xe2\x82\xac" "b", {{'b', 0x30}}},
    {"the terminal's answers are no keys", "\x1b[?63;1;2;4c\x1b[?2;0;800;480S\x1b[6;20;10ta", {{'a', 0x1E}}},
    {"a sequence broken off by an escape is dropped", "\x1b[12\x1b[A", {key("up")}},
    {"intermediate bytes belong to the sequence", "\x1b[1 qb", {{'b', 0x30}}},
};

INSTANTIATE_TEST_SUITE_P(Bytes, TerminalKeys, testing::ValuesIn(cases));

TEST(TerminalKeysSplit, SequencesSplitAcrossReadsWaitForTheirEnd) {
    TerminalKeyDecoder d;
    std::vector<BiosKey> out;
    // No flush comes between the pieces, so both the F5 sequence and the three-byte UTF-8
    // character must survive being cut. The pieces \xe2\x94 and \x80 join to a line-drawing
    // character, 0xC4 in code page 437.
    for (std::string part : {"\x1b", "[", "1", "5", "~", "\xe2\x94", "\x80"}) d.feed(part, out);
    EXPECT_EQ(out, (std::vector<BiosKey>{key("f5"), {0xC4, 0}}));
    EXPECT_FALSE(d.holding());
}

TEST(TerminalKeysSplit, AnEscapeIsHeldUntilFlushed) {
    TerminalKeyDecoder d;
    std::vector<BiosKey> out;
    // A single escape could be the Esc key or the start of a sequence, so no key may come out
    // until more bytes or a flush decide it.
    d.feed(std::string("\x1b"), out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(d.holding());
    d.flush(out);
    EXPECT_EQ(out, std::vector<BiosKey>{key("esc")});
    out.clear();
    // Silence after an unfinished sequence turns it back into the keys typed, instead of dropping
    // it.
    d.feed(std::string("\x1b["), out);   // an Esc and a '[' typed quickly
    d.flush(out);
    EXPECT_EQ(out, (std::vector<BiosKey>{key("esc"), {'[', 0x1A}}));
}

TEST(TerminalKeysQuit, CtrlTThenQEndsTheRunAndTypesNothing) {
    for (const char* bytes : {"\x14q", "\x14Q"}) {
        TerminalKeyDecoder d;
        std::vector<BiosKey> out;
        // The 'a' before the command is kept, but 'b' after it is not typed: once quitting is
        // requested, the rest of the input is ignored.
        d.feed(std::string("a") + bytes + "b", out);
        EXPECT_TRUE(d.quit_requested()) << bytes;
        EXPECT_EQ(out, (std::vector<BiosKey>{{'a', 0x1E}})) << bytes;
    }
    TerminalKeyDecoder d;
    std::vector<BiosKey> out;
    // The literal is split before w only for clarity of the two keystrokes; q counts as quit only
    // right after Ctrl-T, and Ctrl-T with another letter is alt.
    d.feed(std::string("q\x14" "w"), out);   // q alone, and Ctrl-T before another letter
    EXPECT_FALSE(d.quit_requested());
    EXPECT_EQ(out, (std::vector<BiosKey>{BiosKey{'q', 0x10}, key("alt-w")}));
}

// A paste of ESC [ and a million digits: the decoder holds no more than a real sequence,
// drops the overlong one up to its end, and the keys after it are typed.
TEST(TerminalKeysOverlong, AnOverlongSequenceIsDroppedAndTheKeysAfterItCount) {
    // The rows differ in what ends the overlong sequence. A final byte is swallowed with it, while
    // an escape or a carriage return ends it and still counts as input of its own.
    struct Case {
        const char* what;
        std::string end;   // what follows the digits
        bool flush_first;  // the terminal fell silent after the digits
        std::vector<BiosKey> keys;
    } cases[] = {
        {"ended by its final byte", "~x", false, {BiosKey{'x', 0x2D}}},
        {"ended by another sequence", "\x1b[Ax", false, {key("up"), BiosKey{'x', 0x2D}}},
        {"ended by a control key", "\r", false, {key("enter")}},
        {"ended by silence", "x", true, {BiosKey{'x', 0x2D}}},
    };
    for (const Case& c : cases) {
        TerminalKeyDecoder d;
        std::vector<BiosKey> out;
        d.feed(std::string("\x1b["), out);
        const std::string digits(4096, '7');
        std::size_t most_held = 0;
        // 250 blocks of 4096 make 1,024,000 digits. The held size is sampled after each block, so
        // growth at any stage shows, not just at the end.
        for (int i = 0; i < 250; ++i) {
            d.feed(digits, out);
            most_held = std::max(most_held, d.held());
        }
        EXPECT_LE(most_held, host::longest_sequence) << c.what;
        EXPECT_TRUE(out.empty()) << c.what;
        // Without this flush the x would be taken as the sequence's final byte and dropped; after
        // silence it is an ordinary key.
        if (c.flush_first) d.flush(out);
        d.feed(c.end, out);
        d.flush(out);
        EXPECT_EQ(out, c.keys) << c.what;
        EXPECT_FALSE(d.holding()) << c.what;
    }
}

// Fields a row does not name must keep their defaults. Among the attributes, a 4 after the first
// number means sixel. In the S answers the second number is a status: 0 brings a value, such as
// 256 colour registers, and 1 is a refusal that changes nothing. The cell size arrives as height
// then width, so 20;10 is 10 wide.
TEST(TerminalKeysReport, TheTerminalsAnswersAreNoted) {
    struct Case {
        const char* what;
        std::string bytes;
        host::TerminalReport report;
    } cases[] = {
        {"attributes without graphics", "\x1b[?62;1;6;22c", {.attributes = true}},
        {"attributes with sixel", "\x1b[?63;1;2;4;6;9c", {.attributes = true, .sixel = true}},
        {"the Linux console", "\x1b[?6c", {.attributes = true}},
        {"colour registers and the largest picture", "\x1b[?1;0;256S\x1b[?2;0;1000;800S",
         {.sixel = true, .colour_registers = 256, .sixel_max_width = 1000, .sixel_max_height = 800}},
        {"a graphics question refused", "\x1b[?2;1;0S", {}},
        {"the cell size", "\x1b[6;20;10t", {.cell_width = 10, .cell_height = 20}},
    };
    for (const Case& c : cases) {
        TerminalKeyDecoder d;
        std::vector<BiosKey> out;
        // Two answers in one row arrive in a single feed, and the second must add to the report
        // without clearing what the first one set.
        d.feed(c.bytes, out);
        EXPECT_EQ(d.report(), c.report) << c.what;
        EXPECT_TRUE(out.empty()) << c.what;
    }
}

} // namespace
