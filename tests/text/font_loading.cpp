// Reading ".set" fonts: the header values, loose file before archive member, and every
// way a font file is refused.
#include "font_fixture.h"

#include <random>

namespace {

using font_test::archive_file;
using font_test::Bytes;
using font_test::exit_status;
using font_test::set_file;
using font_test::FontRecipe;

// Builds font files in memory, writes them to the scratch drive, loads them with FNT_LOAD and
// compares the record, or the exit status and error text when the load is refused. A good load
// returns a record that the test frees with FNT_KILL. A bad one does not return at all but ends
// the program, so those loads run inside exit_status with keys queued for the error screens.
class FontLoad : public font_test::FontTest {};

TEST_F(FontLoad, TheRecordTakesTheHeaderValues) {
    FontRecipe recipe;
    recipe.first = 40;
    recipe.count = 3;
    recipe.cell_width = 10;
    recipe.height = 5;
    recipe.space_width = 7;
    recipe.char_gap = 3;
    recipe.line_gap = 4;
    recipe.widths = {2, 9, 10};
    write("f.set", set_file(recipe));
    text::FNT* font = text::FNT_LOAD("f.set");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->id, 0x10);
    EXPECT_EQ(font->first, 40);
    EXPECT_EQ(font->last, 42);
    EXPECT_EQ(font->count, 3);
    EXPECT_EQ(font->cell_width, 10);
    EXPECT_EQ(font->height, 5);
    EXPECT_EQ(font->bytes_per_row, 2);
    EXPECT_EQ(font->space_width, 7);
    EXPECT_EQ(font->char_gap, 3);
    EXPECT_EQ(font->line_gap, 4);
    EXPECT_EQ(font->widths_size, 3);
    EXPECT_EQ(font->words_size, 6);
    EXPECT_EQ(font->bitmaps_size, 3 * 5 * 2);
    EXPECT_EQ(font->widths[1], 9);
    EXPECT_EQ(font->words[2], 1);   // the second glyph's word
    // Glyph 2 starts at 2 * 5 rows * 2 bytes = 20. Of its 10 pixels, 8 fill the first byte and 2
    // the top of the second, hence 0xC0.
    EXPECT_EQ(font->bitmaps[2 * 5 * 2], 0xFF);   // the third glyph: 10 pixels, 2 bytes a row
    EXPECT_EQ(font->bitmaps[2 * 5 * 2 + 1], 0xC0);
    EXPECT_EQ(text::FNT_KILL(font), 0);
    EXPECT_EQ(text::FNT_KILL(nullptr), -1);
    EXPECT_TRUE(host.console.empty());
}

TEST_F(FontLoad, NewRecordsHaveTheDefaultGaps) {
    text::FNT* font = text::NEW_FNT(32, 4, 1, 8);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->id, 0xF0);
    EXPECT_EQ(font->line_gap, 1);
    EXPECT_EQ(font->char_gap, 2);
    EXPECT_EQ(font->space_width, 5);
    EXPECT_EQ(font->last, 35);
    text::FNT_KILL(font);
}

TEST_F(FontLoad, ALooseFileComesBeforeTheArchiveMember) {
    FontRecipe loose, member;
    loose.space_width = 11;
    member.space_width = 12;
    // The member is stored in upper case and asked for in lower case, so the lookup must ignore
    // case; it also stands second, so its offset in the directory counts.
    write("calvo.glb", archive_file({{"other.set", Bytes(5, 1)}, {"FONT.SET", set_file(member)}}));
    ASSERT_EQ(data::glib_open("calvo.glb"), 0);

    text::FNT* from_archive = text::FNT_LOAD("font.set");
    ASSERT_NE(from_archive, nullptr);
    EXPECT_EQ(from_archive->space_width, 12);
    text::FNT_KILL(from_archive);

    // The archive stays open, so both sources now offer the name, and the width 11 shows which one
    // wins.
    write("font.set", set_file(loose));
    text::FNT* from_disk = text::FNT_LOAD("font.set");
    ASSERT_NE(from_disk, nullptr);
    EXPECT_EQ(from_disk->space_width, 11);
    text::FNT_KILL(from_disk);
    EXPECT_TRUE(host.console.empty());
}

struct Refusal {
    const char* what;
    FontRecipe recipe;
    const char* messages;   // the error screens, in order
};

FontRecipe with(void (*change)(FontRecipe&)) {
    FontRecipe s;
    change(s);
    return s;
}

