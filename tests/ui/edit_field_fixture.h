// A fresh machine in text mode for the edit fields, with keys typed through the field key
// hook and views of what the fields put on the screen.
#pragma once
#include "base/sound.h"
#include "base/video.h"
#include "pc/bda.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "support/fake_host.h"
#include "ui/edit_field.h"
#include "base/keyboard.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

namespace field_test {

// Runs `f` and gives the exit status it ended with, or -1 when it returned.
template <typename F>
int exit_status_of(F&& f) {
    try {
        f();
    } catch (const pc::Exit& e) {
        return e.status;
    }
    return -1;
}

// Key codes as the fields see them.
constexpr int ctrl_d = 4, backspace = 8, tab = 9, enter = 13, esc = 27;
constexpr int f6 = 133, home = 168, end = 169, left = 170, right = 171, up = 172, down = 173;
constexpr int backtab = 219, ins = 222, del = 223;
constexpr int ctrl_home = 232, ctrl_end = 233, ctrl_left = 234, ctrl_right = 235;

// A table: the records followed by the one that ends it.
inline std::vector<ui::Field> table_of(std::initializer_list<ui::Field> fields) {
    std::vector<ui::Field> t(fields);
    t.push_back(ui::Field{});
    return t;
}

class FieldTest : public ::testing::Test {
protected:
    test_support::FakeHost host;
    static inline std::deque<int> script;

    static int scripted_key() {
        if (script.empty()) pc::machine_exit(3);   // the edit wanted more keys than the script has
        const int k = script.front();
        script.pop_front();
        return k;
    }

    void SetUp() override {
        test_support::fresh_machine(host);
        display::video_state_reset();
        display::video_detect();
        display::video_set_mode(0);
        display::sound_state_reset();
        ui::keyboard_state_reset();
        ui::edit_field_state_reset();
        script.clear();
        host.speaker_events.clear();
    }
    void TearDown() override {
        ui::edit_field_state_reset();
        script.clear();
    }

    // The keys that the next edits read, through the key hook.
    void type(std::initializer_list<int> keys) {
        script.assign(keys.begin(), keys.end());
        ui::set_fld_key_hook(&FieldTest::scripted_key);
    }
    // Each typed text character as its key code.
    static std::vector<int> chars(const std::string& s) { return {s.begin(), s.end()}; }
    void type_keys(const std::vector<int>& keys) {
        script.assign(keys.begin(), keys.end());
        ui::set_fld_key_hook(&FieldTest::scripted_key);
    }

    int error_sounds() const {
        int n = 0;
        for (const auto& [on, hz] : host.speaker_events)
            if (on && hz == 100) ++n;
        return n;
    }
    static std::string cells(int row, int column, int count) {
        std::string s;
        for (int i = 0; i < count; ++i)
            s += static_cast<char>(pc::peek(0xB800, static_cast<uint16_t>(row * 160 + (column + i) * 2)));
        return s;
    }
    static int attribute_at(int row, int column) {
        return pc::peek(0xB800, static_cast<uint16_t>(row * 160 + column * 2 + 1));
    }
    static int cursor_row() { return pc::bda_read(0x51); }
    static int cursor_column() { return pc::bda_read(0x50); }
    static int cursor_shape() { return pc::bda_read16(0x60); }
};

} // namespace field_test
