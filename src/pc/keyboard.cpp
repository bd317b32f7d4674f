#include "pc/keyboard.h"

#include "pc/host_link.h"
#include "pc/bios.h"
#include "pc/clock.h"
#include "pc/machine.h"

#include <array>
#include <optional>

namespace pc {

// Idle detection. The system waits by polling function 1 in a loop (and reading the tick
// count); on a real PC that spins, here it lets the host sleep. The rules:
// - An empty function-1 poll that follows three other empty function-1 polls, with no
//   delay (clock_delay_ms) and no function 0 in between, is an idle loop: the host may
//   idle until the next BIOS tick begins, since before then nothing the program can see
//   changes except a key. (A pause that checks for a key and then checks again inside
//   the delay routine makes two polls in a row; that is no waiting loop yet.)
// - A poll that finds a key, a function 0 and a delay all end the run of empty polls.
// - A program that keeps polling empty between short delays never meets the first rule;
//   once it has polled empty for 60 s of host time since the last function 0, idle or
//   key, its polls count as idle too (a headless host then types the next key, as a
//   patient user would).
// After an idle the buffer is checked again, so a key the host typed meanwhile is seen
// by the same poll.

namespace {

constexpr std::size_t buffer_size = 15;
constexpr uint64_t patience_us = 60'000'000;
constexpr int polls_before_idle = 3;   // empty polls in a row that a waiting loop makes

struct Keystroke {
    uint8_t character = 0;
    uint8_t scan = 0;
};

struct Keyboard {
    std::array<Keystroke, buffer_size> ring{};
    std::size_t head = 0;
    std::size_t count = 0;
    bool break_pending = false;
    int empty_polls = 0;                     // empty polls in a row, no delay between
    std::optional<uint64_t> quiet_since;     // host time of the last function 0, idle or key
};
Keyboard kb;

Keystroke front() { return kb.ring[kb.head]; }

Keystroke pop() {
    const Keystroke k = kb.ring[kb.head];
    kb.head = (kb.head + 1) % buffer_size;
    --kb.count;
    return k;
}

uint16_t ax_of(Keystroke k) { return static_cast<uint16_t>((k.scan << 8) | k.character); }

void read_key(Regs& r) {
    host::Host& h = machine_host();
    while (kb.count == 0) h.wait_key();
    r.ax = ax_of(pop());
    kb.empty_polls = 0;
    kb.quiet_since = h.now_us();
}

void poll_key(Regs& r) {
    host::Host& h = machine_host();
    if (kb.count == 0) {
        const uint64_t now = h.now_us();
        if (!kb.quiet_since) kb.quiet_since = now;
        const bool idle = kb.empty_polls >= polls_before_idle || now - *kb.quiet_since >= patience_us;
        if (idle) {
            h.idle(clock_tick_time_us(clock_ticks() + 1));
            kb.quiet_since = h.now_us();
        }
    }
    if (kb.count == 0) {
        ++kb.empty_polls;
        r.zf = true;
        return;
    }
    kb.empty_polls = 0;
    kb.quiet_since = h.now_us();
    r.zf = false;
    r.ax = ax_of(front());
}

} // namespace

bool keyboard_push(uint8_t character, uint8_t scan) {
    if (character == 0 && scan == 0) kb.break_pending = true;
    if (kb.count == buffer_size) return false;
    kb.ring[(kb.head + kb.count) % buffer_size] = Keystroke{character, scan};
    ++kb.count;
    return true;
}

std::size_t keyboard_pending() { return kb.count; }
bool keyboard_break_pending() { return kb.break_pending; }
void keyboard_clear_break() { kb.break_pending = false; }

// Functions 10h-12h of the enhanced keyboard answer like 0-2: the hosts deliver keys in
// the form the system reads.
void keyboard_int16(Regs& r) {
    switch (r.ah()) {
    case 0x00:
    case 0x10: read_key(r); break;
    case 0x01:
    case 0x11: poll_key(r); break;
    case 0x02:
    case 0x12: r.al(0); break;
    default: break;
    }
}

void keyboard_delay_happened() { kb.empty_polls = 0; }

void keyboard_reset() { kb = Keyboard{}; }

} // namespace pc
