#include "data/rle.h"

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
    // While a count byte's value is surely there and the destination has room for the
    // longest run, a run goes out as one wide store of the longest run (the bytes past
    // it are written over later).
    if (count >= 2 && dst_size > max_run) {
        const uint8_t* const last = end - 1;
        const std::size_t room_end = dst_size - max_run;
        while (s < last && out < room_end) {
            const uint8_t b = *s++;
            if (b < count_mark) {
                dst[out++] = b;
                continue;
            }
            std::memset(dst + out, *s++, max_run + 1);
            out += b & 0x3F;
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
