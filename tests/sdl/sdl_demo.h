// A small stand-in for the program, used by the window test and the window benchmarks:
// it draws a text screen straight into B800h, polls the keyboard the way the system
// does (16h function 1 in a loop with tick checks, or function 0), and shows each
// keystroke's BIOS bytes on the screen.
#pragma once
#include "pc/bios.h"
#include "pc/clock.h"
#include "pc/memory.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace sdl_demo {

struct Keystroke {
    uint8_t character = 0;
    uint8_t scan = 0;
};

constexpr int cursor_row = 22;
inline int cursor_column(std::size_t typed) { return 8 + static_cast<int>(typed % 64); }

inline void put(int row, int col, const std::string& text, uint8_t attr) {
    for (std::size_t i = 0; i < text.size() && col + static_cast<int>(i) < 80; ++i) {
        const auto off = static_cast<uint16_t>(row * 160 + (col + static_cast<int>(i)) * 2);
        pc::poke(0xB800, off, static_cast<uint8_t>(text[i]));
        pc::poke(0xB800, static_cast<uint16_t>(off + 1), attr);
    }
}

inline void fill_row(int row, uint8_t ch, uint8_t attr) { put(row, 0, std::string(80, static_cast<char>(ch)), attr); }

// Text mode 3 with bright backgrounds instead of blinking, cursor as an underline.
inline void start_screen() {
    pc::Regs r;
    r.ax = 0x0003;
    pc::int86(0x10, r);
    r = {};
    r.ax = 0x1003;
    r.bx = 0;
    pc::int86(0x10, r);
    r = {};
    r.ax = 0x0100;
    r.cx = 0x0607;
    pc::int86(0x10, r);
}

// The whole screen for the keystrokes typed so far.
inline void draw(const std::vector<Keystroke>& keys) {
    fill_row(0, ' ', 0x1F);
    put(0, 20, "Calvora Nestplan for PCs - window check", 0x1F);
    for (int bg = 0; bg < 16; ++bg) {
        for (int fg = 0; fg < 16; ++fg) {
            const auto attr = static_cast<uint8_t>(bg << 4 | fg);
            put(2 + bg, 8 + fg * 4, " Ab ", attr);
        }
    }
    put(2, 0, "\xDA\xC4\xC4\xBF", 0x0E);
    put(3, 0, "\xB3\xDB\xB1\xB3", 0x0E);
    put(4, 0, "\xC0\xC4\xC4\xD9", 0x0E);
    fill_row(19, 0xCD, 0x03);
    char line[80];
    const Keystroke last = keys.empty() ? Keystroke{} : keys.back();
    std::snprintf(line, sizeof line, "Keys: %4zu   last: character %02X  scan %02X", keys.size(), last.character,
                  last.scan);
    fill_row(21, ' ', 0x07);
    put(21, 0, line, 0x0A);
    std::string typed;
    for (const Keystroke& k : keys)
        typed += (k.character >= 32 && k.character < 127) ? static_cast<char>(k.character) : '.';
    if (typed.size() > 64) typed = typed.substr(typed.size() - typed.size() % 64);
    fill_row(cursor_row, ' ', 0x07);
    put(cursor_row, 0, "Typed: ", 0x07);
    put(cursor_row, 8, typed, 0x4E);
    put(24, 0, "Each key shows its BIOS bytes.  Esc ends.", 0x70);
    pc::Regs r;
    r.ax = 0x0200;
    r.dx = static_cast<uint16_t>(cursor_row << 8 | cursor_column(keys.size()));
    pc::int86(0x10, r);
}

struct RunOptions {
    double seconds = 0;           // 0: until Esc
    bool blocking = false;        // read with function 0 instead of polling function 1
    bool cursor = true;           // false: the cursor hidden
    std::function<void(const Keystroke&)> on_key;   // after the key's screen is drawn
    std::function<void()> on_poll;                  // after every empty poll
};

// Returns the keystrokes read; ends at Esc or when the time is up.
inline std::vector<Keystroke> run(const RunOptions& o) {
    std::vector<Keystroke> keys;
    start_screen();
    draw(keys);
    if (!o.cursor) {
        pc::Regs r;
        r.ax = 0x0100;
        r.cx = 0x2000;
        pc::int86(0x10, r);
    }
    const uint32_t end_tick = pc::clock_ticks() + static_cast<uint32_t>(o.seconds * 18.2065);
    for (;;) {
        pc::Regs r;
        if (!o.blocking) {
            r.ax = 0x0100;
            pc::int86(0x16, r);
            if (r.zf) {
                if (o.on_poll) o.on_poll();
                if (o.seconds > 0 && pc::clock_ticks() >= end_tick) break;
                continue;
            }
        }
        r = {};
        r.ax = 0x0000;
        pc::int86(0x16, r);
        const Keystroke k{r.al(), r.ah()};
        keys.push_back(k);
        draw(keys);
        if (o.on_key) o.on_key(k);
        if (k.character == 0x1B) break;
        if (o.seconds > 0 && pc::clock_ticks() >= end_tick) break;
    }
    return keys;
}

} // namespace sdl_demo
