// A host for running the program's own loaders inside a tool: no window, no real time.
// What the program prints is kept for the tool's messages. An error report that waits
// for a key gets a Space, so that reports which go on do go on; a run that keeps asking
// is ended.
#pragma once
#include "pc/host_link.h"
#include "pc/keyboard.h"
#include "pc/machine.h"

#include <string>

namespace tools {

class QuietHost : public host::Host {
public:
    static constexpr int max_keys = 100;
    std::string console;
    uint64_t now = 0;

    uint64_t now_us() override { return now; }
    void wait_until(uint64_t t) override {
        if (t > now) now = t;
    }
    int keys = 0;

    void wait_key() override {
        if (++keys > max_keys) pc::machine_exit(1);
        pc::keyboard_push(' ', 0x39);
    }
    void idle(uint64_t until) override { wait_until(until); }
    void speaker(bool, uint32_t) override {}
    void console_out(std::string_view bytes) override { console.append(bytes); }
};

} // namespace tools
