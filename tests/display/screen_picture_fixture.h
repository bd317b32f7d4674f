// A fresh machine for the screen-picture and drawing tests: a temporary directory as
// drive C, a host that reports each pause of a display effect, and helpers to build
// picture files and to read the graphics screen.
#pragma once
#include "data/archive.h"
#include "base/lib_error.h"
#include "display/screen_picture.h"
#include "base/video.h"
#include "pc/memory.h"
#include "support/temp_drive.h"
#include "base/keyboard.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace scp_test {

using test_support::Bytes;
using test_support::put_le16;

// Calls `on_pause` at each wait of a display effect. Those pauses are set up to last at
// least 100 ms; the beam waits of the retrace routines are shorter than one frame.
struct StepHost : test_support::FakeHost {
    std::function<void()> on_pause;
    std::vector<uint64_t> pauses_us;
    void wait_until(uint64_t t) override {
        if (t >= now + 100'000) {
            pauses_us.push_back(t - now);
            if (on_pause) on_pause();
        }
        FakeHost::wait_until(t);
    }
};

struct FileHeader {
    unsigned x = 0, y = 0, width = 0, height = 0;
    int row_bytes = -1;    // -1: (width + 3) / 4
    uint8_t kind = 'A';
    int length = -1;       // -1: the size of the data
    bool good_signature = true;
};

// A picture file: the 19-byte header and `data`.
inline Bytes scp_file(const FileHeader& h, const Bytes& data) {
    Bytes out = {0x07, 'B', 'K', 'L', 0x1A};
    if (!h.good_signature) out[1] = 'b';
    put_le16(out, h.x);
    put_le16(out, h.y);
    put_le16(out, h.width);
    put_le16(out, h.height);
    put_le16(out, h.row_bytes < 0 ? (h.width + 3) / 4 : static_cast<unsigned>(h.row_bytes));
    out.push_back(h.kind);
    out.push_back(1);
    put_le16(out, h.length < 0 ? static_cast<unsigned>(data.size()) : static_cast<unsigned>(h.length));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Literal-only LZW (9-bit codes, block mode), enough for streams under 256 bytes.
inline Bytes lzw_literals(const Bytes& in) {
    Bytes out = {0x1F, 0x9D, 0x8C};
    uint32_t acc = 0;
    int bits = 0;
    for (uint8_t b : in) {
        acc |= uint32_t{b} << bits;
        bits += 9;
        while (bits >= 8) {
            out.push_back(static_cast<uint8_t>(acc));
            acc >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0) out.push_back(static_cast<uint8_t>(acc));
    return out;
}

constexpr uint16_t screen_segment = 0xB800;

inline uint8_t screen_byte(int row, int column) {
    return pc::peek(screen_segment, static_cast<uint16_t>(display::screen_addr(row, column, 1)));
}
inline void set_screen_byte(int row, int column, uint8_t v) {
    pc::poke(screen_segment, static_cast<uint16_t>(display::screen_addr(row, column, 1)), v);
}
inline void fill_screen(uint8_t v) {
    for (int row = 0; row < 200; ++row)
        for (int c = 0; c < 80; ++c) set_screen_byte(row, c, v);
}
inline int pixel_at(int x, int y) { return (screen_byte(y, x / 4) >> (6 - 2 * (x & 3))) & 3; }

// The whole graphics screen, row by row.
inline Bytes screen_bytes() {
    Bytes out;
    for (int row = 0; row < 200; ++row)
        for (int c = 0; c < 80; ++c) out.push_back(screen_byte(row, c));
    return out;
}

class PictureBench {
public:
    StepHost host;
    test_support::TempDir dir{"np-scp"};

    PictureBench() {
        dir.mount_as_c(host);
        reset_units();
        display::video_set_mode(1);   // pictures are drawn in graphics mode
    }
    ~PictureBench() { reset_units(); }
    PictureBench(const PictureBench&) = delete;
    PictureBench& operator=(const PictureBench&) = delete;

    void write(const std::string& name, const Bytes& content) const { dir.write(name, content); }
    // Keys for the error screens that a test expects.
    void type_keys(int count) {
        for (int i = 0; i < count; ++i) host.keys.emplace_back(' ', 0x39);
    }
    template <class F> static int exit_status(F&& f) { return test_support::exit_status(f); }

private:
    static void reset_units() {
        display::scp_state_reset();
        display::video_state_reset();
        display::lib_error_reset();
        data::glib_reset();
        ui::keyboard_state_reset();
    }
};

// A record at (x, y) whose byte (r, c) is r * row_bytes + c + 1, so every byte differs
// from the 0 of a cleared screen.
inline display::Picture* numbered_picture(int x, int y, int row_bytes, int height) {
    display::Picture* p = display::scp_make(x, y, row_bytes * 4, height);
    for (int i = 0; i < row_bytes * height; ++i) p->data[i] = static_cast<uint8_t>(i + 1);
    return p;
}

} // namespace scp_test
