// Keys of a terminal: the bytes a terminal sends (characters, control bytes, escape
// sequences of xterm, VT220 and the Linux console, UTF-8) turned into the keystrokes a
// US keyboard's BIOS stores; and the terminal's answers to the host's questions about
// what it can draw, which arrive among the keys.
//
// Keys a terminal cannot send are typed with Ctrl-T as a prefix: Ctrl-T then 1..9 and 0
// give F1..F10, Ctrl-T then a letter gives Alt with that letter, except Ctrl-T then q,
// which ends the program at once. Ctrl-\ is Ctrl-Break.
#pragma once
#include "host/bios_keys.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// What the terminal said about itself (zero: not said).
struct TerminalReport {
    bool attributes = false;       // it answered the primary device attributes
    bool sixel = false;            // its attributes list sixel graphics (4), or it answered
                                   // a graphics question (XTSMGRAPHICS)
    int colour_registers = 0;      // sixel colour registers
    int sixel_max_width = 0, sixel_max_height = 0;   // the largest sixel picture, pixels
    int cell_width = 0, cell_height = 0;             // a character cell, pixels
    friend bool operator==(const TerminalReport&, const TerminalReport&) = default;
};

// No escape sequence a terminal sends as a key or an answer is longer than this; a
// longer one is dropped up to its end.
constexpr std::size_t longest_sequence = 64;

class TerminalKeyDecoder {
public:
    // Feeds bytes read from the terminal; complete keystrokes are appended to `out`. A
    // lone ESC (or ESC [ with nothing after) is held until more bytes come or flush().
    // Work and memory are linear in the bytes fed, whatever they are.
    void feed(const uint8_t* bytes, std::size_t count, std::vector<BiosKey>& out);
    void feed(const std::string& bytes, std::vector<BiosKey>& out) {
        feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out);
    }
    // No more bytes came soon after a held escape: it was the Esc key (or Alt-[ ...), and
    // an overlong sequence being dropped has ended.
    void flush(std::vector<BiosKey>& out);
    bool holding() const { return !pending_.empty() || discarding_; }
    // Bytes held for a sequence not yet complete (at most longest_sequence).
    std::size_t held() const { return pending_.size(); }
    // Ctrl-T then q was typed: the user wants out now.
    bool quit_requested() const { return quit_; }
    const TerminalReport& report() const { return report_; }

private:
    // Decodes from pending_[at]; returns the bytes used, 0 when more are needed.
    std::size_t decode(std::size_t at, bool final, std::vector<BiosKey>& out);
    void answer(char marker, char final_byte, const std::vector<int>& params);
    void emit(BiosKey k, std::vector<BiosKey>& out);
    std::string pending_;
    bool prefix_ = false;       // Ctrl-T was typed: the next key is F1..F10 or Alt-letter
    bool discarding_ = false;   // within an overlong sequence: drop bytes up to its end
    bool quit_ = false;
    TerminalReport report_;
};

} // namespace host
