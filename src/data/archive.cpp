/*
 * Looks up named members in one open file and leaves the file position at their data. glib_open
 * reads the directory into a single shared state, and glib_find searches that and seeks, after
 * which the caller reads through glib_handle. Since the handle and its position are shared, a
 * member has to be read before the next search moves them. After a failed open the directory
 * counts as empty, so searches return 0.
 */
#include "data/archive.h"

#include "data/names.h"
#include "base/lib_error.h"

#include <array>
#include <cstring>

namespace data {

namespace {

struct Entry {
    uint32_t offset = 0;                 // relative to the archive base
    char name[glib_name_size + 1] = {};  // always terminated, whatever the file held
};

// `count` stays 0 until the whole directory has passed its checks, so a search cannot see a
// half-read one. `last_found` is the index of the latest match, or -1 before the first.
struct ArchiveState {
    int handle = -1;
    int32_t base = 0;
    std::array<Entry, glib_max_entries> entries{};
    int count = 0;
    int last_found = -1;
};
ArchiveState state;

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t le32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Puts the state back to closed before raising the error, and returns -1 so that glib_open can
// return the call directly.
int fail_open(int code, const char* what) {
    if (state.handle != -1) file_close(state.handle);
    state.handle = -1;
    state.base = 0;
    state.count = 0;
    display::lib_error_set(code, what);
    return -1;
}

// Size of the DOS executable that the archive follows, from its header.
int32_t executable_size(const uint8_t* header) {
    // The header counts 512-byte pages and the bytes used in the last one, 0 meaning a full page.
    // With 3 pages and 100 bytes the size is 1536 - 412 = 1124. No pages but a non-zero remainder
    // gives a negative size, which glib_open refuses.
    const int32_t last_page_bytes = le16(header + 2);
    const int32_t pages = le16(header + 4);
    int32_t size = 512 * pages;
    if (last_page_bytes != 0) size -= 512 - last_page_bytes;
    return size;
}

} // namespace

int glib_open(const char* name) {
    state.count = 0;
    state.last_found = -1;
    state.handle = file_open(name, 0);
    if (state.handle == -1) return fail_open(4, "glib open");

    uint8_t header[27];
    if (file_read(state.handle, header, sizeof header) != static_cast<int>(sizeof header))
        return fail_open(7, "glibfile getting data header");

    uint16_t directory_length = 0;
    if (header[0] == 'M' && header[1] == 'Z') {
        const int32_t size = executable_size(header);
        uint8_t mark[8];
        if (size < 0 || file_seek(state.handle, size, 0) != size ||
            file_read(state.handle, mark, sizeof mark) != static_cast<int>(sizeof mark) ||
            std::memcmp(mark, "GLIB", 4) != 0)
            return fail_open(7, name);
        directory_length = le16(mark + 6);
        // The base is set on the directory length word, where a plain archive has it at 0, so the
        // member offsets and the length check work alike for both forms.
        state.base = size + 6;
    } else {
        directory_length = le16(header);
        state.base = 0;
        if (file_seek(state.handle, 2, 0) != 2) return fail_open(7, "index file positioning");
    }

    int read = 0;
    while (read < glib_max_entries) {
        uint8_t offset[4];
        uint8_t entry_name[glib_name_size];
        // A directory cut short ends here; the length check below judges what was read.
        if (file_read(state.handle, offset, sizeof offset) != static_cast<int>(sizeof offset)) break;
        if (file_read(state.handle, entry_name, sizeof entry_name) != static_cast<int>(sizeof entry_name))
            break;
        const uint32_t value = le32(offset);
        // A zero offset ends the directory. Its name field has been read by then, so the closing
        // entry counts in the length: three members and the end make 4 * 17 = 68 bytes, and the
        // position must be base + 70.
        if (value == 0) break;
        Entry& entry = state.entries[read];
        entry.offset = value;
        std::memcpy(entry.name, entry_name, sizeof entry_name);
        entry.name[glib_name_size] = '\0';
        ++read;
    }

    const int32_t position = file_seek(state.handle, 0, 1);
    if (position < 0 || position - state.base != static_cast<int32_t>(directory_length) + 2)
        return fail_open(7, "index file positioning");

    state.count = read;
    return 0;
}

int32_t glib_find(const char* name) {
    if (!name || state.count == 0) return 0;
    int match = -1;
    // The search wraps round: with five entries and `last_found` at 2 it tries 3, 4, 0, 1, 2. The
    // last match comes last, so a name that occurs once is still found again.
    for (int i = state.last_found + 1; i < state.count && match < 0; ++i)
        if (names_equal(state.entries[i].name, name)) match = i;
    for (int i = 0; i <= state.last_found && i < state.count && match < 0; ++i)
        if (names_equal(state.entries[i].name, name)) match = i;
    // A miss raises no error and keeps the search position. A member of length 0 gives the same
    // result as a miss.
    if (match < 0) return 0;

    state.last_found = match;
    // Base plus a 32-bit offset can exceed 32 bits, so the sum is made in 64 and checked before
    // narrowing.
    const int64_t target = static_cast<int64_t>(state.base) + state.entries[match].offset;
    if (target > 0x7FFFFFFF ||
        file_seek(state.handle, static_cast<int32_t>(target), 0) != static_cast<int32_t>(target)) {
        display::lib_error_set(7, "glibfile positioning");
        return 0;
    }
    uint8_t length[4];
    if (file_read(state.handle, length, sizeof length) != static_cast<int>(sizeof length)) {
        display::lib_error_set(7, "glibfile getting length");
        return 0;
    }
    const uint32_t value = le32(length);
    // A length that no file here can hold is a damaged record, not a member to read.
    if (value > 0x7FFFFFFFu) {
        display::lib_error_set(7, "glibfile getting length");
        return 0;
    }
    return static_cast<int32_t>(value);
}

int glib_handle() { return state.handle; }
int glib_count() { return state.count; }

void glib_reset() {
    state.handle = -1;
    state.base = 0;
    state.count = 0;
    state.last_found = -1;
}

} // namespace data
