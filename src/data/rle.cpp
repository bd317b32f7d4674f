#include "data/rle.h"

#include <bit>
#include <cstring>

namespace data {

namespace {
constexpr uint8_t count_mark = 0xC0;
constexpr std::size_t max_run = 63;
} // namespace

std::size_t rle_decode(const uint8_t* src, uint8_t* dst, std::size_t count, std::size_t dst_size) {
    const uint8_t* s = src;
    const uint8_t* const end = src + count;
    std::size_t out = 0;
    // Eight source bytes at a time while there is room for a whole run: the literals up
    // to the first count byte are stored together (the bytes after them are written over
    // later), and a run as one wide store of the longest run. A ninth byte keeps a count
    // byte's value inside the source.
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t high_bits = 0x8080808080808080u;
        while (end - s > 8 && dst_size - out > max_run) {
            uint64_t w;
            std::memcpy(&w, s, sizeof w);
            std::memcpy(dst + out, s, sizeof w);
            const uint64_t marks = w & (w << 1) & high_bits;   // bytes C0h..FFh
            if (marks == 0) {
                s += 8;
                out += 8;
                continue;
            }
            const std::size_t literals = static_cast<std::size_t>(std::countr_zero(marks)) / 8;
            s += literals;   // at a count byte, its value within the eight bytes
            out += literals;
            std::memset(dst + out, s[1], max_run + 1);
            out += s[0] & 0x3F;
            s += 2;
        }
    }
    while (s < end) {
        const uint8_t b = *s++;
        if (b < count_mark) {
            if (out == dst_size) break;
            dst[out++] = b;
            continue;
        }
        if (s == end) break;   // a count without its value
        const uint8_t value = *s++;
        std::size_t n = b & 0x3F;
        if (n > dst_size - out) n = dst_size - out;
        std::memset(dst + out, value, n);
        out += n;
    }
    return out;
}

std::size_t rle_encode(const uint8_t* src, uint8_t* dst, std::size_t n) {
    std::size_t out = 0;
    std::size_t i = 0;
    while (i < n) {
        const uint8_t value = src[i];
        std::size_t j = i + 1;
        while (j < n && src[j] == value) ++j;
        std::size_t run = j - i;
        i = j;
        for (; run >= max_run; run -= max_run) {
            if (out + 2 > n) return 0;
            dst[out++] = 0xFF;
            dst[out++] = value;
        }
        if (run == 1 && value < count_mark) {
            if (out + 1 > n) return 0;
            dst[out++] = value;
        } else if (run > 0) {
            if (out + 2 > n) return 0;
            dst[out++] = static_cast<uint8_t>(count_mark | run);
            dst[out++] = value;
        }
    }
    return out;
}

} // namespace data
