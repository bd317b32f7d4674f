/*
 * Checks the run-length coding in both directions, first on byte tables, then on random data and
 * on a real PCX picture. A byte from C0h up holds a count in its low six bits and the next byte is
 * the value; lower bytes stand for themselves. Both calls return the number of bytes written,
 * which the helpers use to trim their buffers, and the random tests use fixed seeds so that a
 * failure can be repeated.
 */
#include "data/rle.h"

#include "host_tools.h"

#include <gtest/gtest.h>

#include <random>

using namespace data;
using namespace data_test;

namespace {

using Bytes = std::vector<uint8_t>;

Bytes rle_decoded(const Bytes& src, std::size_t dst_size = 4096) {
    Bytes dst(dst_size);
    dst.resize(rle_decode(src.data(), dst.data(), src.size(), dst.size()));
    return dst;
}

// The destination is as long as the source, the most the coded form may take. A result of 0 gives
// an empty vector, both for empty input and for a coded form that does not fit.
Bytes encode(const Bytes& src) {
    Bytes dst(src.size());
    dst.resize(rle_encode(src.data(), dst.data(), src.size()));
    return dst;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace

TEST(RunLength, Decode) {
    struct Case {
        Bytes src, expected;
    };
    // C3h 41h is three times 41h, and C0h 41h is a run of none that still uses up its value. A
    // value from C0h up needs a count even when it stands alone, as in C1h C5h.
    const Case cases[] = {
        {{0xC3, 0x41, 0x42}, {0x41, 0x41, 0x41, 0x42}},
        {{0xC0, 0x41}, {}},
        {{0xC1, 0xC5}, {0xC5}},
        {{0x00, 0xBF, 0xFF, 0x07}, concat({{0x00, 0xBF}, Bytes(63, 0x07)})},
        {{0x41, 0xC4}, {0x41}},   // a count in the last position has no value
        {{1, 2, 3, 4, 5, 6, 7, 0xC4}, {1, 2, 3, 4, 5, 6, 7}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 0xC4}, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {concat({Bytes(20, 0x0A), {0xC2, 0xC9}, Bytes(9, 0x0B), {0xE0, 0x0C}}),
         concat({Bytes(20, 0x0A), Bytes(2, 0xC9), Bytes(9, 0x0B), Bytes(32, 0x0C)})},
        {{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(rle_decoded(c.src), c.expected);
}

TEST(RunLength, Encode) {
    struct Case {
        Bytes src, expected;
    };
    // The longest run is 63, so 130 zeros become 63 + 63 + 4. Equal length is still accepted: D0h
    // and three times 01h take four bytes for four, while 01h E0h would need three for two and
    // gives nothing.
    const Case cases[] = {
        {Bytes(130, 0x00), {0xFF, 0x00, 0xFF, 0x00, 0xC4, 0x00}},
        {Bytes(63, 0x09), {0xFF, 0x09}},
        {Bytes(64, 0x09), {0xFF, 0x09, 0x09}},
        {{0xD0, 0x01, 0x01, 0x01}, {0xC1, 0xD0, 0xC3, 0x01}},
        {{0xD0}, {}},   // C1h D0h is longer than the byte itself
        {{0x01, 0x02}, {0x01, 0x02}},
        {{0xD0, 0xD0, 0x05, 0x05, 0x05, 0x06}, {0xC2, 0xD0, 0xC3, 0x05, 0x06}},
        // The coded form needs more than n bytes: 0.
        {{0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9}, {}},
        {{0x01, 0xE0}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(encode(c.src), c.expected);
}

TEST(RunLength, RoundTripOfScreens) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 200; ++trial) {
        // Sizes go from 1 to 7364 bytes, so very short inputs are covered too.
        Bytes screen(trial * 37 + 1);
        // Runs of every length and values from both halves of the byte range.
        for (std::size_t i = 0; i < screen.size();) {
            // A quarter of the runs use values from C0h up, which cannot be written without a
            // count.
            const uint8_t value = static_cast<uint8_t>(random() % 4 == 0 ? 0xC0 + random() % 64 : random() % 8);
            // Runs reach 140 bytes, more than two full counts of 63 can hold, so some need a
            // third.
            for (std::size_t n = random() % 140 + 1; n > 0 && i < screen.size(); --n) screen[i++] = value;
        }
        Bytes coded(screen.size());
        const std::size_t length = rle_encode(screen.data(), coded.data(), screen.size());
        // Zero means that the coded form would be longer than the screen, so there is nothing to
        // decode.
        if (length == 0) continue;
        coded.resize(length);
        EXPECT_EQ(rle_decoded(coded, screen.size()), screen);
    }
}

TEST(RunLength, DamagedDataStaysInsideTheDestination) {
    std::mt19937 random(11);
    for (int trial = 0; trial < 500; ++trial) {
        Bytes src(random() % 300);
        // Two bytes in three get both top bits set, which makes them counts when they stand where
        // a code is read, so many runs try to pass the end of the destination.
        for (uint8_t& b : src) b = static_cast<uint8_t>(random() % 3 ? 0xC0 | random() : random());
        // Exactly sized buffers, so that the sanitizer sees any stray byte.
        const std::size_t dst_size = random() % (trial % 2 ? 64 : 400);
        auto dst = std::make_unique<uint8_t[]>(dst_size);
        auto in = std::make_unique<uint8_t[]>(src.size());
        std::copy(src.begin(), src.end(), in.get());
        EXPECT_LE(rle_decode(in.get(), dst.get(), src.size(), dst_size), dst_size);
    }
    const Bytes huge = {0xFF, 0x01, 0xFF, 0x02, 0x33};
    // The first run fills 63 of the 70 bytes, the second is cut to 7, and the final 33h is never
    // written.
    EXPECT_EQ(rle_decoded(huge, 70), concat({Bytes(63, 0x01), Bytes(7, 0x02)}));
}

// The scan lines of a PCX picture are this coding: decode those that convert writes.
TEST(RunLength, DecodesThePcxScanLinesOfConvert) {
    if (!have_program("convert")) GTEST_SKIP() << "convert is not installed";
    ScratchDir scratch;
    const int width = 61, height = 23;
    Bytes rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool band = (x / 8 + y / 4) % 3 == 0;   // long runs beside short ones
            rgb.push_back(band ? 0xF0 : static_cast<uint8_t>(x * 4));
            rgb.push_back(band ? 0xF0 : static_cast<uint8_t>(y * 11));
            // C7h on the left side lies in the count range, so convert has to code it with a count
            // even where it stands alone.
            rgb.push_back(static_cast<uint8_t>(x < 30 ? 0xC7 : (x * y) & 0xFF));
        }
    const std::string header = "P6 " + std::to_string(width) + " " + std::to_string(height) + " 255\n";
    Bytes ppm(header.begin(), header.end());
    ppm.insert(ppm.end(), rgb.begin(), rgb.end());
    write_host_file(scratch.path / "in.ppm", ppm);
    const std::string command = "convert " + (scratch.path / "in.ppm").string() + " " + (scratch.path / "out.pcx").string();
    ASSERT_EQ(std::system(command.c_str()), 0);

    const Bytes pcx = read_host_file(scratch.path / "out.pcx");
    // A PCX file starts with a header of 128 bytes and the coded lines follow it.
    ASSERT_GT(pcx.size(), 128u);
    ASSERT_EQ(pcx[0], 0x0A);
    ASSERT_EQ(pcx[2], 1) << "run-length coded";
    ASSERT_EQ(pcx[3], 8);
    const int planes = pcx[65];
    const int line_bytes = pcx[66] | (pcx[67] << 8);
    ASSERT_EQ(planes, 3);
    ASSERT_GE(line_bytes, width);
    // The header stores the last column and row, not the size, so one is added.
    ASSERT_EQ((pcx[8] | (pcx[9] << 8)) + 1, width);
    ASSERT_EQ((pcx[10] | (pcx[11] << 8)) + 1, height);

    const std::size_t size = static_cast<std::size_t>(planes) * line_bytes * height;
    Bytes pixels(size);
    // All lines are decoded in one call, and the result must fill the picture exactly.
    EXPECT_EQ(rle_decode(pcx.data() + 128, pixels.data(), pcx.size() - 128, size), size);
    // A PCX row holds a whole line for each plane, while the source keeps three bytes together per
    // pixel. With 62 bytes a line, x 5, y 2, plane 1 is at (2 * 3 + 1) * 62 + 5 = 439 in the
    // picture and at (2 * 61 + 5) * 3 + 1 = 382 in the source. Padding bytes at a line's end are
    // not compared.
    for (int y = 0; y < height; ++y)
        for (int plane = 0; plane < 3; ++plane)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(pixels[(static_cast<std::size_t>(y) * planes + plane) * line_bytes + x],
                          rgb[(static_cast<std::size_t>(y) * width + x) * 3 + plane])
                    << "x " << x << " y " << y << " plane " << plane;
}
