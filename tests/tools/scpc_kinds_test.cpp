// One script stored in each picture kind: every kind loads, through the program's own
// loader, to the same pixels, with the header fields the loader reads.
#include "scpc_fixture.h"

#include <algorithm>

using namespace picture_test;

namespace {

// A clip whose width is not a multiple of 4, off the screen's corner, using every
// drawing command that needs no font.
const std::string clip = R"(# a clip with a bit of everything
size 150 90
at 40 20
fill 1
rect 10 10 40 20 2
box 0 0 150 90 3
box 4 4 142 82 2 0x0F0F
line 0 89 149 0 white 0x3333
dither 60 10 40 30 cyan red
bitmap 120 60 3
..#..
.###.
#####
..0..
end
bars 10 50 100 30 red 1 2 3 4.5 8
)";

// A picture of pixels in no order, which neither coding makes smaller.
std::string noisy(int width, int height) {
    std::string s = "size " + std::to_string(width) + " " + std::to_string(height) + "\nbitmap 0 0 3\n";
    uint32_t v = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            v = v * 1103515245u + 12345u;
            s += static_cast<char>('0' + ((v >> 16) & 3));
        }
        s += "\n";
    }
    return s + "end\n";
}

TEST(ScpcKinds, EveryKindLoadsToTheSamePixels) {
    const Bytes raw = scp_ok(clip, 'A').file;
    const Bytes reference = shown(raw);
    ASSERT_FALSE(reference.empty());
    // The picture is where the script put it: its corner white, outside it black.
    EXPECT_EQ(reference[20 * 320 + 40], 3);
    EXPECT_EQ(reference[19 * 320 + 40], 0);
    EXPECT_EQ(reference[(20 + 15) * 320 + 40 + 20], 2);   // inside the rect

    for (const char kind : {'A', 'C', 'Z', 'X'}) {
        SCOPED_TRACE(std::string("kind ") + kind);
        const tools::ScreenPictureResult r = scp_ok(clip, kind);
        EXPECT_EQ(r.kind, kind);
        const Bytes& f = r.file;
        ASSERT_GE(f.size(), 19u);
        EXPECT_TRUE(std::equal(display::scp_signature.begin(), display::scp_signature.end(), f.begin()));
        EXPECT_EQ(le16(f, 5), 40);
        EXPECT_EQ(le16(f, 7), 20);
        EXPECT_EQ(le16(f, 9), 150);
        EXPECT_EQ(le16(f, 11), 90);
        EXPECT_EQ(le16(f, 13), 38);   // (150 + 3) / 4
        EXPECT_EQ(f[15], kind);
        EXPECT_EQ(f[16], 1);
        EXPECT_EQ(le16(f, 17), f.size() - 19);
        // The XOR kind is drawn by the XOR effect; on a black screen it shows the same.
        EXPECT_EQ(shown(f, kind == 'X' ? 29 : 0), reference);
    }
}

TEST(ScpcKinds, TheXorPictureDrawnTwiceLeavesTheScreenAsItWas) {
    const Bytes xor_picture = scp_ok(clip, 'X').file;
    const Bytes twice = shown(xor_picture, 29, 2);
    ASSERT_FALSE(twice.empty());
    EXPECT_TRUE(std::all_of(twice.begin(), twice.end(), [](uint8_t p) { return p == 0; }));
}

TEST(ScpcKinds, TheScriptsKindLineAndTheOptionChoose) {
    EXPECT_EQ(scp_ok("kind X\n" + clip).kind, 'X');
    EXPECT_EQ(scp_ok("kind X\n" + clip, 'C').kind, 'C');   // the option wins
}

TEST(ScpcKinds, WithoutAKindTheSmallestOfRawRunLengthAndLzw) {
    for (const std::string& source : {clip, noisy(64, 40), std::string("size 320 200\nfill 2\n")}) {
        const tools::ScreenPictureResult chosen = scp_ok(source);
        std::size_t smallest = SIZE_MAX;
        char best = 0;
        for (const char kind : {'A', 'C', 'Z'}) {
            const std::size_t size = scp_ok(source, kind).file.size();
            if (size < smallest) smallest = size, best = kind;
        }
        EXPECT_EQ(chosen.kind, best);
        EXPECT_EQ(chosen.file.size(), smallest);
    }
    EXPECT_EQ(scp_ok(noisy(64, 40)).kind, 'A');
}

TEST(ScpcKinds, RunLengthLongerThanTheRowsStillLoads) {
    // The system's coder gives up when the coded form is longer; an 'X' picture must be
    // run-length coded all the same, and loads to the same pixels.
    const std::string source = noisy(64, 40);
    const Bytes raw = scp_ok(source, 'A').file;
    for (const char kind : {'C', 'X'}) {
        const Bytes coded = scp_ok(source, kind).file;
        EXPECT_GT(coded.size(), raw.size());
        EXPECT_EQ(shown(coded, kind == 'X' ? 29 : 0), shown(raw));
    }
}

TEST(ScpcKinds, AWholeScreenFillsTheInputBufferAndNoMore) {
    const tools::ScreenPictureResult whole = scp_ok("fill 3\n", 'A');
    EXPECT_EQ(le16(whole.file, 17), 16000);
    EXPECT_EQ(le16(whole.file, 9), 320);
    EXPECT_EQ(le16(whole.file, 11), 200);

    // Coded, a screen of noise would pass the 16000 bytes that the program reads.
    tools::ScreenPictureOptions options;
    options.kind = 'C';
    const tools::ScreenPictureResult refused = tools::scp_compile("noise.scp.txt", noisy(320, 200), options);
    ASSERT_EQ(refused.errors.size(), 1u);
    EXPECT_NE(refused.errors[0].find("noise.scp.txt: "), std::string::npos) << refused.errors[0];
    EXPECT_NE(refused.errors[0].find("16000"), std::string::npos) << refused.errors[0];
    EXPECT_TRUE(refused.file.empty());
    EXPECT_EQ(scp_ok(noisy(320, 200)).kind, 'A');
}

} // namespace
