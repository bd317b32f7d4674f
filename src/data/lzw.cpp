#include "data/lzw.h"

#include "data/file_layer.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

namespace data {

namespace {

constexpr int first_width = 9;
constexpr int clear_code = 256;
constexpr int table_size = 1 << lzw_max_bits;
constexpr std::size_t chunk = 16;

// The strings of the byte codes, for copying them as the other codes are copied.
struct Alphabet {
    uint8_t bytes[256 + chunk] = {};
    constexpr Alphabet() {
        for (int c = 0; c < 256; ++c) bytes[c] = static_cast<uint8_t>(c);
    }
};
constexpr Alphabet alphabet;

// Copies in whole chunks, loading each before storing it, so the copy may run up to
// chunk - 1 bytes past `n` (the caller leaves that room) and the source may end where
// the copy begins.
inline void copy_chunks(uint8_t* to, const uint8_t* from, std::size_t n) {
    for (;;) {
        uint8_t t[chunk];
        std::memcpy(t, from, chunk);
        std::memcpy(to, t, chunk);
        if (n <= chunk) return;
        n -= chunk;
        to += chunk;
        from += chunk;
    }
}

// Codes come in groups of w bytes (eight codes); a change of width or a clear starts a
// new group, skipping what is left of the old one. A group cut short by the end of the
// data holds the codes whose bits are all there.
struct Group {
    int codes = 0;
    int width = first_width;
    int code[8] = {};

    // Takes the group at `in`; returns its length in bytes.
    std::size_t load(const uint8_t* src, std::size_t in, std::size_t count) {
        uint8_t bytes[lzw_max_bits + 8] = {};
        const std::size_t left = count - in;
        std::size_t n = static_cast<std::size_t>(width);
        if (left >= sizeof bytes) {
            std::memcpy(bytes, src + in, sizeof bytes);   // the bytes past the group are masked off
        } else {
            if (left < n) n = left;
            std::memcpy(bytes, src + in, n);
        }
        codes = static_cast<int>(n) * 8 / width;
        const uint32_t mask = (1u << width) - 1;
        for (int k = 0; k < 8; ++k) {
            const int bit = k * width;
            uint32_t v;
            std::memcpy(&v, bytes + (bit >> 3), sizeof v);
            code[k] = static_cast<int>((v >> (bit & 7)) & mask);
        }
        return n;
    }
};

// A code's string is a run of bytes already written to the destination (or, for a byte
// code, of the alphabet), so the table keeps where it is and its length instead of a
// chain of prefixes.
struct Table {
    const uint8_t* at[table_size];
    uint32_t length[table_size];
};

std::size_t expand(const uint8_t* src, std::size_t count, uint8_t* dst, std::size_t dst_size, int max_width,
                   bool block_mode) {
    std::unique_ptr<Table> table(new (std::nothrow) Table);
    if (!table) return 0;
    const uint8_t** const at = table->at;
    uint32_t* const length = table->length;
    for (int c = 0; c < 256; ++c) {
        at[c] = alphabet.bytes + c;
        length[c] = 1;
    }
    const int table_limit = 1 << max_width;
    // Reaching the largest width, the table may fill completely (2^m codes). With m = 9
    // the codes still widen to 10 bits once the table is full, as compress 4.0 writes them.
    auto largest_for = [max_width](int w) { return w == max_width ? (1 << w) : (1 << w) - 1; };

    Group g;
    int largest = (1 << first_width) - 1;
    int free_code = block_mode ? clear_code + 1 : clear_code;
    // Codes the quick path leaves to the careful one: in block mode the clear, unless it
    // is the code after a clear (then -1).
    int clear_value = block_mode ? clear_code : -1;
    std::size_t in = 3;               // past the header
    std::size_t out = 0;
    bool cleared = false;

    // The first code is a byte, and makes no string.
    in += g.load(src, in, count);
    if (g.codes == 0) return 0;
    if (g.code[0] >= 256 || dst_size == 0) return 0;
    dst[out++] = static_cast<uint8_t>(g.code[0]);
    const uint8_t* last = dst;        // the previous code's string, as written
    std::size_t last_length = 1;
    int first_k = 1;                  // the first code of the group to take

    for (;;) {
        if (free_code > largest) {
            ++g.width;
            largest = largest_for(g.width);
        }
        if (cleared) {
            g.width = first_width;
            largest = (1 << first_width) - 1;
            cleared = false;
        }
        if (first_k == 0) {
            in += g.load(src, in, count);
            if (g.codes == 0) return out;
        }
        bool new_group = false;
        for (int k = first_k; k < g.codes && !new_group; ++k) {
            const int code = g.code[k];
            const std::size_t room = dst_size - out;
            uint8_t* const to = dst + out;
            if (code < free_code && code != clear_value && length[code] + chunk <= room) {
                // The quick path: a string of the table with room to spare behind it.
                const std::size_t n = length[code];
                if (n < 4 * chunk) copy_chunks(to, at[code], n);
                else std::memcpy(to, at[code], n);   // the string ends before `to`
                out += n;
            } else if (code == clear_value) {
                cleared = true;
                free_code = clear_code;
                clear_value = -1;
                new_group = true;
                continue;
            } else if (code > free_code) {
                return out;   // a code never made: the data is damaged
            } else if (code < free_code) {   // near the end of the destination
                const std::size_t n = length[code];
                std::memcpy(to, at[code], n < room ? n : room);
                if (n >= room) return dst_size;
                out += n;
            } else {   // the code being made: the previous string and its own first byte
                const std::size_t n = last_length;
                if (n + 1 + chunk <= room) {
                    if (n < 4 * chunk) copy_chunks(to, last, n);
                    else std::memcpy(to, last, n);   // the previous string ends at `to`
                } else {
                    std::memcpy(to, last, n < room ? n : room);
                    if (n >= room) return dst_size;
                }
                to[n] = *last;
                out += n + 1;
            }
            if (free_code < table_limit) {
                if (last_length >= std::numeric_limits<uint32_t>::max()) return out;
                at[free_code] = last;
                length[free_code] = static_cast<uint32_t>(last_length + 1);
                ++free_code;
                new_group = free_code > largest;
            }
            if (block_mode) clear_value = clear_code;
            last = to;
            last_length = static_cast<std::size_t>(dst + out - to);
        }
        first_k = 0;
    }
}

} // namespace

std::size_t lzw_decode(const uint8_t* src, uint8_t* dst, std::size_t count, std::size_t dst_size) {
    if (count < 3 || src[0] != 0x1F || src[1] != 0x9D) {
        file_puts(2, "Input not in compressed format\n");
        return 0;
    }
    const int max_width = src[2] & 0x1F;
    const bool block_mode = (src[2] & 0x80) != 0;
    if (max_width > lzw_max_bits) {
        char message[80];
        std::snprintf(message, sizeof message, "data compressed with %d bits, can only handle %d bits\n",
                      max_width, lzw_max_bits);
        file_puts(2, message);
        return 0;
    }
    return expand(src, count, dst, dst_size, max_width, block_mode);
}

} // namespace data
