// The dialogs with the real words and the workbook background, drawn to PNG files in
// dialog_snaps/ of the build directory for a look by eye; each also shows the words fit
// their boxes (nothing runs past a frame).
#include "dialogs_fixture.h"

#include "host/console_font.h"
#include "host/png.h"
#include "pc/video.h"
#include "workbook/escape_dialog.h"
#include "workbook/message_box.h"
#include "workbook/save_dialog.h"
#include "workbook/workbook_load.h"

#include <gtest/gtest.h>

#include <iostream>
#include <map>

namespace {

using namespace dialogs_test;
namespace fs = std::filesystem;

class Snaps : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        put_background();
        fs::copy_file(fs::path(NESTPLAN_BUILD_DIR) / "data" / "calvo2.res", dir / "CALVO2.RES");
        data::res_load("CALVO2.RES");
        std::string error;
        font = host::console_font_default(error);
        if (!font) std::cout << "no console font, no pictures: " << error << "\n";
        host.before_key = [this] {
            const auto it = wanted.find(host.at_key.size() - 1);
            if (it == wanted.end() || !font) return;
            pc::video_set_font(*font);
            fs::create_directories(snap_dir);
            pc::Frame frame;
            pc::video_render(frame, false);
            if (host::png_write((snap_dir / it->second).string(), frame)) ++written;
        };
    }
    std::optional<host::ConsoleGlyphs> font;
    std::map<std::size_t, std::string> wanted;   // key wait number -> file
    int written = 0;
    const fs::path snap_dir = fs::path(NESTPLAN_BUILD_DIR) / "dialog_snaps";
};

TEST_F(Snaps, LoadScreenAndItsMessage) {
    drive.write("PLAN.CLV", workbook_file(0));
    drive.write("RETIRE.CLV", "CBOOK3 short");
    drive.write("SPOUSE.CLV", workbook_file(0));
    wanted = {{0, "load.png"}, {2, "bad-workbook.png"}};
    type({down, enter, space, esc});
    EXPECT_EQ(workbook::workbook_load(13), 27);
    EXPECT_EQ(written, font ? 2 : 0);
}

TEST_F(Snaps, SaveFileNameAndEscapeDialogs) {
    display::tcp_show("sec2base.tcp", 0, 0);
    wanted = {{0, "escape.png"}, {1, "save.png"}, {2, "file-name.png"}, {3, "save-old.png"}};
    drive.write("PLAN.CLV", workbook_file(0));
    workbook::set_current_name("PLAN.CLV");
    type({enter, enter, enter, space, esc, esc});
    EXPECT_EQ(workbook::escape_dialog(), 0);   // nothing was saved: back, not out
    EXPECT_EQ(written, font ? 4 : 0);
}

// Each item stays on its own row, highlighted or not; the Escape dialog's question where
// Esc goes back to question 12.
TEST_F(Snaps, TheItemsKeepToTheirRows) {
    display::tcp_show("sec2base.tcp", 0, 0);
    wanted = {{1, "save-replace.png"}, {2, "save-cancel.png"}};
    type({down, down, esc});
    workbook::save_dialog();
    const char* items[] = {"1  Save as a new workbook file", "2  Replace a saved workbook file", "3  Cancel, do not save"};
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(trimmed(text_at(host.at_key.at(k), 10 + row, 22, 35)), items[row]) << row;
        EXPECT_EQ(attr_at(host.at_key.at(k), 10 + static_cast<int>(k), 21), 207);
    }
    host.at_key.clear();
    wanted = {{0, "escape-12.png"}};
    type({esc});
    workbook::escape_dialog(workbook::back_to_question_12);
    EXPECT_EQ(trimmed(text_at(host.at_key.at(0), 7, 21, 36)), "You are going back to question 12.");
    EXPECT_EQ(written, font ? 3 : 0);
}

// Every message fits inside the message box: its frame stands whole around the text.
TEST_F(Snaps, EveryMessageFitsItsBox) {
    for (const char* node : {"t2-save-old", "t2-save-err1", "t2-save-err2", "t2-save-err3", "t2-save-err4", "t2-save-err5",
                             "t2-save-hdr", "t2-bad-workbook", "t2-no-workbooks", "t2-path-err", "t2-bad-path",
                             "t2-bad-name", "t2-need-file", "t2-bad-file-name"}) {
        SCOPED_TRACE(node);
        host.at_key.clear();
        type({space});
        workbook::message_box(node, ' ');
        const Screen& s = host.at_key.at(0);
        EXPECT_EQ(char_at(s, 15, 19), 200);   // the bottom corners
        EXPECT_EQ(char_at(s, 15, 58), 188);
        for (int row = 7; row <= 14; ++row) {
            EXPECT_EQ(char_at(s, row, 19), 186) << row;
            EXPECT_EQ(char_at(s, row, 58), 186) << row;
        }
        for (int column = 20; column <= 57; ++column) EXPECT_EQ(char_at(s, 15, column), 205) << column;
        EXPECT_NE(trimmed(text_at(s, 7, 20, 38)), "");
    }
    wanted = {{0, "message.png"}};
    host.at_key.clear();
    type({space});
    workbook::message_box("t2-save-err3", ' ');
}

} // namespace
