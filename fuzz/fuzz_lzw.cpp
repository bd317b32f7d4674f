// LZW decoding of any stream stays inside its destination.
#include "data/lzw.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first byte picks a destination size, as picture headers give one.
    const std::size_t dst = size > 0 ? (data[0] + 1u) * 250u : 16000u;
    std::vector<uint8_t> out(dst);
    data::lzw_decode(data, out.data(), size, out.size());
    return 0;
}
