// Cell-picture scripts: the cells they give, through the program's own loader, with and
// without run-length streams; UTF-8 art back in code page 437; the cell operations'
// frames, panels and bars; and the messages that refuse a bad script by its line.
#include "scpc_fixture.h"

#include "host/snap_cp437.h"

using namespace picture_test;

namespace {

tools::CellPictureResult tcp_ok(const std::string& source, bool plain = false) {
    tools::CellPictureOptions options;
    options.plain = plain;
    tools::CellPictureResult r = tools::tcp_compile("test.tcp.txt", source, options);
    EXPECT_TRUE(r.errors.empty()) << joined(r.errors);
    EXPECT_FALSE(r.file.empty());
    return r;
}

// The record the program loads from `file`: x, y, width, height and its cells.
struct Loaded {
    int x = -1, y = -1, width = 0, height = 0;
    Bytes cells;
};

Loaded load(const Bytes& file) {
    LoadBench bench(file, 0);
    Loaded out;
    display::CellRecord* r = display::tcp_load("PIC.TCP");
    if (!r) return out;
    out = {r->x(), r->y(), r->width(), r->height(), Bytes(r->cells(), r->cells() + r->width() * r->height() * 2)};
    display::tcp_kill(r);
    return out;
}

uint8_t char_at(const Loaded& l, int x, int y) { return l.cells[static_cast<std::size_t>((y * l.width + x) * 2)]; }
uint8_t attr_at(const Loaded& l, int x, int y) { return l.cells[static_cast<std::size_t>((y * l.width + x) * 2 + 1)]; }

const std::string framed = "size 30 8\n"
                           "at 10 5\n"
                           "fill 1F\n"
                           "frame 0 0 30 8 double 1E\n"
                           "text 2 2 1F \"Capital needed\"\n"
                           "bar 2 4 20 1A 55 100\n"
                           "legend r 4F\n"
                           "legend g 2F\n"
                           "art 2 6 6 1\n"
                           "┤½░▒▓├\n"
                           "attrs\n"
                           "rrrggg\n";

TEST(TcpcCells, WithAndWithoutRunLengthStreamsTheSameCells) {
    const Bytes coded = tcp_ok(framed).file;
    const Bytes plain = tcp_ok(framed, true).file;
    // Mostly blank, the picture codes well: both streams are run-length coded ...
    EXPECT_EQ(coded[16], 1);
    EXPECT_EQ(coded[24], 1);
    EXPECT_LT(coded.size(), plain.size());
    // ... unless the streams are asked for plain.
    EXPECT_EQ(plain[16], 0);
    EXPECT_EQ(plain[24], 0);
    EXPECT_EQ(plain.size(), 32u + 2 * 30 * 8);
    for (const Bytes* f : {&coded, &plain}) {
        EXPECT_EQ(le16(*f, 20) + 32u + le16(*f, 28), f->size());
        EXPECT_EQ(le16(*f, 30), 32 + le16(*f, 20));
    }

    const Loaded a = load(coded), b = load(plain);
    EXPECT_EQ(a.x, 10);
    EXPECT_EQ(a.y, 5);
    EXPECT_EQ(a.width, 30);
    EXPECT_EQ(a.height, 8);
    ASSERT_EQ(a.cells.size(), 30u * 8u * 2u);
    EXPECT_EQ(a.cells, b.cells);

    EXPECT_EQ(char_at(a, 0, 0), 201);   // the double frame of the cell operations
    EXPECT_EQ(char_at(a, 29, 7), 188);
    EXPECT_EQ(attr_at(a, 0, 0), 0x1E);
    EXPECT_EQ(char_at(a, 2, 2), 'C');
    EXPECT_EQ(attr_at(a, 15, 2), 0x1F);
    // 55 of 100 in 20 cells: 22 halves, 11 full blocks and the next cell left alone.
    EXPECT_EQ(char_at(a, 12, 4), 219);
    EXPECT_EQ(attr_at(a, 12, 4), 0x1A);
    EXPECT_EQ(char_at(a, 13, 4), ' ');
    EXPECT_EQ(attr_at(a, 13, 4), 0x1F);
}

TEST(TcpcCells, UnicodeArtComesBackInCodePage437) {
    const Loaded l = load(tcp_ok(framed).file);
    const Bytes expected = {0xB4, 0xAB, 0xB0, 0xB1, 0xB2, 0xC3};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(char_at(l, 2 + k, 6), expected[static_cast<std::size_t>(k)]) << k;
        EXPECT_EQ(attr_at(l, 2 + k, 6), k < 3 ? 0x4F : 0x2F) << k;
    }
}

