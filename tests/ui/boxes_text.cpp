// The text-mode boxes: recolour, clear, save and flash, read from the text cells.
#include "ui/boxes.h"

#include "boxes_fixture.h"

#include <gtest/gtest.h>

using namespace box_test;

namespace {

// Columns 5 to 14 and rows 3 to 6. The box touches no edge of the 80 by 25 screen, so a write that
// strays past any of its sides lands in a cell the tests compare.
const ui::Box box{5, 3, 10, 4};

bool inside(const ui::Box& b, int row, int column) {
    return row >= b.y && row < b.y + b.height && column >= b.x && column < b.x + b.width;
}

TEST_F(BoxTest, RecolourKeepsTheCharactersAndClearWritesSpaces) {
    ui::box_recolour(box, 0x4E);
    for (int row = 0; row < 25; ++row)
        for (int c = 0; c < 80; ++c) {
            ASSERT_EQ(char_at(row, c), background_char);
            ASSERT_EQ(attr_at(row, c), inside(box, row, c) ? 0x4E : background_attr) << row << "," << c;
        }
    ui::box_clear(box, 0x2A);
    for (int row = 0; row < 25; ++row)
        for (int c = 0; c < 80; ++c) {
            ASSERT_EQ(char_at(row, c), inside(box, row, c) ? ' ' : background_char);
            ASSERT_EQ(attr_at(row, c), inside(box, row, c) ? 0x2A : background_attr);
        }
}

TEST_F(BoxTest, SaveWithShadowCoversTwoColumnsAndOneRowMore) {
    // A row takes 160 bytes and a cell two, so this is the character byte of the box's top left
    // cell, which must come back as the first saved one.
    pc::poke(0xB800, 3 * 160 + 5 * 2, 'Q');
    for (int shadow : {0, 1}) {
        display::CellRecord* saved = ui::box_save(box, shadow);
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->x(), 5);
        EXPECT_EQ(saved->y(), 3);
        EXPECT_EQ(saved->width(), shadow ? 12 : 10);
        EXPECT_EQ(saved->height(), shadow ? 5 : 4);
        EXPECT_EQ(saved->cells()[0], 'Q');
        // The saved record is the caller's to end, so each pass does it before the next one saves
        // again.
        display::tcp_kill(saved);
    }
}

TEST_F(BoxTest, BlinkTextFlashesCountTimesAndPutsTheCellsBack) {
    const std::vector<uint8_t> before = video_memory();
    // Makes the picture a flash should show, with the same attribute; the background is then put
    // back so that the blink starts from the first state.
    ui::box_clear(box, 0x4F);
    const std::vector<uint8_t> cleared = video_memory();
    fill_background();
    host.watching = true;
    ui::box_blink_text(box, 0x4F, 100, 2);
    host.watching = false;
    // A count of 2 gives four pauses: cleared, restored, cleared, restored.
    ASSERT_EQ(host.at_pause.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(host.at_pause[i], i % 2 == 0 ? cleared : before) << i;
    EXPECT_EQ(video_memory(), before);
}

TEST_F(BoxTest, AKeyDuringABlinkCutsItsPausesShort) {
    // key_pause takes the waiting key: the first pause ends at once, the rest run.
    pc::keyboard_push(letter_x.first, letter_x.second);
    host.watching = true;
    ui::box_blink_text(box, 0x4F, 100, 2);
    host.watching = false;
    // The pause cut short leaves no picture, so three of the four remain.
    EXPECT_EQ(host.at_pause.size(), 3u);
    EXPECT_EQ(ui::key_ready(), 0);
}

} // namespace
