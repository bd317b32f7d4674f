#include "data/lzw.h"

#include "host_tools.h"
#include "lzw_test_encoder.h"
#include "support/fake_host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace data;
using namespace data_test;

namespace {

using Bytes = std::vector<uint8_t>;

// The refusals go to the standard error stream, which is the machine's console.
struct Lzw : ::testing::Test {
    test_support::FakeHost host;
    void SetUp() override { test_support::fresh_machine(host); }
};

Bytes decode(const Bytes& src, std::size_t dst_size) {
    // Exactly sized copies, so that the sanitizer sees a read or write past either buffer.
    auto in = std::make_unique<uint8_t[]>(src.size());
    std::copy(src.begin(), src.end(), in.get());
    auto out = std::make_unique<uint8_t[]>(dst_size);
    const std::size_t n = lzw_decode(in.get(), out.get(), src.size(), dst_size);
    EXPECT_LE(n, dst_size);
    return Bytes(out.get(), out.get() + std::min(n, dst_size));
}

Bytes compress_with(const Bytes& input, int bits) {
    ScratchDir scratch;
    write_host_file(scratch.path / "in", input);
    const std::string command = "compress -c -b" + std::to_string(bits) + " < " +
                                (scratch.path / "in").string() + " > " + (scratch.path / "out.Z").string();
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return read_host_file(scratch.path / "out.Z");
}

// Text, then noise, then runs: the change of statistics makes compress clear its table.
Bytes mixed_input(std::size_t size, uint32_t seed) {
    static const char* const words[] = {"capital ", "needed ", "at ", "retirement ", "inflation ", "savings ",
                                        "periodic ", "withdrawal ", "tax-deferred ", "fund ", "return\r\n"};
    std::mt19937 random(seed);
    Bytes out;
    while (out.size() < size * 4 / 10)
        for (const char* p = words[random() % 11]; *p; ++p) out.push_back(static_cast<uint8_t>(*p));
    while (out.size() < size * 8 / 10) out.push_back(static_cast<uint8_t>(random()));
    while (out.size() < size) out.insert(out.end(), random() % 50 + 1, static_cast<uint8_t>(random()));
    out.resize(size);
    return out;
}

} // namespace

TEST_F(Lzw, DecodesTheStoredStreamsOfCompress) {
    const Bytes mixed = read_host_file(fixture("mixed.bin"));
    ASSERT_EQ(mixed.size(), 24000u);
    // Made with compress -b10 and -b12: width changes at 512, 1024 (and 2048) codes and a
    // table clear where the noise begins.
    for (const char* name : {"mixed_b10.Z", "mixed_b12.Z"}) {
        const Bytes stream = read_host_file(fixture(name));
        ASSERT_FALSE(stream.empty()) << name;
        EXPECT_EQ(decode(stream, mixed.size()), mixed) << name;
    }
    EXPECT_EQ(decode(read_host_file(fixture("short_b12.Z")), 4096), read_host_file(fixture("short.txt")));
}

TEST_F(Lzw, DecodesFreshStreamsOfCompress) {
    if (!have_program("compress")) GTEST_SKIP() << "compress is not installed";
    // The installed compress writes -b9 streams that no reader (itself included) takes back,
    // and -C streams likewise; those forms are checked below with the old writer.
    for (int bits = 10; bits <= 12; ++bits)
        for (uint32_t seed : {1u, 2u}) {
            const Bytes input = mixed_input(seed == 1 ? 30000 : 60000, seed + bits);
            const Bytes stream = compress_with(input, bits);
            ASSERT_EQ(stream[2], 0x80 | bits);
            EXPECT_EQ(decode(stream, input.size()), input) << "bits " << bits;
        }
    // A string that repeats its own code at once.
    const Bytes repeated(1000, 'a');
    EXPECT_EQ(decode(compress_with(repeated, 12), repeated.size()), repeated);
}

TEST_F(Lzw, DecodesNineBitAndNonBlockStreams) {
    const bool check_with_gzip = have_program("gzip");
    for (auto [bits, block] : {std::pair{9, true}, {9, false}, {12, false}, {10, false}}) {
        const Bytes input = mixed_input(20000, static_cast<uint32_t>(bits * 2 + block));
        const Bytes stream = OldCompressWriter(bits, block).compress(input);
        if (check_with_gzip) {   // the writer's streams are what gzip reads as compress data
            ScratchDir scratch;
            write_host_file(scratch.path / "s.Z", stream);
            const std::string command = "gzip -dc < " + (scratch.path / "s.Z").string() + " > " +
                                        (scratch.path / "s").string() + " 2>/dev/null";
            ASSERT_EQ(std::system(command.c_str()), 0) << bits << " " << block;
            ASSERT_EQ(read_host_file(scratch.path / "s"), input) << bits << " " << block;
        }
        EXPECT_EQ(decode(stream, input.size()), input) << bits << " " << block;
    }
}

