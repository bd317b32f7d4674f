// Panels on the screen and into cell pictures, text boxes and the scroll view's bar,
// read from the text cells.
#include "ui/panels.h"

#include "boxes_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

using namespace box_test;

namespace {

// Checks how panels, text boxes and the scroll view's bar change the 80 by 25 text screen, cell by
// cell. The usual test draws over a known background, then compares characters and attributes with
// an earlier snapshot, a model of the result or literal codes. Panels go two ways, straight to the
// screen or into a cell record displayed afterwards, and both must end in the same screen. Text
// boxes run over tables of frame styles and of boxes at the limits, where a refused box ends the
// program. The bar is drawn for a cell record that the fixture makes and frees around each test.
const ui::Box panel{5, 3, 10, 5};

// The panel of `panel` in attribute 1Eh with its shadow over the background.
struct Cell {
    uint8_t character, attribute;
};
// Models one cell of the finished screen; the order of the tests matters. The side columns come
// first, so the corners are blanks in the swapped attribute (1Eh gives E1h) and not half blocks.
// The shadow starts one row down and two columns in: columns 15 and 16 on rows 4 to 7, then row 8
// from column 7 to 16. What is left keeps its value from `before`.
Cell expected_cell(int row, int c, const Screen& before) {
    const int x = 5, y = 3, w = 10, h = 5;
    if (row >= y && row < y + h && (c == x || c == x + w - 1)) return {' ', 0xE1};
    if (row == y && c > x && c < x + w - 1) return {223, 0x1E};
    if (row == y + h - 1 && c > x && c < x + w - 1) return {220, 0x1E};
    if (row > y && row < y + h - 1 && c > x && c < x + w - 1) return {' ', 0x1E};
    if (row > y && row < y + h && (c == x + w || c == x + w + 1)) {
        const uint8_t a = attr_at(before, row, c);
        // With bit 7 set both colours stay and lose their top bits, so 9Fh becomes 17h. Without it
        // only the low three foreground bits remain and the background turns black.
        return {char_at(before, row, c), static_cast<uint8_t>(a & 0x80 ? a & 0x77 : a & 0x07)};
    }
    if (row == y + h && c >= x + 2 && c < x + 2 + w) return {223, 0x91};
    return {char_at(before, row, c), attr_at(before, row, c)};
}

class Panels : public BoxTest {
protected:
    void SetUp() override {
        BoxTest::SetUp();
        // A bright background under part of the shadow: it loses brightness and intensity.
        for (int row = 6; row <= 7; ++row)
            for (int c = 15; c <= 16; ++c) pc::poke(0xB800, static_cast<uint16_t>(row * 160 + c * 2 + 1), 0x9F);
    }
};

TEST_F(Panels, PanelWithShadow) {
    const Screen before = screen_now();
    ui::panel_draw(panel, 0x1E, 1);
    const Screen after = screen_now();
    for (int row = 0; row < 25; ++row)
        for (int c = 0; c < 80; ++c) {
            const Cell e = expected_cell(row, c, before);
            ASSERT_EQ(char_at(after, row, c), e.character) << row << "," << c;
            ASSERT_EQ(attr_at(after, row, c), e.attribute) << row << "," << c;
        }
    // Literal values for both shadow cases, so that a mistake in expected_cell cannot hide one in
    // the drawing: 9Fh darkened to 17h on a bright cell, 07h on an ordinary one.
    EXPECT_EQ(attr_at(after, 6, 15), 0x17);
    EXPECT_EQ(attr_at(after, 4, 15), 0x07);
}

TEST_F(Panels, WithoutShadowNothingOutsideTheBoxChanges) {
    const Screen before = screen_now();
    ui::panel_draw(panel, 0x1E, 0);
    for (int row = 0; row < 25; ++row)
        for (int c = 0; c < 80; ++c)
            if (!(row >= 3 && row < 8 && c >= 5 && c < 15)) {
                ASSERT_EQ(char_at(row, c), char_at(before, row, c));
                ASSERT_EQ(attr_at(row, c), attr_at(before, row, c));
            }
}

TEST_F(Panels, BrightWhiteOnCyanAndMagentaLookLikeTheirPlainForms) {
    for (auto [bright, plain] : {std::pair{0x3F, 0x30}, std::pair{0x5F, 0x50}}) {
        fill_background();
        ui::panel_draw(panel, static_cast<uint8_t>(bright), 1);
        const Screen with_bright = screen_now();
        // The shadow depends on the cells beneath it, so the second drawing must start from the
        // same background as the first, or it would darken an existing shadow.
        fill_background();
        ui::panel_draw(panel, static_cast<uint8_t>(plain), 1);
        EXPECT_EQ(screen_now(), with_bright) << std::hex << bright;
    }
    // Other attributes are drawn as they are.
    fill_background();
    ui::panel_draw(panel, 0x1F, 0);
    EXPECT_EQ(attr_at(4, 7), 0x1F);
    EXPECT_EQ(attr_at(4, 5), 0xF1);
}

TEST_F(Panels, MadePanelLeavesTheScreenAndShowsLikeADrawnOne) {
    for (int shadow : {0, 1}) {
        SCOPED_TRACE(shadow);
        fill_background();
        const Screen before = screen_now();
        ui::panel_draw(panel, 0x1E, shadow);
        const Screen drawn = screen_now();

        fill_background();
        display::CellRecord* made = ui::panel_make(panel, 0x1E, shadow);
        ASSERT_NE(made, nullptr);
        // Making the panel must leave the screen untouched; only tcp_disp below may change it.
        EXPECT_EQ(screen_now(), before);
        // The shadow adds two columns and one row to the picture: 10 x 5 becomes 12 x 6.
        EXPECT_EQ(made->width(), shadow ? 12 : 10);
        EXPECT_EQ(made->height(), shadow ? 6 : 5);
        // Offsets 0, 0 put the picture at the place it was made for, since the result must equal
        // the panel drawn directly.
        display::tcp_disp(made, 0, 0);
        EXPECT_EQ(screen_now(), drawn);
        display::tcp_kill(made);
    }
}

TEST_F(Panels, MadePanelAtTheScreenEdgeKeepsItsCellsInsideThePicture) {
    // Shadow columns 80 and 81 and row 25 fall outside the screen; the picture covers
    // them and nothing outside it is written.
    const ui::Box corner{70, 20, 10, 5};
    display::CellRecord* made = ui::panel_make(corner, 0x1E, 1);
    ASSERT_NE(made, nullptr);
    // Two bytes a cell, character then attribute, for 12 x 6 cells with the shadow: 144 bytes,
    // although part of the shadow has no screen cell behind it.
    EXPECT_EQ(made->cells_size, std::size_t{12 * 6 * 2});
    EXPECT_EQ(made->cells()[0], ' ');
    EXPECT_EQ(made->cells()[1], 0xE1);
    display::tcp_kill(made);
}

// Text boxes in the four frame styles.
struct Style {
    int style;
    uint8_t top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};

// GoogleTest finds this by argument lookup and prints the style number for a failing case instead
// of the raw bytes.
void PrintTo(const Style& s, std::ostream* os) { *os << "style " << s.style; }

class TextBoxStyles : public BoxTest, public ::testing::WithParamInterface<Style> {};

TEST_P(TextBoxStyles, CornersEdgesAndABlankInside) {
    const Style& s = GetParam();
    ui::text_box({2, 2, 6, 4}, 0x4E, s.style);
    const auto row = [](int r) { return text_at(screen_now(), r, 2, 6); };
    // The width of 6 less the two corners leaves 4 horizontal cells.
    const std::string h(4, static_cast<char>(s.horizontal));
    const auto str = [](uint8_t c) { return std::string(1, static_cast<char>(c)); };
    EXPECT_EQ(row(2), str(s.top_left) + h + str(s.top_right));
    EXPECT_EQ(row(3), str(s.vertical) + "    " + str(s.vertical));
    EXPECT_EQ(row(4), str(s.vertical) + "    " + str(s.vertical));
    EXPECT_EQ(row(5), str(s.bottom_left) + h + str(s.bottom_right));
    for (int r = 2; r <= 5; ++r)
        for (int c = 2; c <= 7; ++c) EXPECT_EQ(attr_at(r, c), 0x4E);
    // The box covers rows 2 to 5 and columns 2 to 7; these are the neighbours above, below and to
    // the right.
    EXPECT_EQ(char_at(1, 2), background_char);
    EXPECT_EQ(char_at(6, 2), background_char);
    EXPECT_EQ(char_at(2, 8), background_char);
}

INSTANTIATE_TEST_SUITE_P(Styles, TextBoxStyles,
                         ::testing::Values(Style{0, ' ', ' ', ' ', ' ', ' ', ' '},
                                           Style{1, 218, 191, 192, 217, 196, 179},
                                           Style{2, 201, 187, 200, 188, 205, 186},
                                           Style{3, 219, 219, 219, 219, 219, 219}));

struct Limit {
    ui::Box box;
    const char* message;   // null: the box fits
};

void PrintTo(const Limit& l, std::ostream* os) {
    *os << "box " << l.box.x << "," << l.box.y << " " << l.box.width << "x" << l.box.height;
}

class TextBoxLimits : public BoxTest, public ::testing::WithParamInterface<Limit> {};

// A null message means text_box must return, which exit_status reports as -1; otherwise the
// program must end with status 0. The console is compared whole, so a second message would fail
// the test too.
TEST_P(TextBoxLimits, ABoxNeverReachesColumn79OrRow24) {
    const Limit& l = GetParam();
    const Screen before = screen_now();
    const int status = exit_status([&] { ui::text_box(l.box, 0x1F, 2); });
    if (!l.message) {
        EXPECT_EQ(status, -1);
        const int right = l.box.x + l.box.width - 1, bottom = l.box.y + l.box.height - 1;
        EXPECT_EQ(char_at(l.box.y, right), 187);
        EXPECT_EQ(char_at(bottom, right), 188);
        EXPECT_EQ(char_at(bottom, l.box.x), 200);
        return;
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(host.console, l.message);
    // The message goes to the screen too (the console is the screen); the box does not.
    const int right = std::min(l.box.x + l.box.width - 1, 79), bottom = std::min(l.box.y + l.box.height - 1, 24);
    for (auto [row, column] : {std::pair{int{l.box.y}, int{l.box.x}}, std::pair{bottom, right}}) {
        EXPECT_EQ(char_at(row, column), char_at(before, row, column));
        EXPECT_EQ(attr_at(row, column), attr_at(before, row, column));
    }
}

// The limits are tried from both sides: x + width = 79 ends in column 78 and fits, 80 does not; y
// + height = 24 ends in row 23 and fits, 25 does not.
INSTANTIATE_TEST_SUITE_P(Boxes, TextBoxLimits,
                         ::testing::Values(Limit{{0, 0, 79, 5}, nullptr}, Limit{{0, 0, 80, 5}, "\r\nError: Box width too big."},
                                           Limit{{40, 0, 40, 5}, "\r\nError: Box width too big."},
                                           Limit{{0, 19, 10, 5}, nullptr},
                                           Limit{{0, 20, 10, 5}, "\r\nError: Box heigth too big."},
                                           // the width is checked first
                                           Limit{{50, 20, 30, 5}, "\r\nError: Box width too big."}));

// The scroll view's bar, to the right of a buffer record at (10, 5), 40 cells wide.
class ViewerBar : public BoxTest {
protected:
    display::CellRecord* window = nullptr;
    void SetUp() override {
        BoxTest::SetUp();
        window = display::tcp_make(10, 5, 40, 100);
    }
    void TearDown() override {
        display::tcp_kill(window);
        BoxTest::TearDown();
    }
    // The track row (from 0) of the thumb, -1 for none.
    static int thumb_row(int rows) {
        int found = -1;
        for (int r = 0; r < rows - 2; ++r)
            if (char_at(6 + r, 48) == 220) {
                EXPECT_EQ(found, -1);
                found = r;
            }
        return found;
    }
};

TEST_F(ViewerBar, ArrowsTrackAndCaps) {
    ui::viewer_scroll_bar(window, 10, 0, 40, 0xCF);   // the view's attribute is not used
    EXPECT_EQ(text_at(screen_now(), 4, 47, 3), "\xDF\xDF\xDF");
    EXPECT_EQ(text_at(screen_now(), 5, 47, 3), " \x1E ");
    // Row 7 is the first plain track row here, because the thumb covers row 6.
    EXPECT_EQ(text_at(screen_now(), 7, 47, 3), " \xDB ");
    EXPECT_EQ(text_at(screen_now(), 14, 47, 3), " \x1F ");
    EXPECT_EQ(text_at(screen_now(), 15, 47, 3), "\xDC\xDC\xDC");
    for (int row = 4; row <= 15; ++row) {
        EXPECT_EQ(attr_at(row, 47), 0x70) << row;
        EXPECT_EQ(attr_at(row, 49), 0x70) << row;
    }
    EXPECT_EQ(attr_at(5, 48), 0x8F);
    EXPECT_EQ(attr_at(14, 48), 0x8F);
    EXPECT_EQ(attr_at(7, 48), 0x70);
    EXPECT_EQ(attr_at(6, 48), 0xD5);   // the thumb at position 0
    EXPECT_EQ(char_at(4, 46), background_char);
    EXPECT_EQ(char_at(4, 50), background_char);
}

TEST_F(ViewerBar, ThumbRows) {
    struct Case {
        int rows, position, total, row;
    };
    // The expected row is position * (track rows - 1) / total, rounded down: 10 rows give a track
    // of 8, so 20 of 40 is 20 * 7 / 40 = 3. A total of zero or less gives row 0. The 20000 cases
    // have products such as 20000 * 15 = 300000, too large for 16 bits.
    for (const Case& c : {Case{10, 0, 40, 0}, Case{10, 40, 40, 7}, Case{10, 20, 40, 3}, Case{10, 5, 0, 0},
                          Case{10, 5, -3, 0}, Case{18, 20000, 20000, 15}, Case{18, 10000, 20000, 7}}) {
        fill_background();
        ui::viewer_scroll_bar(window, c.rows, c.position, c.total, 0);
        EXPECT_EQ(thumb_row(c.rows), c.row) << c.rows << " " << c.position << " " << c.total;
    }
}

} // namespace
