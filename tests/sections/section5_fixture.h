// Section 5 under test with the real data set of the build: a fresh machine whose drive C
// holds calvo.glb and the resource files, started the way the program starts. Keys are
// typed one at a time, each when the screen blocks for one, so that the text output's
// flushes lose none.
#pragma once
#include "sections_fixture.h"

#include "frame/node_tables.h"
#include "sections/section5_fund_table.h"
#include "sections/section5_state.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace section5_test {

using sections_test::Key;
constexpr Key key_up{0, 0x48}, key_down{0, 0x50}, key_enter{13, 0x1C}, key_esc{27, 0x01},
    key_space{' ', 0x39}, key_f3{0, 0x3D}, key_f7{0, 0x41}, key_f10{0, 0x44}, key_pgdn{0, 0x51},
    key_pgup{0, 0x49};

inline const std::filesystem::path built_data = std::filesystem::path(NESTPLAN_BUILD_DIR) / "data";

class Section5Test : public ::testing::Test {
protected:
    sections_test::ScreenHost host;
    test_support::TempDir dir{"np-section5"};

    void SetUp() override {
        if (!std::filesystem::exists(built_data / "calvo.glb")) GTEST_SKIP() << "the data set is not built";
        dir.mount_as_c(host);
        reset_units();
        for (const char* name : {"calvo.glb", "calvo.res", "calvo2.res"}) {
            std::ifstream in(built_data / name, std::ios::binary);
            dir.write(name, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        }
        frame::init_system(frame::archive_file_name);
        frame::load_text_assets();
        host.forget();
    }
    void TearDown() override { reset_units(); }

    static void reset_units() {
        sections::main_menu_state_reset();
        display::anim_state_reset();
        cmd_test::reset_text_units();
        frame::screen_graph_reset();
        ui::keyboard_state_reset();
        ui::edit_field_state_reset();
        sections::section5_state_reset();
        sections::fund_texts_reset();
    }

    void type(std::initializer_list<Key> keys) {
        for (const Key& k : keys) host.bursts.push_back({k});
    }
    void type_text(const std::string& s) {
        for (char c : s) host.bursts.push_back({{static_cast<uint8_t>(c), 0x1E}});
    }
    int error_sounds() const {
        int n = 0;
        for (const std::string& t : host.traces) n += t == "sound 128 1";
        return n;
    }
    // A handler run as the driver runs it: the node's keys armed.
    static int run_node(int node, int (*handler)(int), int code) {
        frame::arm_node_keys(node);
        return handler(code);
    }
    static void set_field(int i, const char* text) {
        auto& b = sections::section5_state().sender[static_cast<std::size_t>(i)];
        std::strncpy(b.data(), text, b.size() - 1);
    }
    // The characters of text row `row`, columns `column` on.
    static std::string screen_text(int row, int column, int width) {
        std::string s;
        for (int c = column; c < column + width; ++c) s += static_cast<char>(pc::peek(0xB800, static_cast<uint16_t>((row * 80 + c) * 2)));
        return s;
    }
    static uint8_t screen_attr(int row, int column) {
        return pc::peek(0xB800, static_cast<uint16_t>((row * 80 + column) * 2 + 1));
    }
};

} // namespace section5_test
