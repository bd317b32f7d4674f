// A small host for unit tests: virtual time that moves only when the program waits, a
// queue of keystrokes typed when the program blocks, and a record of what it was told.
#pragma once
#include "pc/host_link.h"
#include "pc/keyboard.h"
#include "pc/machine.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

class FakeHost : public host::Host {
public:
    uint64_t now = 0;
    std::deque<std::pair<uint8_t, uint8_t>> keys;   // typed one at a time when the program blocks
    std::vector<std::pair<bool, uint32_t>> speaker_events;
    std::vector<std::string> traces;
    std::string console;
    std::vector<std::string> notices;
    int idles = 0;
    int retraces = 0;

    uint64_t now_us() override { return now; }
    void wait_until(uint64_t t) override { if (t > now) now = t; }
    void wait_key() override {
        if (keys.empty()) pc::machine_exit(3);
        pc::keyboard_push(keys.front().first, keys.front().second);
        keys.pop_front();
    }
    void idle(uint64_t until) override {
        ++idles;
        if (!keys.empty()) {
            wait_key();
            return;
        }
        if (until > now) now = until;
        if (idles > 10'000'000) pc::machine_exit(3);
    }
    void speaker(bool on, uint32_t hz) override { speaker_events.emplace_back(on, hz); }
    void retrace() override { ++retraces; }
    void console_out(std::string_view bytes) override { console.append(bytes); }
    void trace(std::string_view line) override { traces.emplace_back(line); }
    void notice(std::string_view line) override { notices.emplace_back(line); }
};

// A fresh machine under `config` with `host` attached.
inline void fresh_machine(FakeHost& host, const pc::Config& config = {}) {
    pc::machine_attach_host(&host);
    pc::machine_reset(config);
}

} // namespace test_support
