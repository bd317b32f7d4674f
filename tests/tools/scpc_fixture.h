// The picture compilers under test: compiling a script, then loading what came out with
// the program's own loaders on a fresh machine and reading the screen back; a test font
// of solid blocks, made by the font compiler, under the four names the program uses.
#pragma once
#include "common/font_source.h"
#include "common/picture_cells.h"
#include "common/picture_screen.h"
#include "common/picture_source.h"
#include "display/cell_picture.h"
#include "display/screen_picture.h"
#include "base/video.h"
#include "pc/memory.h"
#include "scratch_drive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace picture_test {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t screen_segment = 0xB800;

// A font source of solid blocks: every character from ' ' to 'Z' is 3 pixels wide and 5
// rows high, with a gap of 1 pixel after it, so a drawn text is easy to find.
inline std::string block_font_source() {
    std::string s = "font BLOCKS\nheight 5\nbaseline 4\nspace 3\ngap 1\nlinegap 1\n";
    for (int c = ' '; c <= 'Z'; ++c) {
        s += "char " + std::to_string(c) + " 3\n";
        for (int r = 0; r < 5; ++r) s += c == ' ' ? "...\n" : "###\n";
    }
    return s;
}

// A directory holding one compiled font source under the program's four font names.
class FontDir {
public:
    explicit FontDir(const std::string& source = block_font_source()) {
        const tools::FontResult font = tools::font_compile(source, "blocks.txt");
        EXPECT_TRUE(font.errors.empty()) << (font.errors.empty() ? "" : font.errors[0]);
        for (const char* name : {"big16.set", "small9.set", "tiny7.set", "bold.set"})
            tools_test::write_host(dir_.path() / name, font.set_file);
    }
    const std::filesystem::path& path() const { return dir_.path(); }

private:
    tools::TempDir dir_;
};

inline std::string joined(const std::vector<std::string>& errors) {
    std::string out;
    for (const std::string& e : errors) out += e + "\n";
    return out;
}

// Compiles a script that must compile.
inline tools::ScreenPictureResult scp_ok(const std::string& source, char kind = 0,
                                         const std::filesystem::path& fonts = {}) {
    tools::ScreenPictureOptions options;
    options.kind = kind;
    options.fonts = fonts;
    tools::ScreenPictureResult result = tools::scp_compile("test.scp.txt", source, options);
    EXPECT_TRUE(result.errors.empty()) << joined(result.errors);
    EXPECT_FALSE(result.file.empty());
    return result;
}

inline uint16_t le16(const Bytes& b, int offset) {
    return static_cast<uint16_t>(b[static_cast<std::size_t>(offset)] | (b[static_cast<std::size_t>(offset) + 1] << 8));
}

// A fresh machine whose drive C: holds `file` as PIC.SCP and PIC.TCP, in `mode`.
class LoadBench {
public:
    tools_test::ScratchDrive drive;

    LoadBench(const Bytes& file, int mode) {
        tools_test::write_host(drive.c / "PIC.SCP", file);
        tools_test::write_host(drive.c / "PIC.TCP", file);
        reset();
        // As start-up does: the adapter, blinking off and the program's text colours.
        display::video_detect();
        display::video_text_colours();
        display::video_set_mode(mode);
    }
    ~LoadBench() { reset(); }
    LoadBench(const LoadBench&) = delete;
    LoadBench& operator=(const LoadBench&) = delete;

private:
    static void reset() {
        display::scp_state_reset();
        display::tcp_state_reset();
        display::video_state_reset();
    }
};

inline int pixel_at(int x, int y) {
    const uint8_t b = pc::peek(screen_segment, static_cast<uint16_t>(display::screen_addr(y, x / 4, 1)));
    return (b >> (6 - 2 * (x & 3))) & 3;
}

// Every pixel of the graphics screen, row by row.
inline Bytes screen_pixels() {
    Bytes out;
    out.reserve(320 * 200);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) out.push_back(static_cast<uint8_t>(pixel_at(x, y)));
    return out;
}

// The graphics screen after the program loads `file` and shows it with `effect` on a
// black screen; empty when it does not load.
inline Bytes shown(const Bytes& file, int effect = 0, int times = 1) {
    LoadBench bench(file, 1);
    display::Picture* p = display::scp_load("PIC.SCP");
    if (!p) return {};
    for (int i = 0; i < times; ++i) EXPECT_EQ(display::scp_disp(p, 0, 0, 0, 0, effect), 0);
    display::scp_kill(p);
    return screen_pixels();
}

} // namespace picture_test
