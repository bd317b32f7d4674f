// Compiled fonts under the program's own loader and glyph drawing: a fresh machine whose
// drive C: is a scratch folder, in graphics mode, with the glyph-draw hook installed.
#pragma once
#include "common/font_source.h"
#include "data/archive.h"
#include "base/lib_error.h"
#include "base/video.h"
#include "pc/memory.h"
#include "pc/video.h"
#include "scratch_drive.h"
#include "text/font.h"
#include "text/graphics_text.h"

#include <gtest/gtest.h>

#include <string>

namespace fontc_test {

class FontScreen : public ::testing::Test {
protected:
    tools_test::ScratchDrive drive;

    void SetUp() override {
        reset();
        display::video_set_mode(1);
        text::set_glyph_hook(text::glyph_draw);
    }
    void TearDown() override { reset(); }

    // Writes the compiled font as a loose file and registers it: the handle.
    int register_font(const std::string& name, const tools::FontResult& r) {
        tools_test::write_host(drive.c / name, r.set_file);
        return text::REGISTER_FNT(name.c_str());
    }

    static void clear_screen() {
        for (uint16_t at = 0; at < 0x4000; ++at) pc::video_mem_write(0xB800, at, 0);
    }
    static int pixel_at(int x, int y) {
        const uint8_t byte = pc::peek(0xB800, static_cast<uint16_t>((y & 1) * 0x2000 + (y / 2) * 80 + x / 4));
        return (byte >> (6 - 2 * (x & 3))) & 3;
    }

    // Draws `g` through the hook at (x, y) in colour 3 and compares every pixel of a box
    // one pixel larger than the cell with its source rows. Empty when they agree.
    static std::string drawn_differs(const tools::FontGlyph& g, int x, int y) {
        const text::FNT* f = text::current_font();
        clear_screen();
        text::fnt_glyph(x, y, 3, g.code);
        std::string diff;
        for (int r = -1; r <= f->height; ++r)
            for (int k = -1; k <= f->cell_width; ++k) {
                const bool ink = r >= 0 && r < static_cast<int>(g.rows.size()) && k >= 0 &&
                                 k < static_cast<int>(g.rows[r].size()) && g.rows[r][k] == '#';
                if (pixel_at(x + k, y + r) != (ink ? 3 : 0)) {
                    diff += "char " + std::to_string(g.code) + " row " + std::to_string(r) + " column " +
                            std::to_string(k) + "; ";
                }
            }
        return diff;
    }

private:
    static void reset() {
        text::font_state_reset();
        text::gfx_state_clear();
        display::video_state_reset();
        data::glib_reset();
        display::lib_error_reset();
    }
};

inline std::string joined(const tools::FontResult& r) {
    std::string out;
    for (const auto& e : r.errors) out += e + "\n";
    return out;
}

} // namespace fontc_test
