// Reading a file that a loader found either as an archive member (the archive handle
// standing at the member's first byte) or as a loose file it opened itself: reads never
// pass the end of the member.
#pragma once
#include "data/file_layer.h"

#include <cstdint>

namespace data {

struct MemberReader {
    int handle = -1;
    bool own = false;          // a loose file this reader opened (and closes)
    int32_t remaining = -1;    // bytes left in the archive member; -1 for a loose file

    // The archive member of that name when the archive has one, else the loose file.
    // False when neither is there.
    bool open(const char* name);

    void close() {
        if (own && handle >= 0) file_close(handle);
        handle = -1;
        own = false;
    }
    // Reads up to `count` bytes, never past the end of an archive member.
    int read(void* buffer, unsigned count) {
        if (remaining >= 0 && static_cast<int64_t>(count) > remaining) count = static_cast<unsigned>(remaining);
        if (count == 0) return 0;
        const int got = file_read(handle, buffer, count);
        if (got > 0 && remaining >= 0) remaining -= got;
        return got;
    }
};

} // namespace data
