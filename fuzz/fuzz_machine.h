// What every fuzz target stands on: a machine whose drive C holds its files in memory, a
// host that answers every wait for a key with Space (and ends a run that keeps asking),
// and the program's states put back to their start before each input.
#pragma once
#include "pc/host_link.h"
#include "pc/keyboard.h"
#include "pc/machine.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace fuzz {

class FuzzHost : public host::Host {
public:
    uint64_t now = 0;
    int keys = 0;
    uint64_t now_us() override { return now; }
    void wait_until(uint64_t t) override {
        if (t > now) now = t;
    }
    void wait_key() override {
        if (++keys > 50) pc::machine_exit(3);
        pc::keyboard_push(' ', 0x39);
    }
    void idle(uint64_t until) override {
        if (++idles > 100000) pc::machine_exit(3);
        wait_until(until);
    }
    void speaker(bool, uint32_t) override {}
    void console_out(std::string_view) override {}
    int idles = 0;
};

// A fresh machine and fresh program states, with `bytes` as the file NAME of drive C.
void fresh_run(const char* name, const uint8_t* bytes, std::size_t size);

// Runs `body`, taking the program's own ends (fatal messages, refused files) as a
// normal outcome.
void run_guarded(const std::function<void()>& body);

} // namespace fuzz
