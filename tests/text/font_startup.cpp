// The fonts of a whole run: registered as handles 0 to 3 before the first screen, from
// the archive when no loose file is there, and ejected after the last; a missing font
// ends the start-up with the loader's message.
#include "font_fixture.h"
#include "frame/frame_fixture.h"
#include "frame/program.h"

namespace {

using font_test::archive_file;
using font_test::set_file;
using font_test::FontRecipe;

constexpr const char* font_names[] = {"big16.set", "small9.set", "tiny7.set", "bold.set"};

class FontStartup : public frame_test::FrameRun {
protected:
    void SetUp() override {
        FrameRun::SetUp();
        text::font_state_reset();
        text::gfx_state_clear();
    }
    void TearDown() override {
        text::font_state_reset();
        text::gfx_state_clear();
        FrameRun::TearDown();
    }
    int run() {
        return frame_test::exit_status_of([] { return frame::program_main({}); });
    }
};

struct FontsAtStart {
    int count = -1;
    int current = -99;
    std::vector<std::string> names;
    int space_of_bold = -1;
    bool hook = false;
    int pen_x = -1, colour = -1;
};
FontsAtStart fonts_seen;

int first_font_screen(int) {
    fonts_seen.count = text::font_count();
    fonts_seen.current = text::current_font_handle();
    fonts_seen.names.clear();
    for (int i = 0; i < 4; ++i) fonts_seen.names.emplace_back(text::font_name(i) ? text::font_name(i) : "");
    fonts_seen.space_of_bold = text::glyph_width(' ');
    fonts_seen.hook = text::glyph_hook() == text::glyph_draw;
    fonts_seen.pen_x = text::gfx_state().pen_x;
    fonts_seen.colour = text::gfx_state().colour;
    return 0;
}

TEST_F(FontStartup, TheFourFontsComeFromTheArchiveAndGoAtTheEnd) {
    std::vector<std::pair<std::string, font_test::Bytes>> members;
    for (int i = 0; i < 4; ++i) {
        FontRecipe recipe;
        recipe.space_width = 20 + i;
        members.emplace_back(font_names[i], set_file(recipe));
    }
    write_file("calvo.res", std::string("*t0-intro-setup\r\nHello.\r\n"));
    const font_test::Bytes archive = archive_file(members);
    write_file("calvo.glb", std::vector<char>(archive.begin(), archive.end()));
    // The graphics text state was left astray: the start-up resets it.
    text::gfx_state().pen_x = 200;
    text::gfx_state().colour = 1;

    frame::screen_graph_set_handler(1, first_font_screen);
    fonts_seen = {};
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(fonts_seen.count, 4);
    EXPECT_EQ(fonts_seen.current, 3);
    EXPECT_EQ(fonts_seen.names, (std::vector<std::string>{"big16.set", "small9.set", "tiny7.set", "bold.set"}));
    EXPECT_EQ(fonts_seen.space_of_bold, 23);
    EXPECT_TRUE(fonts_seen.hook);
    EXPECT_EQ(fonts_seen.pen_x, 10);
    EXPECT_EQ(fonts_seen.colour, 3);

    EXPECT_EQ(text::font_count(), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(text::font_at(i), nullptr);
    EXPECT_EQ(text::current_font_handle(), -1);
    EXPECT_TRUE(host.console.empty()) << host.console;
}

TEST_F(FontStartup, AMissingFontEndsTheStartUp) {
    write_data_files();   // an empty archive
    std::vector<char> empty_font(62, '\0');   // a header without glyphs
    empty_font[0] = 0x10;
    for (int i = 0; i < 3; ++i) write_file(font_names[i], empty_font);   // no "bold.set"
    host.keys = {{' ', 0x39}};
    EXPECT_EQ(run(), 1);
    std::string console;
    for (const char ch : host.console)
        if (ch != '\r') console += ch;
    EXPECT_EQ(console, "Error in FNT_LOAD\n");
    EXPECT_TRUE(host.traces.empty());   // no screen ran
}

} // namespace
