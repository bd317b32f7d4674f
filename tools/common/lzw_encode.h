// The LZW writer of the ".Z" form that the Unix compress utility makes: block mode,
// codes that start at 9 bits and widen up to a chosen maximum of 10 to 12 bits, packed
// in groups of as many bytes as the code width, least significant bit first. The
// picture compilers store their pixel data with it; the program reads it back with
// data::lzw_decode, and uncompress or gzip -d read it as well.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace tools {

inline constexpr int lzw_min_max_bits = 10;
inline constexpr int lzw_max_max_bits = 12;

struct LzwOptions {
    int max_bits = 12;           // 10..12
    // When the table is full: false clears it (code 256) once the compression ratio stops
    // improving, checked every 10,000 input bytes as compress does; true clears it as soon
    // as it fills (more clears, which short inputs need to exercise them).
    bool clear_when_full = false;
};

// What a stream holds, for the tests that must know they reached a clear or a width.
struct LzwStats {
    int clears = 0;       // clear codes written
    int widest = 9;       // the widest code width written
};

// The whole ".Z" stream of `input`: the three header bytes and the codes. An empty input
// gives the header alone. Throws std::invalid_argument for a width outside 10..12.
std::vector<uint8_t> lzw_encode(std::span<const uint8_t> input, const LzwOptions& options = {},
                                LzwStats* stats = nullptr);

} // namespace tools