TEST(TcpcCells, AttributesAsHexDigitsAndShortRowsPaddedWithBlanks) {
    const Loaded l = load(tcp_ok("size 4 2\nart 0 0 4 2\nab\n╔═╗\nattrs\n0102030A\n1F2F3F4F\n").file);
    ASSERT_EQ(l.width, 4);
    EXPECT_EQ(char_at(l, 0, 0), 'a');
    EXPECT_EQ(char_at(l, 2, 0), ' ');   // a row shorter than the art: blanks
    EXPECT_EQ(char_at(l, 0, 1), 0xC9);
    EXPECT_EQ(char_at(l, 3, 1), ' ');
    EXPECT_EQ(attr_at(l, 0, 0), 0x01);
    EXPECT_EQ(attr_at(l, 3, 0), 0x0A);
    EXPECT_EQ(attr_at(l, 3, 1), 0x4F);
}

TEST(TcpcCells, AStreamThatDoesNotCodeSmallerStaysPlain) {
    // 60 different characters from C0h up: each would cost two bytes in the coded form.
    std::string row;
    for (int c = 0xC0; c < 0xC0 + 60; ++c) host::append_utf8(row, host::cp437_to_unicode(static_cast<uint8_t>(c)));
    const Bytes f = tcp_ok("size 60 1\nart 0 0 60 1\n" + row + "\nattrs\n" + std::string(120, '7') + "\n").file;
    EXPECT_EQ(f[16], 0);
    EXPECT_EQ(le16(f, 20), 60);
    EXPECT_EQ(f[24], 1);
    const Loaded l = load(f);
    ASSERT_EQ(l.width, 60);
    for (int k = 0; k < 60; ++k) EXPECT_EQ(char_at(l, k, 0), 0xC0 + k);
    EXPECT_EQ(attr_at(l, 59, 0), 0x77);
}

TEST(TcpcCells, PanelsAreThePanelsOfTheProgram) {
    const Loaded l = load(tcp_ok("size 12 6\nfill 90\npanel 1 1 9 4 1F shadow\n").file);
    ASSERT_EQ(l.width, 12);
    EXPECT_EQ(attr_at(l, 1, 1), 0xF1);    // the side bars: a space in the swapped attribute
    EXPECT_EQ(char_at(l, 2, 1), 223);     // the upper half-block edge
    EXPECT_EQ(char_at(l, 2, 4), 220);     // the lower edge
    EXPECT_EQ(attr_at(l, 5, 2), 0x1F);
    EXPECT_EQ(attr_at(l, 10, 2), 0x10);   // the shadow: 90h shaded
    EXPECT_EQ(char_at(l, 3, 5), 223);     // the shadow row, 2 columns in
    EXPECT_EQ(attr_at(l, 3, 5), 0x91);
    EXPECT_EQ(attr_at(l, 0, 0), 0x90);
}

TEST(TcpcCells, FrameStylesOfTheCellOperations) {
    const Loaded l = load(tcp_ok("size 20 3\n"
                                 "frame 0 0 5 3 single 07\n"
                                 "frame 5 0 5 3 double 07\n"
                                 "frame 10 0 5 3 heavy 07\n"
                                 "frame 15 0 5 3 ascii 07\n")
                             .file);
    EXPECT_EQ(char_at(l, 0, 0), 218);
    EXPECT_EQ(char_at(l, 5, 0), 201);
    EXPECT_EQ(char_at(l, 10, 0), 220);
    EXPECT_EQ(char_at(l, 10, 1), 219);
    EXPECT_EQ(char_at(l, 15, 0), '+');
    EXPECT_EQ(char_at(l, 16, 0), '-');
}

