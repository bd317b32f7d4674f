// Run-length coding: decoding any bytes stays in its buffer; what the encoder makes
// decodes back to its input.
#include "data/rle.h"

#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> out(16000);
    data::rle_decode(data, out.data(), size, out.size());
    if (size > 0 && size <= 16000) {
        std::vector<uint8_t> coded(size);
        const std::size_t n = data::rle_encode(data, coded.data(), size);
        if (n > 0) {
            std::vector<uint8_t> back(size);
            if (data::rle_decode(coded.data(), back.data(), n, back.size()) != size ||
                std::memcmp(back.data(), data, size) != 0)
                std::abort();
        }
    }
    return 0;
}
