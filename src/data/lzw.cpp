#include "data/lzw.h"

#include "data/file_layer.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace data {

namespace {

constexpr int first_width = 9;
constexpr int clear_code = 256;
constexpr int table_size = 1 << lzw_max_bits;
// The longest string a valid table holds is one byte per code; a longer walk is a cycle
// that only damaged data can build.
constexpr int stack_size = table_size + 1;

struct LzwDecoder {
    const uint8_t* src = nullptr;
    std::size_t count = 0;
    std::size_t in = 3;               // past the header
    int max_width = 0;                // m
    int width = first_width;          // w
    int largest = 0;                  // largest code for the width
    int free_code = 0;
    bool clear = false;
    uint8_t group[lzw_max_bits + 2] = {};   // two spare zero bytes for the bit extraction
    int bit_offset = 0;
    int usable = 0;                   // usable bit positions of the group

    // Reaching the largest width, the table may fill completely (2^m codes). With m = 9
    // the codes still widen to 10 bits once the table is full, as compress 4.0 writes them.
    int largest_for(int w) const { return w == max_width ? (1 << w) : (1 << w) - 1; }
};

struct LzwTables {
    uint16_t prefix[table_size];
    uint8_t suffix[table_size];
    uint8_t stack[stack_size];
};

// Next code of the stream, or -1 at the end of the data. Codes come in groups of w bytes;
// a change of width or a clear starts a new group, skipping what is left of the old one.
int lzw_read_code(LzwDecoder& d) {
    if (d.clear || d.bit_offset >= d.usable || d.free_code > d.largest) {
        if (d.free_code > d.largest) {
            ++d.width;
            d.largest = d.largest_for(d.width);
        }
        if (d.clear) {
            d.width = first_width;
            d.largest = (1 << first_width) - 1;
            d.clear = false;
        }
        const std::size_t left = d.count - d.in;
        const std::size_t n = left < static_cast<std::size_t>(d.width) ? left : static_cast<std::size_t>(d.width);
        std::memset(d.group, 0, sizeof d.group);
        std::memcpy(d.group, d.src + d.in, n);
        d.in += n;
        d.bit_offset = 0;
        d.usable = static_cast<int>(n) * 8 - (d.width - 1);
        // A code is taken only when all its bits are there.
        if (d.usable <= 0) return -1;
    }
    const uint8_t* p = d.group + (d.bit_offset >> 3);
    const uint32_t bits = p[0] | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16);
    const int shift = d.bit_offset & 7;
    d.bit_offset += d.width;
    return static_cast<int>((bits >> shift) & ((1u << d.width) - 1));
}

} // namespace

std::size_t lzw_decode(const uint8_t* src, uint8_t* dst, std::size_t count, std::size_t dst_size) {
    std::unique_ptr<LzwTables> tables(new (std::nothrow) LzwTables());
    if (!tables) return 0;

    if (count < 3 || src[0] != 0x1F || src[1] != 0x9D) {
        file_puts(2, "Input not in compressed format\n");
        return 0;
    }
    LzwDecoder d;
    d.src = src;
    d.count = count;
    d.max_width = src[2] & 0x1F;
    const bool block_mode = (src[2] & 0x80) != 0;
    if (d.max_width > lzw_max_bits) {
        char message[80];
        std::snprintf(message, sizeof message, "data compressed with %d bits, can only handle %d bits\n",
                      d.max_width, lzw_max_bits);
        file_puts(2, message);
        return 0;
    }
    const int table_limit = 1 << d.max_width;
    d.largest = (1 << first_width) - 1;
    for (int c = 0; c < 256; ++c) tables->suffix[c] = static_cast<uint8_t>(c);
    d.free_code = block_mode ? clear_code + 1 : clear_code;

    int code = lzw_read_code(d);
    if (code < 0) return 0;
    std::size_t out = 0;
    uint8_t last_char = static_cast<uint8_t>(code);
    int previous = code;
    if (dst_size == 0) return 0;
    dst[out++] = last_char;

    uint16_t* const prefix = tables->prefix;
    uint8_t* const suffix = tables->suffix;
    uint8_t* const stack = tables->stack;
    for (;;) {
        code = lzw_read_code(d);
        if (code < 0) break;
        if (code == clear_code && block_mode) {
            d.clear = true;
            d.free_code = clear_code;
            code = lzw_read_code(d);
            if (code < 0) break;
        }
        const int incoming = code;
        int sp = 0;
        if (code >= d.free_code) {   // the string of the previous code and its first byte
            stack[sp++] = last_char;
            code = previous;
        }
        while (code >= 256) {
            if (sp >= stack_size - 1) return out;   // a cycle in damaged data
            stack[sp++] = suffix[code];
            code = prefix[code];
        }
        last_char = suffix[code];
        stack[sp++] = last_char;

        if (static_cast<std::size_t>(sp) > dst_size - out) {
            while (out < dst_size) dst[out++] = stack[--sp];
            return out;   // more than the destination holds: damaged data
        }
        uint8_t* p = dst + out;
        out += static_cast<std::size_t>(sp);
        while (sp > 0) *p++ = stack[--sp];

        if (d.free_code < table_limit) {
            prefix[d.free_code] = static_cast<uint16_t>(previous);
            suffix[d.free_code] = last_char;
            ++d.free_code;
        }
        previous = incoming;
    }
    return out;
}

} // namespace data