// Cuts count from the end of the file. Two default glyphs make 62 header + 4 word + 2 width + 16
// bitmap = 84 bytes, so a cut of 19 leaves 65, one byte short of the full word table, and a cut of
// 17 leaves 67, one short of the widths. A glyph of 167 rows * 3 bytes takes 501, one over the
// largest accepted size.
const Refusal refusals[] = {
    {"wrong id", with([](FontRecipe& s) { s.id = 0x11; }), "Incorrect font header: Terminating\nError in FNT_LOAD\n"},
    {"short header", with([](FontRecipe& s) { s.count = 0, s.cut = 1; }), "Error in FNT_LOAD\n"},
    {"word table cut", with([](FontRecipe& s) { s.count = 2, s.cut = 2 + 16 + 1; }), "Error in FNT_LOAD\n"},
    {"widths cut", with([](FontRecipe& s) { s.count = 2, s.cut = 16 + 1; }), "Error in FNT_LOAD\n"},
    {"last bitmap byte missing", with([](FontRecipe& s) { s.cut = 1; }), "Error in FNT_LOAD\n"},
    {"more glyphs than the file holds", with([](FontRecipe& s) { s.count = 95, s.cut = 8 * 40; }),
     "Error in FNT_LOAD\n"},
    {"bitmap of 501 bytes", with([](FontRecipe& s) { s.cell_width = 8, s.height = 167, s.bytes_per_row = 3, s.count = 1; }),
     "Incorrect font header: Terminating\nError in FNT_LOAD\n"},
    {"rows narrower than the cell", with([](FontRecipe& s) { s.cell_width = 9, s.bytes_per_row = 1; }),
     "Incorrect font header: Terminating\nError in FNT_LOAD\n"},
};

TEST_F(FontLoad, DamagedFilesEndTheProgramWithTheirMessages) {
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        host.console.clear();
        host.keys.clear();
        // Two keys cover the cases with two error screens; where only one appears, the spare key
        // is cleared in the next round.
        type_keys(2);
        write("bad.set", set_file(r.recipe));
        EXPECT_EQ(exit_status([] { text::FNT_LOAD("bad.set"); }), 1);
        EXPECT_EQ(messages(), r.messages);
    }
}

TEST_F(FontLoad, ABitmapOfExactly500BytesIsAccepted) {
    FontRecipe recipe;
    recipe.count = 1;
    recipe.cell_width = 16;
    recipe.bytes_per_row = 2;
    recipe.height = 250;
    write("big.set", set_file(recipe));
    text::FNT* font = text::FNT_LOAD("big.set");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->bitmaps_size, 500);
    text::FNT_KILL(font);
}

TEST_F(FontLoad, AMissingFontIsFatal) {
    type_keys(1);
    EXPECT_EQ(exit_status([] { text::FNT_LOAD("none.set"); }), 1);
    EXPECT_EQ(messages(), "Error in FNT_LOAD\n");

    // With an archive that lacks it too.
    host.console.clear();
    type_keys(1);
    write("calvo.glb", archive_file({{"other.set", set_file({})}}));
    ASSERT_EQ(data::glib_open("calvo.glb"), 0);
    EXPECT_EQ(exit_status([] { text::FNT_LOAD("none.set"); }), 1);
    EXPECT_EQ(messages(), "Error in FNT_LOAD\n");
}

TEST_F(FontLoad, AnArchiveMemberIsNotReadIntoTheNextMember) {
    // The member claims more glyphs than it holds; the bytes of the member after it
    // would complete it.
    FontRecipe recipe;
    recipe.count = 2;
    Bytes whole = set_file(recipe);
    // Drops the second glyph's 8 bitmap bytes: 76 of the 84 stay in this member.
    const Bytes head(whole.begin(), whole.end() - 8);
    const Bytes tail(whole.end() - 8, whole.end());
    write("calvo.glb", archive_file({{"cut.set", head}, {"x", tail}}));
    ASSERT_EQ(data::glib_open("calvo.glb"), 0);
    type_keys(1);
    // The next member's length field and data follow: without the member's own length
    // as the limit, the read would go on into them.
    EXPECT_EQ(exit_status([] { text::FNT_LOAD("cut.set"); }), 1);
    EXPECT_EQ(messages(), "Error in FNT_LOAD\n");
}

TEST_F(FontLoad, RandomHeadersAndLengthsNeverReadPastTheFile) {
    std::mt19937 random(1992);
    int loaded = 0;
    for (int round = 0; round < 300; ++round) {
        // At least 62 bytes, so the header itself is complete in every round.
        Bytes file(62 + random() % 1500);
        for (uint8_t& b : file) b = static_cast<uint8_t>(random());
        file[0] = 0x10;
        // Count, cell width, height and bytes per row. Odd rounds keep them under 8, so the tables
        // need at most 7 * 2 + 7 + 7 * 7 * 7 = 364 bytes and can fit the file; even rounds take
        // the full byte range.
        for (int i : {16, 19, 20, 21}) file[i] = static_cast<uint8_t>(random() % (round % 2 ? 8 : 256));
        write("r.set", file);
        host.keys.clear();
        type_keys(3);
        text::FNT* font = nullptr;
        const int status = exit_status([&] { font = text::FNT_LOAD("r.set"); });
        if (!font) {
            EXPECT_EQ(status, 1);
            continue;
        }
        ++loaded;
        // Every character of a loaded font draws within its tables.
        text::font_state_reset();
        write("r.set", file);
        // glyph_draw works on the current font, so the file is registered as well; the record from
        // FNT_LOAD is separate and freed on its own.
        ASSERT_EQ(text::REGISTER_FNT("r.set"), 0);
        for (int c = 0; c < 256; ++c) text::glyph_draw(100, 50, 3, c, nullptr);
        text::FNT_KILL(font);
        text::font_state_reset();
    }
    // Guards against a run in which nearly every file is refused and the drawing loop is hardly
    // tried.
    EXPECT_GT(loaded, 10);
}

} // namespace
