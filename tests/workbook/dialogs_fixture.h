// The workbook dialogs on a text screen with drive C a temporary directory. The
// resource file has every node the dialogs show, each writing its own name, so a test
// sees which message or title stood on the screen at each key the program waited for.
#pragma once
#include "../ui/boxes_fixture.h"

#include "data/archive.h"
#include "data/resource.h"
#include "text/cmdproc.h"
#include "text/graphics_text.h"
#include "text/text_mode.h"
#include "ui/edit_field.h"
#include "workbook/path_dialog.h"
#include "workbook/record.h"
#include "workbook/workbook_file.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace dialogs_test {

using namespace box_test;
using test_support::Bytes;

constexpr Keystroke space{' ', 0x39}, backspace{8, 0x0E};

inline const char* const dialog_nodes[] = {
    "t2-select-dir", "t2-save-name", "t2-dir-ui", "t2-2-1n2-intro", "t2-2.1-ui", "save_prompt",
    "save_menu_0", "save_menu_1", "save_menu_2", "t2-save-ui", "esc_prompt", "esc_prompt_12", "esc_menu_0",
    "esc_menu_1", "esc_menu_2", "t2-esc-ui", "t2-save-old", "t2-save-err1", "t2-save-err2",
    "t2-save-err3", "t2-save-err4", "t2-save-err5", "t2-save-hdr", "t2-bad-workbook", "t2-no-workbooks",
    "t2-path-err", "t2-bad-path", "t2-bad-name", "t2-need-file", "t2-bad-file-name",
};

// The message box: its double frame from column 19, row 6, in white on black; the
// message's first line is row 7 from column 21.
inline bool message_shown(const Screen& s) { return char_at(s, 6, 19) == 201 && attr_at(s, 6, 19) == 15; }
inline std::string trimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Types the next key only when the program blocks for one: keys typed ahead would be
// swallowed by the dialogs' keyboard flush, as a user's would be.
class DialogHost : public KeyHost {
public:
    void idle(uint64_t until) override {
        if (++idles > 10'000'000) pc::machine_exit(3);
        if (until > now) now = until;
    }
};

class DialogTest : public ::testing::Test {
protected:
    DialogHost host;
    test_support::TempDir drive{"np-dialogs"};
    std::filesystem::path dir = drive.path;
    pc::Config config;   // the machine of SetUp; drive C is the test's own

    void SetUp() override {
        drive.mount_as_c(host, config);
        display::video_state_reset();
        display::lib_error_reset();
        display::tcp_state_reset();
        ui::keyboard_state_reset();
        ui::menu_state_reset();
        display::video_detect();
        display::video_set_mode(0);
        for (int i = 0; i < 4000; i += 2) {
            pc::poke(0xB800, static_cast<uint16_t>(i), background_char);
            pc::poke(0xB800, static_cast<uint16_t>(i + 1), background_attr);
        }
        data::glib_reset();
        data::res_reset();
        text::txt_state_reset();
        text::gfx_state_clear();
        text::cmdproc_state_reset();
        ui::edit_field_state_reset();
        workbook::workbook_file_reset();
        workbook::record_state_reset();
        workbook::path_dialog_reset();
        std::filesystem::create_directories(dir / "DATA");
        load_name_nodes();
    }
    void TearDown() override {
        workbook::workbook_close();
        data::res_reset();
        data::glib_reset();
        ui::menu_state_reset();
        display::tcp_state_reset();
        display::lib_error_reset();
    }
    void type(std::initializer_list<Keystroke> keys) {
        for (const Keystroke& k : keys) host.keys.push_back(k);
    }
    template <class F> static int exit_status(F&& f) { return test_support::exit_status(f); }

    void load_name_nodes() const {
        std::ofstream out(dir / "NAMES.RES", std::ios::binary);
        out << "*setup_txt_ui\r\n.COLOR 143\r\n.SL 0\r\n.ALIGN 2\r\n.LM 0\r\n.RM 79\r\n.XPOS 0\r\n.YPOS 24\r\n";
        for (const char* n : dialog_nodes) out << '*' << n << "\r\n" << n << "\r\n";
        out.close();
        data::res_load("NAMES.RES");
    }
    // The built background of the workbook screens, as a loose file of drive C.
    void put_background() const {
        std::filesystem::copy_file(std::filesystem::path(NESTPLAN_BUILD_DIR) / "data" / "sec2base.tcp",
                                   dir / "SEC2BASE.TCP", std::filesystem::copy_options::overwrite_existing);
    }

    void type_text(const std::string& s) {
        for (char c : s) host.keys.push_back({static_cast<uint8_t>(c), 0x1E});
    }
    // Empties the entry line (the cursor starts at its end), then types `s` and Enter.
    void enter_entry(const std::string& s) {
        for (int i = 0; i < 120; ++i) host.keys.push_back(backspace);
        type_text(s);
        host.keys.push_back(enter);
    }

    // The messages on the screen at the keys waited for, once per showing (a message
    // waits for one key: Space, unless the test types others).
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        std::string last;
        for (const Screen& s : host.at_key) {
            const std::string now = message_shown(s) ? trimmed(text_at(s, 7, 21, 36)) : "";
            if (!now.empty() && now != last) out.push_back(now);
            last = now;
        }
        return out;
    }

    std::string host_string(const std::string& name) const {
        const Bytes b = drive.read(name);
        return std::string(b.begin(), b.end());
    }
    static std::string record_string() {
        const auto* p = reinterpret_cast<const char*>(&workbook::record());
        return std::string(p, workbook::record_size);
    }
    static std::string workbook_file(unsigned char fill, std::size_t tail = 0) {
        return "CBOOK3" + std::string(workbook::record_size, static_cast<char>(fill)) + std::string(tail, 'T');
    }
};

} // namespace dialogs_test
