#include "common/lzw_encode.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace tools {

namespace {

constexpr int first_bits = 9;
constexpr int clear_code = 256;
constexpr int first_free = 257;     // the first code after the clear code
constexpr uint32_t check_gap = 10000;
constexpr uint8_t block_mode_flag = 0x80;

// The code writer: codes gather in a group of `bits` bytes (eight codes); a full group
// goes out whole. When the width changes, or after a clear, the group goes out whole
// even if it is not full, since the reader takes its codes in groups of the width and
// skips what is left of a group when the width changes.
class CodeWriter {
public:
    explicit CodeWriter(std::vector<uint8_t>& out) : out_(out) {}

    int bits() const { return bits_; }

    void put(int code) {
        int offset = offset_;
        uint32_t value = static_cast<uint32_t>(code);
        for (int left = bits_; left > 0;) {
            const int byte = offset >> 3, shift = offset & 7;
            const int take = std::min(left, 8 - shift);
            group_[byte] = static_cast<uint8_t>(group_[byte] | ((value & ((1u << take) - 1)) << shift));
            value >>= take;
            offset += take;
            left -= take;
        }
        offset_ += bits_;
        if (offset_ == bits_ * 8) flush_group();
    }

    // The width that codes after this point need: the group so far goes out padded.
    void set_bits(int bits) {
        if (offset_ > 0) flush_group();
        bits_ = bits;
    }

    // The last, partial group: only the bytes that hold bits.
    void finish() {
        out_.insert(out_.end(), group_.begin(), group_.begin() + (offset_ + 7) / 8);
        offset_ = 0;
        group_.fill(0);
    }

    std::size_t bytes_out() const { return out_.size(); }

private:
    void flush_group() {
        out_.insert(out_.end(), group_.begin(), group_.begin() + bits_);
        offset_ = 0;
        group_.fill(0);
    }

    std::vector<uint8_t>& out_;
    std::array<uint8_t, lzw_max_max_bits> group_{};
    int bits_ = first_bits;
    int offset_ = 0;   // bits used in the group
};

} // namespace

std::vector<uint8_t> lzw_encode(std::span<const uint8_t> input, const LzwOptions& options, LzwStats* stats) {
    LzwStats counted;
    const int max_bits = options.max_bits;
    if (max_bits < lzw_min_max_bits || max_bits > lzw_max_max_bits)
        throw std::invalid_argument("LZW code width must be 10 to 12 bits");
    const int table_size = 1 << max_bits;   // codes 0 .. table_size - 1

    std::vector<uint8_t> out = {0x1F, 0x9D, static_cast<uint8_t>(max_bits | block_mode_flag)};
    if (input.empty()) return out;

    // child[prefix * 256 + byte]: the code of the string prefix + byte, 0 for none (no
    // string has code 0 as an extension, since codes below 257 are single bytes).
    std::vector<uint16_t> child(static_cast<std::size_t>(table_size) * 256, 0);
    CodeWriter writer(out);
    int free_code = first_free;
    int max_code = (1 << first_bits) - 1;   // largest code of the current width
    bool clearing = false;
    uint32_t in_count = 1;
    uint32_t checkpoint = check_gap;
    uint64_t best_ratio = 0;

    // Writes a code at the current width, then widens (or narrows after a clear) for the
    // codes that follow, in the order in which the reader learns of it.
    auto output = [&](int code) {
        writer.put(code);
        counted.widest = std::max(counted.widest, writer.bits());
        if (code == clear_code && clearing) ++counted.clears;
        if (clearing) {
            writer.set_bits(first_bits);
            max_code = (1 << first_bits) - 1;
            clearing = false;
        } else if (free_code > max_code) {
            const int bits = writer.bits() + 1;
            writer.set_bits(bits);
            max_code = bits == max_bits ? table_size : (1 << bits) - 1;
        }
    };

    auto clear_table = [&] {
        std::fill(child.begin(), child.end(), uint16_t{0});
        free_code = first_free;
        clearing = true;
        output(clear_code);
    };

    // compress's test: the ratio of input to output (times 256) must keep improving.
    auto ratio_dropped = [&] {
        checkpoint = in_count + check_gap;
        const uint64_t bytes = writer.bytes_out();
        const uint64_t ratio = bytes == 0 ? UINT64_MAX : (static_cast<uint64_t>(in_count) << 8) / bytes;
        if (ratio > best_ratio) {
            best_ratio = ratio;
            return false;
        }
        best_ratio = 0;
        return true;
    };

    int ent = input[0];
    for (std::size_t i = 1; i < input.size(); ++i) {
        const uint8_t c = input[i];
        ++in_count;
        const std::size_t slot = static_cast<std::size_t>(ent) * 256 + c;
        if (child[slot] != 0) {
            ent = child[slot];
            continue;
        }
        output(ent);
        ent = c;
        if (free_code < table_size) {
            child[slot] = static_cast<uint16_t>(free_code++);
        } else if (options.clear_when_full || (in_count >= checkpoint && ratio_dropped())) {
            clear_table();
        }
    }
    output(ent);
    writer.finish();
    if (stats) *stats = counted;
    return out;
}

} // namespace tools
