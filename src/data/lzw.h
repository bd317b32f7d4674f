// The LZW form of the Unix compress utility (".Z", codes of 9 to 12 bits, block mode with
// code 256 as the table clear).
#pragma once
#include <cstddef>
#include <cstdint>

namespace data {

constexpr int lzw_max_bits = 12;

// Expands the `count` bytes of a ".Z" stream into `dst`, never more than `dst_size` bytes;
// returns the number of bytes written, or 0 for a stream that is refused (the reason goes
// to the standard error stream) or holds no code. Data that ends early, or that is
// damaged, ends the output where it stops making sense: at a code the table has not made
// yet (as compress and gzip stop there with "corrupt input"), or a first code that is not
// a byte.
std::size_t lzw_decode(const uint8_t* src, uint8_t* dst, std::size_t count, std::size_t dst_size);

} // namespace data
