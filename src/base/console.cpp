#include "base/console.h"

#include "pc/bios.h"
#include "pc/dos.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace frame {

namespace {

void write_raw(const char* bytes, std::size_t count) {
    while (count > 0) {
        const auto chunk = static_cast<uint16_t>(std::min<std::size_t>(count, 0xFFFF));
        uint16_t done = 0;
        // Nothing to tell anyone if the console refuses: stop rather than spin.
        if (pc::dos::write(pc::dos::stdout_handle, bytes, chunk, done) != pc::dos::ok || done == 0)
            return;
        bytes += done;
        count -= done;
    }
}

constexpr int screen_rows = 25;

// The cursor may be parked off the screen (row 25, column 80): the first character typed
// there would be lost. Text then starts at the beginning of the bottom row.
void cursor_onto_screen() {
    pc::Regs r;
    r.ah(0x0F);
    pc::int86(0x10, r);
    const int columns = r.ah();
    const uint8_t page = r.bh();
    r = pc::Regs{};
    r.ah(0x03);
    r.bh(page);
    pc::int86(0x10, r);
    if (r.dh() < screen_rows && r.dl() < columns) return;
    r = pc::Regs{};
    r.ah(0x02);
    r.bh(page);
    r.dx = static_cast<uint16_t>((screen_rows - 1) << 8);
    pc::int86(0x10, r);
}

} // namespace

void console_write(std::string_view text) {
    if (text.empty()) return;
    cursor_onto_screen();
    std::string out;
    out.reserve(text.size() + 8);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    write_raw(out.data(), out.size());
}

int console_vprintf(const char* format, va_list args) {
    if (!format) return 0;
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    if (length <= 0) {
        va_end(again);
        return length;
    }
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    text.resize(static_cast<std::size_t>(length));
    console_write(text);
    return length;
}

int console_printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int length = console_vprintf(format, args);
    va_end(args);
    return length;
}

} // namespace frame
