// A text-mode machine for the text-mode output tests, with the screen read back as rows
// of characters.
#pragma once
#include "display/cell_picture.h"
#include "base/video.h"
#include "pc/memory.h"
#include "support/fake_host.h"
#include "text/text_mode.h"
#include "base/keyboard.h"

#include <gtest/gtest.h>

#include <string>

namespace text_test {

class TextModeTest : public ::testing::Test {
protected:
    test_support::FakeHost host;

    void SetUp() override {
        test_support::fresh_machine(host);
        display::video_state_reset();
        ui::keyboard_state_reset();
        display::video_set_mode(0);
        display::cell_fill(0, 0, 80, 25, '.', 0x07);
        text::txt_state_reset();
        text::txt_state().typing_pause = 0;   // the tests of the pause switch it on
    }
    void TearDown() override { text::txt_state_reset(); }

    static uint8_t char_at(int row, int column) {
        return pc::peek(0xB800, static_cast<uint16_t>(row * 160 + column * 2));
    }
    static uint8_t attr_at(int row, int column) {
        return pc::peek(0xB800, static_cast<uint16_t>(row * 160 + column * 2 + 1));
    }
    // `width` characters of a screen row from `column`.
    static std::string row_text(int row, int column, int width) {
        std::string s;
        for (int c = column; c < column + width; ++c) s += static_cast<char>(char_at(row, c));
        return s;
    }
    // The characters of a record's cell row.
    static std::string record_row(const display::CellRecord* r, int row) {
        std::string s;
        for (int c = 0; c < r->width(); ++c) s += static_cast<char>(r->cells()[(row * r->width() + c) * 2]);
        return s;
    }
};

} // namespace text_test