struct BadCellSource {
    const char* source;
    int line;
    const char* says;
};

TEST(TcpcCells, ABadScriptIsRefusedByItsLine) {
    const std::vector<BadCellSource> cases = {
        {"size 20 5\nbox 0 0 4 4\n", 2, "unknown command \"box\""},
        {"size 81 5\n", 1, "the width 81 is outside 1..80"},
        {"size 40 10\nat 50 0\nfill 1F\n", 2, "passes the edge of the 80 x 25 screen"},
        {"size 20 5\nfill 1G\n", 2, "two hexadecimal digits"},
        {"size 20 5\nfill 1F \"ab\"\n", 2, "one character in quotes"},
        {"size 20 5\ntext 15 0 1F \"Savings\"\n", 2, "pass the edge of the picture"},
        {"size 20 5\ntext 0 0 1F \"\xE2\x82\xAC\"\n", 2, "not a character of code page 437"},
        {"size 20 5\nframe 0 0 5 3 dotted 1F\n", 2, "the frame styles are"},
        {"size 20 5\npanel 10 0 9 4 1F shadow\n", 2, "pass the edge of the picture"},
        {"size 20 5\nbar 0 0 10 1A 120 100\n", 2, "VALUE <= MAX"},
        {"size 20 5\nlegend ab 1F\n", 2, "a legend letter is one printable character"},
        {"size 20 5\n\nart 0 0 3 1\nabc\nattributes\n070707\n", 5, "comes the line \"attrs\""},
        {"size 20 5\nart 0 0 3 1\nabcd\nattrs\n070707\n", 3, "more than the art's width 3"},
        {"size 20 5\nart 0 0 3 1\nabc\nattrs\n0707\n", 5, "3 legend letters or 6 hexadecimal digits"},
        {"size 20 5\nlegend w 1F\nart 0 0 3 1\nabc\nattrs\nwwq\n", 6, "the letter 'q' has no legend line"},
        {"size 20 5\nart 0 0 3 2\nabc\nattrs\n", 2, "the art needs 2 rows"},
        {"size 20 5\nfill 1F\nat 1 1\n", 3, "must come before the first drawing command"},
        // A caption too long for its frame (a blank on the border too), and a value over
        // its label; a text inside the frame, and blanks over an earlier text, are fine.
        {"size 20 5\nframe 0 0 8 3 single 07\ntext 1 1 07 \"1234567\"\n", 3, "over the border of a frame at column 7"},
        {"size 20 5\nframe 0 0 8 3 single 07\ntext 1 1 07 \"123456 \"\n", 3, "over the border of a frame at column 7"},
        {"size 20 5\ntext 0 1 07 \"Total cost:\"\ntext 9 1 0F \"$7\"\n", 3, "over an earlier text at column 9"},
        {"size 20 5\nframe 0 0 8 3 single 07\ntext 1 1 07 \"123456\"\ntext 2 1 07 \"  \"\nfill 1G\n", 5, "two hexadecimal digits"},
    };
    for (const BadCellSource& c : cases) {
        SCOPED_TRACE(c.source);
        const tools::CellPictureResult r = tools::tcp_compile("bad.tcp.txt", c.source);
        ASSERT_FALSE(r.errors.empty());
        EXPECT_TRUE(r.file.empty());
        const std::string prefix = "bad.tcp.txt:" + std::to_string(c.line) + ": ";
        EXPECT_EQ(r.errors[0].rfind(prefix, 0), 0u) << r.errors[0];
        EXPECT_NE(r.errors[0].find(c.says), std::string::npos) << r.errors[0];
    }
}

} // namespace
