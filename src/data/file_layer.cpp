/*
 * Passes file calls on to DOS, checking the arguments before they are narrowed to 8 or 16 bits and
 * turning each failure into -1. Nothing is remembered between calls, so a handle belongs to
 * whoever opened it. file_puts is built on file_write and reports nothing.
 */
#include "data/file_layer.h"

#include "pc/dos.h"

#include <string>

namespace data {

namespace {

// A DOS handle is 16 bits; -1 and anything else outside that range is no handle at all.
bool valid_handle(int handle) { return handle >= 0 && handle <= 0xFFFF; }

} // namespace

int file_open(const char* name, int mode) {
    // A mode above 0xFF is refused because the cast below would silently cut it to another mode.
    if (!name || mode < 0 || mode > 0xFF) return -1;
    uint16_t handle = 0;
    if (pc::dos::open(name, static_cast<uint8_t>(mode), handle) != pc::dos::ok) return -1;
    return handle;
}

int file_close(int handle) {
    if (!valid_handle(handle)) return -1;
    return pc::dos::close(static_cast<uint16_t>(handle)) == pc::dos::ok ? 0 : -1;
}

// A null buffer is accepted just with a count of 0. Fewer bytes than asked for is not a failure,
// so callers that need them all compare the result with the count.
int file_read(int handle, void* buffer, unsigned count) {
    if (!valid_handle(handle) || count > 0xFFFF || (!buffer && count)) return -1;
    uint16_t done = 0;
    if (pc::dos::read(static_cast<uint16_t>(handle), buffer, static_cast<uint16_t>(count), done) !=
        pc::dos::ok)
        return -1;
    return done;
}

int file_write(int handle, const void* buffer, unsigned count) {
    if (!valid_handle(handle) || count > 0xFFFF || (!buffer && count)) return -1;
    uint16_t done = 0;
    if (pc::dos::write(static_cast<uint16_t>(handle), buffer, static_cast<uint16_t>(count), done) !=
        pc::dos::ok)
        return -1;
    return done;
}

// The result is the new position from the start of the file: offset 0 with origin 1 tells the
// current position, with origin 2 the file's size.
int32_t file_seek(int handle, int32_t offset, int origin) {
    if (!valid_handle(handle) || origin < 0 || origin > 2) return -1;
    uint32_t position = 0;
    if (pc::dos::seek(static_cast<uint16_t>(handle), offset, static_cast<uint8_t>(origin), position) !=
        pc::dos::ok)
        return -1;
    if (position > 0x7FFFFFFFu) return -1;   // not representable as a position here
    return static_cast<int32_t>(position);
}

int file_create(const char* name, unsigned attributes) {
    if (!name || attributes > 0xFF) return -1;
    uint16_t handle = 0;
    if (pc::dos::create(name, static_cast<uint8_t>(attributes), handle) != pc::dos::ok) return -1;
    return handle;
}

void file_puts(int handle, const char* text) {
    // The C library's standard streams are text streams: "\n" goes out as CR LF.
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') out += '\r';
        out += *p;
    }
    std::size_t done_total = 0;
    // file_write refuses more than 65535 bytes, so 70000 go out as 65535 and 4465. A partial write
    // resumes where it stopped.
    while (done_total < out.size()) {
        const std::size_t left = out.size() - done_total;
        const unsigned chunk = left > 0xFFFF ? 0xFFFFu : static_cast<unsigned>(left);
        const int done = file_write(handle, out.data() + done_total, chunk);
        // Stopping at 0 as well as at -1 keeps a write that makes no progress from looping for
        // ever.
        if (done <= 0) return;
        done_total += static_cast<std::size_t>(done);
    }
}

} // namespace data
