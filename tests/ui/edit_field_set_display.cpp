// A whole form at rest: the first field's font selected for its text, every field drawn.
#include "edit_field_fixture.h"
#include "support/temp_drive.h"
#include "text/font.h"
#include "text/graphics_text.h"

#include <string_view>
#include <vector>

namespace {

using namespace field_test;

class FieldSetDisplay : public FieldTest {
protected:
    test_support::TempDir dir{"nestplan-fieldset"};

    void SetUp() override {
        FieldTest::SetUp();
        dir.mount_as_c(host);
        display::video_state_reset();
        display::video_detect();
        display::video_set_mode(0);
        text::font_state_reset();
        text::gfx_state_clear();
    }
    void TearDown() override {
        text::font_state_reset();
        text::gfx_state_clear();
        FieldTest::TearDown();
    }
    // A one-glyph font file ("A", one row of one byte) with a character gap of 5.
    void write_font(const char* name) {
        std::vector<char> bytes(62, 0);
        bytes[0] = 0x10;           // loaded-font id
        bytes[16] = 1;             // glyphs
        bytes[17] = 'A' - 32;      // first character
        bytes[19] = 8;             // cell width
        bytes[20] = 1;             // height
        bytes[21] = 1;             // bytes per row
        bytes[22] = 4;             // space width
        bytes[23] = 5;             // character gap
        bytes[24] = 2;             // line gap
        bytes.insert(bytes.end(), {0, 0, 6, char(0xFC)});   // word table, width, bitmap
        dir.write(name, std::string_view(bytes.data(), bytes.size()));
    }
};

TEST_F(FieldSetDisplay, SelectsTheFirstFieldsFontAndDrawsEveryField) {
    write_font("FIRST.SET");
    write_font("SECOND.SET");
    ASSERT_EQ(text::REGISTER_FNT("FIRST.SET"), 0);
    ASSERT_EQ(text::REGISTER_FNT("SECOND.SET"), 1);   // now current
    text::gfx_state().typing_pause = 1;

    int16_t age = 42;
    char name[7] = "Kim";
    ui::Field a;
    a.width = 4, a.row = 3, a.column = 10, a.type = ui::fld_int, a.variable = &age, a.normal_attr = 112;
    ui::Field b;
    b.width = 6, b.row = 4, b.column = 10, b.type = ui::fld_text, b.variable = name, b.normal_attr = 240;
    b.font = 1;
    const auto table = table_of({a, b});
    ui::disp_field_set(table.data());

    EXPECT_EQ(text::current_font_handle(), 0);
    EXPECT_EQ(text::current_font()->char_gap, 1);
    EXPECT_EQ(text::font_at(1)->char_gap, 5);
    EXPECT_EQ(text::gfx_state().typing_pause, 0);
    EXPECT_EQ(cells(3, 10, 4), "  42");
    EXPECT_EQ(attribute_at(3, 10), 112);
    EXPECT_EQ(cells(4, 10, 6), "Kim   ");
    EXPECT_EQ(attribute_at(4, 15), 240);
    EXPECT_EQ(host.console, "");
}

} // namespace