TEST_F(Lzw, RefusesOtherData) {
    EXPECT_EQ(decode({0x1F, 0x8B, 0x08, 0x00}, 64), Bytes{});
    EXPECT_EQ(host.console, "Input not in compressed format\r\n");
    host.console.clear();
    EXPECT_EQ(decode({0x1F}, 64), Bytes{});
    EXPECT_EQ(host.console, "Input not in compressed format\r\n");
    host.console.clear();
    EXPECT_EQ(decode({0x1F, 0x9D, 0x8D, 0x41, 0x00}, 64), Bytes{});
    EXPECT_EQ(host.console, "data compressed with 13 bits, can only handle 12 bits\r\n");
    host.console.clear();
    EXPECT_EQ(decode({0x1F, 0x9D, 0x90}, 64), Bytes{});   // 16 bits
    EXPECT_EQ(host.console, "data compressed with 16 bits, can only handle 12 bits\r\n");
    host.console.clear();
    EXPECT_EQ(decode({0x1F, 0x9D, 0x8C}, 64), Bytes{});   // a header and no code
    EXPECT_EQ(host.console, "");
}

TEST_F(Lzw, TruncatedStreamGivesWhatCameBefore) {
    const Bytes mixed = read_host_file(fixture("mixed.bin"));
    const Bytes stream = read_host_file(fixture("mixed_b12.Z"));
    for (std::size_t cut : {std::size_t{5}, std::size_t{1000}, stream.size() / 2, stream.size() - 1}) {
        const Bytes part(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(cut));
        const Bytes out = decode(part, mixed.size());
        EXPECT_GT(out.size(), 0u) << cut;
        EXPECT_LT(out.size(), mixed.size()) << cut;
        EXPECT_TRUE(std::equal(out.begin(), out.end(), mixed.begin())) << cut;
    }
}

TEST_F(Lzw, DestinationBoundsTheOutput) {
    const Bytes mixed = read_host_file(fixture("mixed.bin"));
    const Bytes stream = read_host_file(fixture("mixed_b10.Z"));
    for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{777}, mixed.size() - 1}) {
        const Bytes out = decode(stream, size);
        EXPECT_EQ(out.size(), size);
        EXPECT_TRUE(std::equal(out.begin(), out.end(), mixed.begin()));
    }
}

TEST_F(Lzw, DamagedStreamsStayInsideTheirBuffers) {
    std::mt19937 random(5);
    const Bytes good = read_host_file(fixture("mixed_b12.Z"));
    for (int trial = 0; trial < 300; ++trial) {
        Bytes stream;
        if (trial % 2) {   // noise behind a valid header
            stream = {0x1F, 0x9D, static_cast<uint8_t>(0x80 * (random() % 2) + 9 + random() % 4)};
            for (std::size_t n = random() % 3000; n > 0; --n) stream.push_back(static_cast<uint8_t>(random()));
        } else {           // a valid stream with bytes changed
            stream = good;
            for (int n = 0; n < 20; ++n) stream[3 + random() % (stream.size() - 3)] = static_cast<uint8_t>(random());
        }
        decode(stream, random() % 30000);
    }
    // Codes that build a cycle of prefixes in the table.
    Bytes looping = {0x1F, 0x9D, 0x09};
    for (int n = 0; n < 4000; ++n) looping.push_back(static_cast<uint8_t>(0xFF - n % 3));
    decode(looping, 1 << 16);
}

TEST_F(Lzw, ACodeTheTableHasNotMadeEndsTheOutput) {
    // 9-bit codes packed from the low bit, behind a block-mode header of 12 bits.
    auto stream = [](std::initializer_list<int> codes) {
        Bytes s = {0x1F, 0x9D, 0x8C};
        int bit = 0;
        for (int c : codes)
            for (int b = 0; b < 9; ++b, ++bit) {
                if (bit % 8 == 0) s.push_back(0);
                if (c >> b & 1) s.back() |= static_cast<uint8_t>(1 << (bit % 8));
            }
        return s;
    };
    auto text = [](const char* t) { return Bytes(t, t + std::strlen(t)); };
    // After 257 ("AB") the table holds 258 ("BA"); 259 is the code being made ("AB" and
    // its own first byte); 260 is past it.
    EXPECT_EQ(decode(stream({'A', 'B', 257, 259, 'C'}), 64), text("ABABABAC"));
    EXPECT_EQ(decode(stream({'A', 'B', 257, 260, 'C'}), 64), text("ABAB"));
    EXPECT_EQ(decode(stream({300, 'A'}), 64), Bytes{});   // the first code is not a byte
    EXPECT_EQ(host.console, "");
}
