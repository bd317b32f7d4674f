// Helpers of the video adapter tests: a fresh machine per adapter, BIOS calls, and
// pixels of a rendered frame.
#pragma once
#include "pc/bda.h"
#include "pc/bios.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "pc/ports.h"
#include "pc/video.h"
#include "support/adapter_names.h"
#include "support/fake_host.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace video_test {

using pc::Adapter;

using test_support::adapter_name;

// int86 leaves its answer in r, so the caller gets the registers as they are after the call.
inline pc::Regs int10(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    pc::Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    pc::int86(0x10, r);
    return r;
}

inline void set_dac(int index, uint8_t red, uint8_t green, uint8_t blue) {
    // BX is the DAC index, CH green, CL blue and DH red, with six bits a channel: green 42 and
    // blue 42 give CX = 2A2Ah.
    int10(0x1010, static_cast<uint16_t>(index), static_cast<uint16_t>((green << 8) | blue),
          static_cast<uint16_t>(red << 8));
}

// at() throws past the end of the frame, but an x beyond the width lands in the next row.
inline uint32_t pixel(const pc::Frame& f, int x, int y) { return f.pixels.at(static_cast<size_t>(y) * f.width + x); }

inline pc::Frame render(bool cursor_phase = true) {
    pc::Frame f;
    pc::video_render(f, cursor_phase);
    return f;
}

class Machine : public ::testing::Test {
protected:
    test_support::FakeHost host;
    // Tests call this again to change adapters within one body.
    void boot(Adapter a, int start_mode = -1) {
        pc::Config c;
        c.adapter = a;
        c.start_bios_mode = start_mode;
        test_support::fresh_machine(host, c);
    }
    void SetUp() override { boot(Adapter::vga); }
};

} // namespace video_test
