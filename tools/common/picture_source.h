// What the two picture compilers share: the lines of a drawing script split into words,
// numbers and colours read strictly, UTF-8 turned back into the code page 437 bytes of
// the PC's screen, and a session of the stand-in machine to draw on.
#pragma once
#include "common/quiet_host.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

// One word of a command line. A quoted word keeps its text without the quotes.
struct Word {
    std::string text;
    bool quoted = false;
};

// The lines of a source, without their line ends (LF or CR LF); line n is lines[n - 1].
std::vector<std::string> source_lines(std::string_view text);

// Splits a command line into words: blanks separate them, "..." is one word (\" stands
// for a quote inside, every other backslash stays as it is, for the text engine), and a
// # outside quotes starts a comment. Nullopt with `error` set for an unclosed quote.
std::optional<std::vector<Word>> split_words(std::string_view line, std::string& error);

// A whole decimal number, or a hexadecimal one written 0x...; nothing else.
std::optional<long> parse_integer(std::string_view text);
// A decimal number that may have a fraction ("12.5").
std::optional<double> parse_decimal(std::string_view text);
// Exactly two hexadecimal digits ("1F").
std::optional<uint8_t> parse_hex_byte(std::string_view text);

// The code page 437 byte that shows Unicode `u`; nullopt when no byte shows it. Byte 00h,
// which the screen shows as a space too, is never the answer.
std::optional<uint8_t> unicode_to_cp437(char32_t u);
// The same for a word, which must not be quoted.
std::optional<long> unquoted_integer(const Word& w);
std::optional<double> unquoted_decimal(const Word& w);
std::optional<uint8_t> unquoted_hex_byte(const Word& w);

// UTF-8 text as code page 437 bytes; nullopt with `error` naming the first character
// that cannot be written or the bytes that are not UTF-8.
std::optional<std::string> utf8_to_cp437(std::string_view text, std::string& error);

// "FILE:LINE: message"
std::string source_message(const std::string& file, int line, const std::string& message);

// The stand-in machine for the time of one compilation: drive C: shows `drive_c`
// (read-only unless `writable`), library errors come back as codes, and every display
// and text unit starts fresh. Everything is reset again and the host detached when it
// ends, so that the next user of the machine starts from power-on.
class PictureMachine {
public:
    PictureMachine(const std::filesystem::path& drive_c, bool writable);
    ~PictureMachine();
    PictureMachine(const PictureMachine&) = delete;
    PictureMachine& operator=(const PictureMachine&) = delete;

    QuietHost host;

private:
    static void reset_units();
};

// A host directory removed with the object, for the files a compiler passes through
// the machine's DOS.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace tools
