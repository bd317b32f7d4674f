/*
 * Exercises host::parse_key_script and host::read_key_script_file: a script is split into
 * ScriptToken values, each with a kind, keys, a number and a timed flag, and a refusal comes back
 * as an empty result with the reason in error. Accepted scripts go through the parse helper and
 * are compared token by token with hand-built lists. Refused and random scripts call the parser
 * directly, so the failure itself can be checked. The file test covers the step before parsing,
 * where only a whole, bounded file becomes text.
 */
#include "host/key_script.h"

#include <gtest/gtest.h>

#include <cstdio>

using host::BiosKey;
using host::ScriptToken;
using Kind = host::ScriptToken::Kind;

namespace {

// Uses EXPECT because ASSERT cannot leave a function that returns a value. A refused script
// records a failure with its error and yields no tokens, so the caller's comparison still runs.
std::vector<ScriptToken> parse(std::string_view text) {
    std::string error;
    auto tokens = host::parse_key_script(text, error);
    EXPECT_TRUE(tokens) << text << ": " << error;
    return tokens ? *tokens : std::vector<ScriptToken>{};
}

ScriptToken key(BiosKey k) { return {Kind::keys, {k}, 0, false}; }

// A BiosKey is the character code, then the scan code. F1 has no character, so its first part is 0
// and only the scan code tells it apart.
constexpr BiosKey enter{0x0D, 0x1C};
constexpr BiosKey f1{0x00, 0x3B};
constexpr BiosKey a{'a', 0x1E};
constexpr BiosKey b{'b', 0x30};

} // namespace

TEST(KeyScript, EmptyAndBlankScriptsHoldNoTokens) {
    EXPECT_TRUE(parse("").empty());
    EXPECT_TRUE(parse("  \t\n\r\n ").empty());
}

TEST(KeyScript, NamesAndSingleCharactersAreKeys) {
    // A plus sign standing alone is a key, not a joiner. altpad-65 gives character 65 with scan
    // code 0, unlike a typed 'A', which carries a scan code.
    const auto t = parse("enter  f1\ta\nY 5 ? + altpad-65");
    const std::vector<ScriptToken> want = {
        key(enter), key(f1), key(a), key({'Y', 0x15}), key({'5', 0x06}), key({'?', 0x35}),
        key({'+', 0x0D}), key({65, 0}),
    };
    EXPECT_EQ(t, want);
}

TEST(KeyScript, QuotedTextIsOneKeystrokeACharacter) {
    // Inside quotes a backslash escapes a quote or another backslash. The final empty pair of
    // quotes is accepted and adds no token, so the list ends at the backslash key.
    const auto t = parse(R"("a b" "say \"hi\"" "\\" "")");
    std::vector<ScriptToken> want = {key(a), key({' ', 0x39}), key(b)};
    for (char c : std::string("say \"hi\"")) want.push_back(key(*host::bios_key_for_char(c)));
    want.push_back(key({'\\', 0x2B}));
    EXPECT_EQ(t, want);
}

TEST(KeyScript, PlusJoinsKeysTypedAtOnce) {
    // Joined keys share one token in the order written, so five names make two tokens here.
    const auto t = parse("a+b enter+f1+Y");
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0], (ScriptToken{Kind::keys, {a, b}, 0, false}));
    EXPECT_EQ(t[1], (ScriptToken{Kind::keys, {enter, f1, {'Y', 0x15}}, 0, false}));
}

TEST(KeyScript, WaitSnapAndTimedTokens) {
    // The flag is what marks a timed token, not the number: +0:snap and plain snap both hold 0 but
    // differ in the flag. Timed quoted text is one token with four keys, whereas untimed quoted
    // text gives a token for each character.
    const auto t = parse("wait=250 snap +1500:enter +0:snap +20:a+b +7:\"ab c\"");
    const std::vector<ScriptToken> want = {
        {Kind::wait, {}, 250, false},
        {Kind::snap, {}, 0, false},
        {Kind::keys, {enter}, 1500, true},
        {Kind::snap, {}, 0, true},
        {Kind::keys, {a, b}, 20, true},
        {Kind::keys, {a, b, {' ', 0x39}, {'c', 0x2E}}, 7, true},
    };
    EXPECT_EQ(t, want);
}

