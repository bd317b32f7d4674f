/*
 * Keeps the one configuration and host pointer that the rest of the machine shares, and passes
 * messages on to that host. A reset replaces the configuration but leaves the host attached.
 * Without a host, trace lines are dropped and notices go to standard error, while asking for the
 * host itself throws.
 */
#include "pc/machine.h"

#include "pc/host_link.h"
#include "pc/bda.h"
#include "pc/clock.h"
#include "pc/dos.h"
#include "pc/keyboard.h"
#include "pc/speaker.h"
#include "pc/video.h"

#include <cstdio>
#include <stdexcept>

namespace pc {

namespace {
struct Machine {
    Config config;
    host::Host* host = nullptr;
};
Machine machine;
} // namespace

void MemoryFiles::put(const std::string& name, const void* bytes, std::size_t size) {
    const auto* b = static_cast<const uint8_t*>(bytes);
    auto& file = files[name];
    if (!file) file = std::make_shared<std::vector<uint8_t>>();
    // Replaces the bytes inside the existing vector, so whoever shares it sees the new contents.
    file->assign(b, b + size);
}

const std::vector<uint8_t>* MemoryFiles::get(const std::string& name) const {
    const auto it = files.find(name);
    return it == files.end() ? nullptr : it->second.get();
}

void machine_exit(int status) { throw Exit{status}; }

void machine_reset(const Config& config) {
    // Stored first, so that a reset reading machine_config() gets the new settings.
    machine.config = config;
    bda_reset();
    clock_reset();
    keyboard_reset();
    speaker_reset();
    video_reset();
    dos::dos_reset();
}

const Config& machine_config() { return machine.config; }

void machine_attach_host(host::Host* h) { machine.host = h; }

host::Host& machine_host() {
    if (!machine.host) throw std::logic_error("the machine has no host attached");
    return *machine.host;
}

void trace(const std::string& line) {
    if (machine.host) machine.host->trace(line);
}

void notice(const std::string& line) {
    if (machine.host) machine.host->notice(line);
    else std::fprintf(stderr, "nestplan: %s\n", line.c_str());
}

} // namespace pc
