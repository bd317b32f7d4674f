/*
 * Chooses where a reader's bytes come from, the open archive first and a loose file second, and
 * sets the read limit to match.
 */
#include "data/member_reader.h"

#include "data/archive.h"

namespace data {

bool MemberReader::open(const char* name) {
    const int32_t member = glib_handle() >= 0 ? glib_find(name) : 0;
    if (member != 0) {
        handle = glib_handle();
        own = false;
        remaining = member > 0 ? member : INT32_MAX;
        return true;
    }
    handle = file_open(name, 0);
    own = handle >= 0;
    remaining = -1;
    return own;
}

} // namespace data
