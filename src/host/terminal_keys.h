// Keys of a terminal: the bytes a terminal sends (characters, control bytes, escape
// sequences of xterm, VT220 and the Linux console, UTF-8) turned into the keystrokes a
// US keyboard's BIOS stores.
//
// Keys a terminal cannot send are typed with Ctrl-T as a prefix: Ctrl-T then 1..9 and 0
// give F1..F10, Ctrl-T then a letter gives Alt with that letter. Ctrl-\ is Ctrl-Break.
#pragma once
#include "host/bios_keys.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host {

class TerminalKeyDecoder {
public:
    // Feeds bytes read from the terminal; complete keystrokes are appended to `out`. A
    // lone ESC (or ESC [ with nothing after) is held until more bytes come or flush().
    void feed(const uint8_t* bytes, std::size_t count, std::vector<BiosKey>& out);
    void feed(const std::string& bytes, std::vector<BiosKey>& out) {
        feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out);
    }
    // No more bytes came soon after a held escape: it was the Esc key (or Alt-[ ...).
    void flush(std::vector<BiosKey>& out);
    bool holding() const { return !pending_.empty(); }

private:
    // Decodes from the front of pending_; returns the bytes used, 0 when more are needed.
    std::size_t decode(bool final, std::vector<BiosKey>& out);
    std::string pending_;
    bool prefix_ = false;   // Ctrl-T was typed: the next key is F1..F10 or Alt-letter
};

} // namespace host
