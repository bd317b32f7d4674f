// A plain LZW writer in the manner of compress 4.0, for the stream forms the installed
// compress cannot write correctly: 9-bit streams (which widen to 10-bit codes once the
// table is full) and streams without block mode. No table clears.
#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace data_test {

class OldCompressWriter {
public:
    std::vector<uint8_t> out;

    OldCompressWriter(int max_bits, bool block_mode)
        : max_code_limit_(1 << max_bits), max_bits_(max_bits), free_(block_mode ? 257 : 256) {
        out = {0x1F, 0x9D, static_cast<uint8_t>(max_bits | (block_mode ? 0x80 : 0))};
    }

    std::vector<uint8_t> compress(const std::vector<uint8_t>& input) {
        if (input.empty()) return out;
        int ent = input[0];
        for (std::size_t i = 1; i < input.size(); ++i) {
            const auto key = std::make_pair(ent, int{input[i]});
            const auto found = table_.find(key);
            if (found != table_.end()) {
                ent = found->second;
                continue;
            }
            output(ent);
            if (free_ < max_code_limit_) table_[key] = free_++;
            ent = input[i];
        }
        output(ent);
        flush((offset_ + 7) / 8);
        return out;
    }

private:
    std::map<std::pair<int, int>, int> table_;
    int max_code_limit_, max_bits_, free_;
    int bits_ = 9, max_code_ = 511;
    uint8_t group_[16] = {};
    int offset_ = 0;   // bits used in the group

    void flush(int bytes) {
        out.insert(out.end(), group_, group_ + bytes);
        std::fill(std::begin(group_), std::end(group_), 0);
        offset_ = 0;
    }

    void output(int code) {
        for (int b = 0; b < bits_; ++b, ++offset_)
            if (code >> b & 1) group_[offset_ / 8] |= static_cast<uint8_t>(1 << (offset_ % 8));
        if (offset_ == bits_ * 8) flush(bits_);
        // The next code would not fit the width: a whole group goes out and the codes widen.
        if (free_ > max_code_) {
            if (offset_ > 0) flush(bits_);
            ++bits_;
            max_code_ = bits_ == max_bits_ ? max_code_limit_ : (1 << bits_) - 1;
        }
    }
};

} // namespace data_test
