// Comparison of file and node names without regard to case, the way the DOS C library's
// stricmp compares: ASCII letters folded to lower case, other bytes as they are.
#pragma once
#include <cstddef>

namespace data {

constexpr unsigned char fold_case(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

// <0, 0, >0 as strcmp, over at most `limit` characters.
constexpr int names_compare(const char* a, const char* b, std::size_t limit = static_cast<std::size_t>(-1)) {
    for (std::size_t i = 0; i < limit; ++i) {
        const unsigned char ca = fold_case(static_cast<unsigned char>(a[i]));
        const unsigned char cb = fold_case(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
    return 0;
}

constexpr bool names_equal(const char* a, const char* b) { return names_compare(a, b) == 0; }

} // namespace data
