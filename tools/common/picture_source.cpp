#include "common/picture_source.h"

#include "data/archive.h"
#include "data/resource.h"
#include "display/cell_picture.h"
#include "display/lib_error.h"
#include "display/screen_picture.h"
#include "display/video.h"
#include "host/snap_cp437.h"
#include "pc/machine.h"
#include "text/font.h"
#include "text/graphics_text.h"
#include "text/text_mode.h"
#include "ui/keyboard.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace tools {

namespace {

// Unicode -> code page 437, built once from the screen's own table.
struct Cp437Index {
    std::array<std::pair<char32_t, uint8_t>, 255> entries{};

    Cp437Index() {
        // 00h shows as a space as 20h does; a space is written as 20h.
        for (int c = 1; c < 256; ++c) entries[c - 1] = {host::cp437_to_unicode(static_cast<uint8_t>(c)), static_cast<uint8_t>(c)};
    }
    std::optional<uint8_t> find(char32_t u) const {
        for (const auto& [code, byte] : entries)
            if (code == u) return byte;
        return std::nullopt;
    }
};

const Cp437Index& cp437_index() {
    static const Cp437Index index;
    return index;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

} // namespace

std::vector<std::string> source_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::optional<std::vector<Word>> split_words(std::string_view line, std::string& error) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (is_blank(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        Word word;
        if (line[i] == '"') {
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '"') {
                    word.text += '"';
                    i += 2;
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    word.text += line[i++];
                }
            }
            if (!closed) {
                error = "a quoted text is not closed";
                return std::nullopt;
            }
            if (i < line.size() && !is_blank(line[i]) && line[i] != '#') {
                error = "a blank must follow a quoted text";
                return std::nullopt;
            }
        } else {
            while (i < line.size() && !is_blank(line[i])) word.text += line[i++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

std::optional<long> parse_integer(std::string_view text) {
    if (text.empty() || text.size() > 12) return std::nullopt;
    std::string s(text);
    int base = 10;
    std::size_t digits = 0;
    if (s[0] == '-' || s[0] == '+') digits = 1;
    if (s.size() > digits + 2 && s[digits] == '0' && (s[digits + 1] == 'x' || s[digits + 1] == 'X')) {
        base = 16;
        digits += 2;
    }
    if (digits >= s.size()) return std::nullopt;
    for (std::size_t k = digits; k < s.size(); ++k) {
        const unsigned char c = static_cast<unsigned char>(s[k]);
        if (base == 10 ? !std::isdigit(c) : !std::isxdigit(c)) return std::nullopt;
    }
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(s.c_str(), &end, base);
    if (errno != 0 || *end != '\0') return std::nullopt;
    return value;
}

std::optional<double> parse_decimal(std::string_view text) {
    if (text.empty() || text.size() > 24) return std::nullopt;
    bool digit = false, point = false;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        if (c >= '0' && c <= '9') digit = true;
        else if (c == '.' && !point) point = true;
        else if (!((c == '-' || c == '+') && k == 0)) return std::nullopt;
    }
    if (!digit) return std::nullopt;
    return std::strtod(std::string(text).c_str(), nullptr);
}

std::optional<uint8_t> parse_hex_byte(std::string_view text) {
    if (text.size() != 2) return std::nullopt;
    const auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    const int hi = nibble(text[0]), lo = nibble(text[1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    return static_cast<uint8_t>(hi * 16 + lo);
}

std::optional<long> unquoted_integer(const Word& w) {
    if (w.quoted) return std::nullopt;
    return parse_integer(w.text);
}

std::optional<double> unquoted_decimal(const Word& w) {
    if (w.quoted) return std::nullopt;
    return parse_decimal(w.text);
}

std::optional<uint8_t> unquoted_hex_byte(const Word& w) {
    if (w.quoted) return std::nullopt;
    return parse_hex_byte(w.text);
}

std::optional<uint8_t> unicode_to_cp437(char32_t u) { return cp437_index().find(u); }

std::optional<std::string> utf8_to_cp437(std::string_view text, std::string& error) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t u = 0;
        if (lead < 0x80) u = lead;
        else if ((lead & 0xE0) == 0xC0) extra = 1, u = lead & 0x1F;
        else if ((lead & 0xF0) == 0xE0) extra = 2, u = lead & 0x0F;
        else if ((lead & 0xF8) == 0xF0) extra = 3, u = lead & 0x07;
        else {
            error = "the text is not UTF-8";
            return std::nullopt;
        }
        if (extra > 0 && i + extra >= text.size()) {
            error = "the text is not UTF-8";
            return std::nullopt;
        }
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                error = "the text is not UTF-8";
                return std::nullopt;
            }
            u = (u << 6) | (next & 0x3F);
        }
        const std::string_view shown = text.substr(i, static_cast<std::size_t>(extra) + 1);
        i += static_cast<std::size_t>(extra) + 1;
        const auto byte = unicode_to_cp437(u);
        if (!byte) {
            error = "\"" + std::string(shown) + "\" is not a character of code page 437";
            return std::nullopt;
        }
        out += static_cast<char>(*byte);
    }
    return out;
}

std::string source_message(const std::string& file, int line, const std::string& message) {
    return file + ":" + std::to_string(line) + ": " + message;
}

PictureMachine::PictureMachine(const std::filesystem::path& drive_c, bool writable) {
    pc::Config config;
    config.drives = {{'C', drive_c.string(), !writable}};
    pc::machine_attach_host(&host);
    pc::machine_reset(config);
    reset_units();
    display::lib_error_mode(1);
    // As start-up does: the adapter, blinking off and the program's text colours.
    display::video_detect();
    display::video_text_colours();
}

PictureMachine::~PictureMachine() {
    reset_units();
    pc::machine_attach_host(nullptr);
}

void PictureMachine::reset_units() {
    display::scp_state_reset();
    display::tcp_state_reset();
    display::video_state_reset();
    display::lib_error_reset();
    data::glib_reset();
    data::res_reset();
    text::font_state_reset();
    text::gfx_state_clear();
    text::txt_state_reset();
    ui::keyboard_state_reset();
}

TempDir::TempDir() {
    char pattern[] = "/tmp/np-picture-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (made) path_ = made;
}

TempDir::~TempDir() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace tools
