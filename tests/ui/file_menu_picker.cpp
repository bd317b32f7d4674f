// The file picker on a temporary drive C: which files it lists, what it returns for a
// choice, for Esc and for no match, and a picture of it for a look by eye.
#include "ui/file_menu.h"

#include "boxes_fixture.h"
#include "data/archive.h"
#include "data/resource.h"
#include "text/cmdproc.h"
#include "text/graphics_text.h"
#include "text/text_mode.h"
#include "host/console_font.h"
#include "host/png.h"
#include "pc/video.h"
#include "ui/panels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace box_test;

namespace {

// A is passed to file_mnu for the menu, and H is the attribute the scrolled-list test expects on
// the chosen row. As text attributes they are bright white on blue and bright white on red.
constexpr uint8_t A = 0x1F, H = 0x4F;
// The frame takes rows 4 and 18 (4 + 15 - 1), which leaves 13 rows for names. The scrolled-list
// test counts on that 13, so a new height changes its expected first name and row.
const ui::Box picker{25, 4, 30, 15};   // labels at column 27, rows 5..17

// The prompt set-up node and the picker's prompt, as a resource file would give them.
constexpr const char* prompt_resource =
    "*setup_txt_ui\r\n"
    ".COLOR 143\r\n"
    ".SL 0\r\n"
    ".ALIGN 2\r\n"
    ".LM 0\r\n"
    ".RM 79\r\n"
    ".XPOS 0\r\n"
    ".YPOS 24\r\n"
    "*pick-ui\r\n"
    "Up and Down choose a workbook, Enter loads it, Esc goes back\r\n";

// Each test puts files on the temporary drive, queues keys with type(), then runs file_mnu to its
// end. What the user saw is checked afterwards in host.at_key, which holds the screens kept at the
// key waits.
class FilePicker : public BoxTest {
protected:
    // The base set-up comes first and the base tear-down last, so the resets on both sides run
    // while the base fixture still stands.
    void SetUp() override {
        BoxTest::SetUp();
        data::glib_reset();
        data::res_reset();
        text::txt_state_reset();
        text::gfx_state_clear();
        text::cmdproc_state_reset();
    }
    void TearDown() override {
        data::res_reset();
        data::glib_reset();
        BoxTest::TearDown();
    }
    // Binary mode keeps the \r\n pairs exactly as written. The temporary stream closes at the end
    // of its statement, so the file is complete before res_load opens it.
    void load_prompts() const {
        std::ofstream(dir / "PICK.RES", std::ios::binary) << prompt_resource;
        data::res_load("PICK.RES");
    }
    void touch(const std::string& name) const { std::ofstream(dir / name) << "CBOOK3"; }
    // Gives the names shown, top to bottom. Blank rows are dropped, so an index here equals a
    // screen row less 5 only while no blank row comes before it.
    std::vector<std::string> labels(const Screen& s) const {
        std::vector<std::string> out;
        for (int row = 5; row <= 17; ++row) {
            std::string label = text_at(s, row, 27, 22);
            // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the
            // whole label is erased.
            label.erase(label.find_last_not_of(' ') + 1);
            if (!label.empty()) out.push_back(label);
        }
        return out;
    }
};

TEST_F(FilePicker, NoMatchReturnsZeroAndDrawsNothing) {
    touch("NOTES.TXT");
    // A directory whose name fits the pattern must not count as a match.
    std::filesystem::create_directory(dir / "OLD.CLV");
    char result[ui::file_name_size] = "UNTOUCHED";
    const Screen before = screen_now();
    EXPECT_EQ(ui::file_mnu(picker, A, H, "*.CLV", result, "t2-load-ui"), 0);
    EXPECT_STREQ(result, "UNTOUCHED");
    EXPECT_EQ(screen_now(), before);
    // No kept screen means that the picker returned without waiting for a key.
    EXPECT_TRUE(host.at_key.empty());
}

TEST_F(FilePicker, EscGivesAnEmptyResult) {
    touch("PLAN.CLV");
    char result[ui::file_name_size] = "UNTOUCHED";
    type({down, esc});
    // The return value 1 says only that files matched. Esc shows in the emptied result, so a
    // caller has to test both.
    EXPECT_EQ(ui::file_mnu(picker, A, H, "*.CLV", result, "t2-load-ui"), 1);
    EXPECT_STREQ(result, "");
    // The prompt row is cleared in 8Fh before the menu shows.
    const Screen& s = host.at_key[0];
    for (int c = 0; c < 80; ++c) {
        EXPECT_EQ(char_at(s, 24, c), ' ');
        EXPECT_EQ(attr_at(s, 24, c), 0x8F);
    }
    // 201 is the top left corner of a double-line frame in the PC character set, here at the box's
    // own origin.
    EXPECT_EQ(char_at(s, 4, 25), 201);
}

TEST_F(FilePicker, ThePromptNodeShowsOnTheBottomRow) {
    load_prompts();
    touch("PLAN.CLV");
    char result[ui::file_name_size] = {};
    type({enter});
    EXPECT_EQ(ui::file_mnu(picker, A, H, "*.CLV", result, "pick-ui"), 1);
    const std::string prompt = "Up and Down choose a workbook, Enter loads it, Esc goes back";
    const std::string row = text_at(host.at_key[0], 24, 0, 80);
    const std::size_t at = row.find(prompt);
    ASSERT_NE(at, std::string::npos) << row;
    // The prompt has 60 characters, so it starts at column (80 - 60) / 2 = 10.
    EXPECT_EQ(at, (80 - prompt.size()) / 2);   // centred
    for (int c = 0; c < 80; ++c) EXPECT_EQ(attr_at(host.at_key[0], 24, c), 0x8F) << c;
}

TEST_F(FilePicker, ListsNormalFilesInDosOrderAndReturnsTheChosenName) {
    // Three of these names qualify. NOTES.TXT has the wrong extension, and LONGFILENAME has 12
    // characters where a DOS name allows 8. Mixed case checks that matching ignores case and that
    // names come back in capitals.
    for (const char* name : {"gamma.clv", "ALPHA.CLV", "Beta.Clv", "NOTES.TXT", "LONGFILENAME.CLV"}) touch(name);
    std::filesystem::create_directory(dir / "DIR.CLV");
    char result[ui::file_name_size] = {};
    type({down, down, enter});
    EXPECT_EQ(ui::file_mnu(picker, A, H, "*.clv", result, "t2-load-ui"), 1);
    EXPECT_STREQ(result, "GAMMA.CLV");
    EXPECT_EQ(labels(host.at_key[0]), (std::vector<std::string>{"ALPHA.CLV", "BETA.CLV", "GAMMA.CLV"}));
}

TEST_F(FilePicker, APatternWithADirectory) {
    std::filesystem::create_directory(dir / "SAVES");
    touch("TOP.CLV");
    std::ofstream(dir / "SAVES" / "INNER.CLV") << "x";
    char result[ui::file_name_size] = {};
    type({enter});
    // Only the named directory is searched, so TOP.CLV stays out. The result is the bare name, and
    // a caller that opens the file must add the directory itself.
    EXPECT_EQ(ui::file_mnu(picker, A, H, "C:\\SAVES\\*.CLV", result, "t2-load-ui"), 1);
    EXPECT_STREQ(result, "INNER.CLV");
    EXPECT_EQ(labels(host.at_key[0]), std::vector<std::string>{"INNER.CLV"});
}

// Twenty workbooks behind a panel: PgDn, Down, Down and Enter pick the sixteenth. The
// screen as it stands before Enter goes to file_menu_snaps/picker.png in the build
// directory.
TEST_F(FilePicker, PicksFromAScrolledListOfWorkbooks) {
    // The leading zero makes name order equal number order; without it PLAN10 would sort before
    // PLAN2.
    for (int i = 1; i <= 20; ++i) touch("PLAN" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".CLV");
    touch("README.TXT");
    load_prompts();
    ui::panel_draw({20, 2, 40, 19}, 0x70, 1);
    char result[ui::file_name_size] = {};
    // PgDn moves a page of 13 rows, from PLAN01 to PLAN14, and two Downs reach PLAN16.
    type({pgdn, down, down, enter});

    std::string error;
    const auto font = host::console_font_default(error);
    const std::filesystem::path snap_dir = std::filesystem::path(NESTPLAN_BUILD_DIR) / "file_menu_snaps";
    bool snapped = false;
    // One key left in the queue means that only Enter is still to come, so the picture shows the
    // scrolled list. The hook holds references to locals of this test, which must outlive the
    // file_mnu call.
    host.before_key = [&] {
        if (host.keys.size() != 1 || !font) return;
        pc::video_set_font(*font);
        std::filesystem::create_directories(snap_dir);
        pc::Frame frame;
        pc::video_render(frame, false);
        snapped = host::png_write((snap_dir / "picker.png").string(), frame);
    };
    EXPECT_EQ(ui::file_mnu(picker, A, H, "*.CLV", result, "pick-ui"), 1);
    EXPECT_STREQ(result, "PLAN16.CLV");

    const Screen& before_enter = host.at_key.back();
    const std::vector<std::string> shown = labels(before_enter);
    ASSERT_EQ(shown.size(), 13u);
    // With 20 names and 13 rows, the last page starts at 20 - 13 + 1 = 8.
    EXPECT_EQ(shown.front(), "PLAN08.CLV");
    EXPECT_EQ(shown.back(), "PLAN20.CLV");
    EXPECT_EQ(attr_at(before_enter, 5 + 8, 27), H);   // PLAN16 is the ninth row
    // A machine without a console font skips the picture but still runs the checks on the list.
    if (font) {
        EXPECT_TRUE(snapped);
    } else {
        std::cout << "no console font, no picture: " << error << "\n";
    }
}

TEST_F(FilePicker, TheMenuLimitsApplyToThePicker) {
    touch("PLAN.CLV");
    char result[ui::file_name_size] = {};
    // Column 60 plus width 21 reaches 81, one more than the 80 columns of the screen. The picker
    // then ends the program with status 0 instead of returning, hence the exit_status wrapper.
    EXPECT_EQ(exit_status([&] { ui::file_mnu({60, 4, 21, 10}, A, H, "*.CLV", result, "t2-load-ui"); }), 0);
    EXPECT_TRUE(console_has("\r\nError: Menu is too large\r\n"));
}

} // namespace
