// The byte run-length form of the stored pictures (the PCX scheme): a byte C0h..FFh is a
// count (its low six bits) and the next byte the value repeated; any other byte is itself.
#pragma once
#include <cstddef>
#include <cstdint>

namespace data {

// Expands `count` source bytes into `dst`, never more than `dst_size` bytes; returns the
// number of bytes written. A count byte in the last source position is dropped.
std::size_t rle_decode(const uint8_t* src, uint8_t* dst, std::size_t count, std::size_t dst_size);
// Codes `n` bytes into `dst` (room for n bytes); returns the coded length, or 0 when the
// coded form would need more than n bytes.
std::size_t rle_encode(const uint8_t* src, uint8_t* dst, std::size_t n);

} // namespace data
