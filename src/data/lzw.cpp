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

// A code's string is a run of bytes already written to the destination, so the table
// keeps where it was first written and its length instead of a chain of prefixes.
template <typename Word>
struct Entry {
    Word at;
    Word length;
};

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
    uint8_t bytes[lzw_max_bits + 8] = {};
    int codes = 0;
    int width = first_width;

    // Loads the group at `in`; returns its length in bytes.
    std::size_t load(const uint8_t* src, std::size_t in, std::size_t count) {
        const std::size_t left = count - in;
        std::size_t n = static_cast<std::size_t>(width);
        if (left >= sizeof bytes) {
            std::memcpy(bytes, src + in, sizeof bytes);   // the bytes past the group are masked off
        } else {
            if (left < n) n = left;
            std::memset(bytes, 0, sizeof bytes);
            std::memcpy(bytes, src + in, n);
        }
        codes = static_cast<int>(n) * 8 / width;
        return n;
    }
    int code(int k) const {
        const int bit = k * width;
        uint32_t v;
        std::memcpy(&v, bytes + (bit >> 3), sizeof v);
        return static_cast<int>((v >> (bit & 7)) & ((1u << width) - 1));
    }
};

template <typename Word>
std::size_t expand(const uint8_t* src, std::size_t count, uint8_t* dst, std::size_t dst_size, int max_width,
                   bool block_mode) {
    std::unique_ptr<Entry<Word>[]> table(new (std::nothrow) Entry<Word>[table_size]);
    if (!table) return 0;
    const int table_limit = 1 << max_width;
    // Reaching the largest width, the table may fill completely (2^m codes). With m = 9
    // the codes still widen to 10 bits once the table is full, as compress 4.0 writes them.
    auto largest_for = [max_width](int w) { return w == max_width ? (1 << w) : (1 << w) - 1; };

    Group g;
    int largest = (1 << first_width) - 1;
    int free_code = block_mode ? clear_code + 1 : clear_code;
    std::size_t in = 3;               // past the header
    std::size_t out = 0;
    std::size_t last_at = 0;          // where the previous code's string was written
    std::size_t last_length = 0;      // and its length; 0 before the first code
    bool cleared = false;             // the code after a clear is never a clear itself

    for (;;) {
        if (free_code > largest) {
            ++g.width;
            largest = largest_for(g.width);
        }
        if (cleared) {
            g.width = first_width;
            largest = (1 << first_width) - 1;
        }
        in += g.load(src, in, count);
        if (g.codes == 0) return out;
        bool new_group = false;
        for (int k = 0; k < g.codes && !new_group; ++k) {
            const int code = g.code(k);
            if (last_length == 0) {   // the first code is a byte
                if (code >= 256 || dst_size == 0) return 0;
                dst[out++] = static_cast<uint8_t>(code);
                last_at = 0;
                last_length = 1;
                continue;
            }
            if (code == clear_code && block_mode && !cleared) {
                cleared = true;
                free_code = clear_code;
                new_group = true;
                continue;
            }
            cleared = false;
            // A code past the next free one was never made: the data is damaged.
            if (code > free_code) return out;
            const std::size_t at = out;
            const std::size_t room = dst_size - out;
            if (code < 256) {
                if (room == 0) return out;
                dst[out++] = static_cast<uint8_t>(code);
            } else if (code < free_code) {
                const std::size_t n = table[code].length;
                const uint8_t* from = dst + table[code].at;
                if (n + chunk <= room) {
                    if (n < 4 * chunk) copy_chunks(dst + out, from, n);
                    else std::memcpy(dst + out, from, n);   // the string ends where out begins
                } else {
                    std::memcpy(dst + out, from, n < room ? n : room);
                    if (n >= room) return dst_size;   // more than the destination holds
                }
                out += n;
            } else {   // the code being made: the previous string and its own first byte
                const std::size_t n = last_length;
                const uint8_t* from = dst + last_at;
                if (n + 1 + chunk <= room) {
                    if (n < 4 * chunk) copy_chunks(dst + out, from, n);
                    else std::memcpy(dst + out, from, n);
                } else {
                    std::memcpy(dst + out, from, n < room ? n : room);
                    if (n >= room) return dst_size;
                }
                dst[out + n] = *from;
                out += n + 1;
            }
            if (free_code < table_limit) {
                table[free_code] = Entry<Word>{static_cast<Word>(last_at), static_cast<Word>(last_length + 1)};
                ++free_code;
                new_group = free_code > largest;
            }
            last_at = at;
            last_length = out - at;
        }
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
    if (dst_size <= std::numeric_limits<uint32_t>::max())
        return expand<uint32_t>(src, count, dst, dst_size, max_width, block_mode);
    return expand<std::size_t>(src, count, dst, dst_size, max_width, block_mode);
}

} // namespace data
