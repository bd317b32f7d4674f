/*
 * Compresses sample data into ".Z" streams and checks that the program's decoder, and gzip or
 * uncompress where the host has them, give back the input. Generators make repeatable pictures,
 * text and noise, and a case table pairs them with code widths and clearing options. One loop then
 * runs each case through the encoder, its statistics and the decoders. Separate tests cover the
 * compression gained, the empty input and the widths that are refused.
 */
#include "common/lzw_encode.h"

#include "data/lzw.h"
#include "scratch_drive.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>

using tools::lzw_encode;
using tools::LzwOptions;
using tools_test::Bytes;

namespace {

// Pictures are long runs with some detail; text repeats words; noise defeats LZW and
// makes the table fill without paying off, so compress's ratio test clears it.
Bytes picture_like(std::size_t n) {
    Bytes out(n);
    // Runs of 37 bytes step through 0x00, 0x55, 0xAA and 0xFF, and the first 5 bytes of every 320
    // are inverted: byte 0 is 0xFF, byte 5 is 0x00 and byte 40 is 0x55.
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>((i / 37) % 4 * 0x55 ^ ((i % 320) < 5 ? 0xFF : 0));
    return out;
}
Bytes noise(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    Bytes out(n);
    for (auto& b : out) b = static_cast<uint8_t>(gen());
    return out;
}
Bytes text_like(std::size_t n) {
    static const char* words[] = {"retirement ", "savings ", "income ", "inflation ", "the ", "of ", "tax-deferred ",
                                  "pension ", "Social Security ", "capital "};
    // The constant seed makes a shorter text a prefix of a longer one, so both text parts of the
    // mixed case are identical.
    std::mt19937 gen(7);
    Bytes out;
    while (out.size() < n) {
        const std::string w = words[gen() % 10];
        out.insert(out.end(), w.begin(), w.end());
    }
    out.resize(n);
    return out;
}
Bytes concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes decode(const Bytes& stream, std::size_t expected) {
    // The 64 spare bytes let a decoder that writes too much show up as a longer result instead of
    // being cut off at the expected length.
    Bytes out(expected + 64);
    const std::size_t n = data::lzw_decode(stream.data(), out.data(), stream.size(), out.size());
    out.resize(n);
    return out;
}

// Decoded by the host's gzip (which reads ".Z" streams), or nullopt when there is none.
std::optional<Bytes> host_decode(const std::string& program, const Bytes& stream) {
    if (std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) != 0) return std::nullopt;
    tools_test::ScratchDir dir;
    tools_test::write_host(dir.path / "in.Z", stream);
    // The stream goes in on standard input, so the host program neither judges the file by its
    // name nor replaces it.
    const std::string cmd = program + " -dc < '" + (dir.path / "in.Z").string() + "' > '" +
                            (dir.path / "out").string() + "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) return Bytes{0xEE};   // refused: never equal to the input
    return tools_test::read_host(dir.path / "out");
}

struct Case {
    const char* name;
    Bytes input;
    LzwOptions options;
    bool clears;   // the stream must hold a clear code (others may, too)
};

std::vector<Case> cases() {
    std::vector<Case> out;
    for (int bits : {10, 11, 12}) {
        out.push_back({"picture", picture_like(64000), {bits, false}, false});
        // Compressible, then noise past the 10,000-byte checkpoints: the ratio falls and
        // the table is cleared; then compressible again after the clear.
        out.push_back({"text-noise-text", concat(concat(text_like(20000), noise(40000, 3)), text_like(20000)),
                       {bits, false}, true});
        out.push_back({"clear-when-full", text_like(40000), {bits, true}, true});
    }
    out.push_back({"text", text_like(30000), {}, false});
    out.push_back({"one byte", Bytes{0x41}, {}, false});
    out.push_back({"two equal bytes", Bytes{0xC5, 0xC5}, {}, false});
    // After the first zero the encoder defines the code for two zeros and uses it at once, before
    // the decoder has it. The decoder must build it from its previous string plus that string's
    // first byte.
    out.push_back({"a run (codes defined by the code just before)", Bytes(5000, 0x00), {}, false});
    // No pair of bytes repeats here, so each byte goes out as a code of its own, at least 9 bits
    // wide, and the stream is longer than the input.
    out.push_back({"every byte value", [] {
                       Bytes b(256);
                       for (int i = 0; i < 256; ++i) b[i] = static_cast<uint8_t>(i);
                       return b;
                   }(),
                   {}, false});
    return out;
}

} // namespace

TEST(LzwEncode, TheProgramsDecoderAndTheHostsReadItBack) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.options.max_bits) + " bits" +
                     (c.options.clear_when_full ? ", clearing when full" : ""));
        tools::LzwStats stats;
        const Bytes z = lzw_encode(c.input, c.options, &stats);
        ASSERT_GE(z.size(), 3u);
        EXPECT_EQ(z[0], 0x1F);
        EXPECT_EQ(z[1], 0x9D);
        // The third byte is the block-mode flag, which permits clear codes, with the widest code
        // size in the low bits: 12 bits give 0x8C.
        EXPECT_EQ(z[2], 0x80 | c.options.max_bits);
        if (c.input.size() > 20000) {
            EXPECT_EQ(stats.widest, c.options.max_bits);   // every width change passed
        }
        if (c.clears) {
            EXPECT_GT(stats.clears, 0);
        }
        EXPECT_EQ(decode(z, c.input.size()), c.input);
        for (const char* program : {"gzip", "uncompress"}) {
            // A program the host lacks gives nullopt and is passed over without a failure.
            if (const auto host = host_decode(program, z)) {
                EXPECT_EQ(*host, c.input) << program;
            }
        }
    }
}

TEST(LzwEncode, CompressibleDataShrinks) {
    const Bytes input = picture_like(64000);
    EXPECT_LT(lzw_encode(input).size(), input.size() / 4);
}

TEST(LzwEncode, EmptyInputIsTheHeaderAloneAndBadWidthsAreRefused) {
    // The 0x8C also pins the default width at 12 bits. Below, 9 and 13 lie just outside the
    // accepted range of 10 to 12.
    EXPECT_EQ(lzw_encode({}), (Bytes{0x1F, 0x9D, 0x8C}));
    for (int bits : {8, 9, 13, 16}) EXPECT_THROW(lzw_encode(Bytes{1, 2, 3}, {bits, false}), std::invalid_argument) << bits;
}