TEST(KeyScript, MalformedTokensAreRefusedAndNamed) {
    const char* bad[] = {
        "nosuchkey", "f11", "ctrl-1", "a++b", "a+", "+a+b+", "wait=", "wait=x", "wait=-5",
        "wait=1234567890", "+5enter", "+5:", "+x:enter", "+5:wait=3", "+5:+6:a", "+5:\"\"",
        "\"open", "\"a\"b", "\"bad \\n escape\"", "\"caf\xc3\xa9\"", "a+\"b\"", "altpad-300",
    };
    for (const char* text : bad) {
        std::string error;
        // The bad token sits between two good ones, so good neighbours must not rescue the script.
        EXPECT_FALSE(host::parse_key_script(std::string("enter ") + text + " space", error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    std::string error;
    host::parse_key_script("enter bogus", error);
    EXPECT_NE(error.find("bogus"), std::string::npos) << error;
}

TEST(KeyScript, ArbitraryTextIsAcceptedOrRefusedWithAReason) {
    // Pieces of the grammar glued at random: the parser must either accept or name an error.
    const char* pieces[] = {"enter", "+", "\"", "\\", "=", ":", "wait", "snap", "12", "a", " ", "alt-",
                            "altpad-", "f1", "\xFF", "\t", "-", "0", "+5:", "\"x\""};
    // A fixed seed makes each run try the same 3000 scripts, so a failure can be repeated. Scripts
    // have 0 to 7 pieces; the first has one, as 12345 % 8 is 1.
    uint32_t seed = 12345;
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        const int n = static_cast<int>(seed % 8);
        for (int j = 0; j < n; ++j) {
            seed = seed * 1103515245u + 12345u;
            // Takes the upper half of the seed because the low bits of such a generator repeat
            // after a few steps.
            text += pieces[(seed >> 16) % std::size(pieces)];
        }
        seed = seed * 1103515245u + 12345u;
        std::string error;
        const auto tokens = host::parse_key_script(text, error);
        if (!tokens) {
            EXPECT_FALSE(error.empty()) << text;
        }
    }
}

// Key script files: read whole up to the limit; directories, endless devices, missing
// and oversized files are refused with a reason.
TEST(KeyScriptFile, ReadWholeOrRefusedWithAReason) {
    const std::string dir = ::testing::TempDir();
    const std::string small = dir + "/np-keys-small.txt";
    const std::string big = dir + "/np-keys-big.txt";
    {
        std::FILE* f = std::fopen(small.c_str(), "wb");
        std::fputs("down enter\n", f);
        std::fclose(f);
        f = std::fopen(big.c_str(), "wb");
        // One byte over the limit is the smallest file that must be refused.
        const std::string block(host::max_key_script_bytes + 1, ' ');
        std::fwrite(block.data(), 1, block.size(), f);
        std::fclose(f);
    }
    std::string error;
    const auto text = host::read_key_script_file(small, error);
    ASSERT_TRUE(text) << error;
    EXPECT_EQ(*text, "down enter\n");
    // /dev/zero never ends, so the reader has to stop by counting what it has read and cannot wait
    // for the end of the file.
    const struct {
        std::string path;
        const char* says;
    } refused[] = {
        {dir, "cannot read"},
        {"/dev/zero", "larger than"},
        {big, "larger than"},
        {dir + "/np-keys-missing.txt", "cannot read"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.path);
        // Cleared so that the message of the row before cannot satisfy this row's checks.
        error.clear();
        EXPECT_FALSE(host::read_key_script_file(c.path, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
    std::remove(small.c_str());
    std::remove(big.c_str());
}
