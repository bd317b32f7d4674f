/*
 * Turns one text file into a sorted index of its headers and hands out the body lines after a
 * chosen header. Indexing overwrites the line ends with NULs inside the file's own buffer, so
 * headers and lines can be read there as C strings. The calls share one state: res_find sets the
 * read position and res_getline moves it on, so a successful find or a load in between abandons
 * the node being read.
 */
#include "data/resource.h"

#include "data/names.h"
#include "base/error_screen.h"
#include "pc/machine.h"
#include "data/resfile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace data {

namespace {

// No real offset reaches this value, since a memory file holds at most 65,525 bytes.
constexpr uint16_t exhausted = 0xFFFF;
constexpr uint8_t cr = 0x0D, lf = 0x0A, ctrl_z = 0x1A;

struct ResourceState {
    MemFile* file = nullptr;
    int count = 0;
    std::array<uint16_t, text::MAXNODES> nodes{};
    uint16_t position = exhausted;
    char loaded[text::res_max_file_name + 1] = {};
    // Where each line end of the loaded text was a CR followed by LF: such a pair ends
    // one line, every other line-end byte ends a line of its own.
    std::vector<bool> pair_end;
};
ResourceState state;

const char* text_at(uint16_t offset) {
    return reinterpret_cast<const char*>(state.file->data.get()) + offset;
}

// Offset of the line after the one at `offset`, past its line end.
uint32_t next_line(uint32_t offset) {
    // For "*a" CR LF "b" from offset 0, strlen stops at 2, where the pair is marked, and the
    // result is 4; after a lone CR it is 3.
    const uint32_t end = offset + static_cast<uint32_t>(std::strlen(text_at(static_cast<uint16_t>(offset))));
    return end < state.pair_end.size() && state.pair_end[end] ? end + 2 : end + 1;
}

} // namespace

void res_index(MemFile* file) {
    state.file = file;
    state.count = 0;
    state.position = exhausted;
    uint8_t* text = file->data.get();
    const uint32_t length = file->length;
    state.pair_end.assign(length, false);

    bool line_start = true;
    // Stops before the last byte so that text[i + 1] exists; length - 1 would wrap round for an
    // empty file.
    for (uint32_t i = 0; i + 1 < length; ++i) {
        const uint8_t c = text[i];
        if (c == cr) {
            state.pair_end[i] = text[i + 1] == lf;
            text[i] = 0;
            // After the start of the text, only a CR lets a '*' count as a header; a line feed
            // leaves the flag as it was.
            line_start = true;
        } else if (c == lf || c == ctrl_z) {
            text[i] = 0;
        } else {
            if (c == '*' && line_start) {
                if (state.count >= text::MAXNODES)
                    frame::error_screen(0, "Too many nodes!  Change MAXNODES in resfile.\n"
                                           "Run res_cnt.exe to find out how many you have.\n\n");
                if (state.count >= text::MAXNODES) pc::machine_exit(1);   // never past the table
                state.nodes[state.count++] = static_cast<uint16_t>(i);
            }
            line_start = false;
        }
    }
    // The last byte ends the text, whatever it held.
    if (length > 0) text[length - 1] = 0;

    // The comparison needs the NULs already in place to stop at a header's end. A lookup key has
    // at most 49 characters, so comparing 100 keeps the order right for res_find. Equal headers
    // land in no fixed order.
    std::sort(state.nodes.begin(), state.nodes.begin() + state.count, [](uint16_t a, uint16_t b) {
        return names_compare(text_at(a), text_at(b), text::res_sort_chars) < 0;
    });
}

int res_load(const char* name) {
    res_kill();
    MemFile* file = memf_init(name);
    res_index(file);
    return 0;
}

void res_kill() {
    state.file = memf_kill(state.file);
    state.count = 0;
    state.position = exhausted;
    state.pair_end.clear();
}

void use_res_file(const char* name) {
    // The stored name is cut at 15 characters, so a longer name could match by its start; the
    // length test makes such names load anew each time.
    if (std::strncmp(name, state.loaded, text::res_max_file_name) == 0 &&
        std::strlen(name) <= static_cast<std::size_t>(text::res_max_file_name))
        return;
    res_load(name);
    std::strncpy(state.loaded, name, text::res_max_file_name);
    state.loaded[text::res_max_file_name] = '\0';
}

const char* res_loaded_name() { return state.loaded; }

int res_find(const char* node) {
    if (!state.file || !node) return 0;
    char key[text::res_max_name + 2] = "*";
    // The '*', 48 characters and the NUL fill the 50 bytes; a longer name is cut before the
    // search.
    std::strncat(key, node, text::res_max_name);

    int low = 0;
    int high = state.count - 1;
    int middle = high / 2;
    while (high >= low) {
        const int order = names_compare(key, text_at(state.nodes[middle]));
        if (order == 0) {
            const uint32_t next = next_line(state.nodes[middle]);
            state.position = next < state.file->length ? static_cast<uint16_t>(next) : exhausted;
            return 1;
        }
        if (order < 0)
            high = middle - 1;
        else
            low = middle + 1;
        middle = low + (high - low) / 2;
    }
    return 0;
}

int res_getline(char* buffer, std::size_t size) {
    if (state.position == exhausted || !state.file) return 0;
    // A node whose header is the last line has nothing after it.
    if (state.position >= state.file->length) {
        state.position = exhausted;
        return 0;
    }
    const char* line = text_at(state.position);
    if (line[0] == '*') {
        state.position = exhausted;
        return 0;
    }
    // A size of 0 writes nothing but still uses up the line; with size 4, "abcdef" gives "abc" and
    // the rest is dropped.
    if (size > 0) {
        const std::size_t n = std::min(std::strlen(line), size - 1);
        std::memcpy(buffer, line, n);
        buffer[n] = '\0';
    }
    const uint32_t next = next_line(state.position);
    if (next >= state.file->length || *text_at(static_cast<uint16_t>(next)) == '*')
        state.position = exhausted;
    else
        state.position = static_cast<uint16_t>(next);
    return 1;
}

int res_node_count() { return state.count; }

void res_reset() {
    res_kill();
    state.loaded[0] = '\0';
}

} // namespace data
