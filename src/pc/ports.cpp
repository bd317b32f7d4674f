#include "pc/ports.h"

#include "pc/speaker.h"
#include "pc/video.h"

namespace pc {

namespace {
bool speaker_port(uint16_t port) { return (port >= 0x40 && port <= 0x43) || port == 0x61; }
} // namespace

uint8_t inp(uint16_t port) {
    // The status port first: programs poll it in their tightest loops.
    if (port == 0x3DA || port == 0x3BA) {
        const int status = video_status_in(port);
        return status < 0 ? 0xFF : static_cast<uint8_t>(status);
    }
    if (speaker_port(port)) return speaker_port_in(port);
    if (video_owns_port(port)) return video_port_in(port);
    return 0xFF;
}

void outp(uint16_t port, uint8_t value) {
    if (speaker_port(port)) speaker_port_out(port, value);
    else if (video_owns_port(port)) video_port_out(port, value);
}

} // namespace pc
