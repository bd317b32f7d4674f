// What the two picture compilers share: the lines of a drawing script split into words,
// numbers and colours read strictly, UTF-8 turned back into the code page 437 bytes of
// the PC's screen, what a compiler keeps while it reads a script, and a session of the
// stand-in machine to draw on and show pictures with.
#pragma once
#include "common/quiet_host.h"
#include "pc/machine.h"

#include <cstdint>
#include <filesystem>
#include <functional>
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

// What a compiler keeps while it reads a script: the messages, the line it is on, and
// the picture's place on a screen of `screen_width` x `screen_height`, which `size` and
// `at` set and the first drawing command fixes.
class PictureScript {
public:
    virtual ~PictureScript() = default;

protected:
    using Words = std::vector<Word>;

    struct Corner {
        int x = 0, y = 0;
    };

    PictureScript(const std::string& file, int screen_width, int screen_height);

    // Adds "FILE:LINE: message" for the current line; always false.
    bool fail(const std::string& message);
    // A number in low..high, named `what` in the message when it is not.
    std::optional<long> integer(const Word& w, const char* what, long low, long high);
    // Whether the command `w` has low..high arguments; `usage` is the message when not.
    bool count(const Words& w, std::size_t low, std::size_t high, const char* usage);

    // Reads the script on the machine whose host is `host`: `start` sets the screen up,
    // every line goes to command() unless block_line() takes it, end_of_script() follows,
    // the place is fixed and, when no message came, `capture` makes the picture file. The
    // program ending the compilation becomes the message for the line it was on.
    void read(std::string_view source, const QuietHost& host, const std::function<void()>& start,
              const std::function<void()>& capture);

    // One command line; `next` is the index of the line after it, which a command that
    // reads the lines below it moves on.
    virtual void command(const Words& w, const std::vector<std::string>& lines, std::size_t& next) = 0;
    // True when the line belongs to an open block and was taken as such.
    virtual bool block_line(const std::string&) { return false; }
    virtual void end_of_script() {}

    // The words of a line of commands; nullopt for a line without a command and, after a
    // message, for one that cannot be read or begins with a quoted word.
    std::optional<Words> command_words(const std::string& line);

    // A command that places the picture says so when a drawing command came first.
    bool setting(const std::string& name);
    // "size W H": the picture's size, up to the whole screen.
    void size(const Words& w);
    // "at X Y": the corner the picture's top left cell or pixel lies on; nullopt after a
    // message. place() then moves the picture there.
    std::optional<Corner> at(const Words& w);
    void place(Corner corner);

    // The picture's place is fixed when the first drawing command comes: false, with one
    // message for the `size` or `at` line, when it passes the edge of the screen, and
    // first_drawing() is called once when it does not.
    bool begin_drawing();
    virtual void first_drawing() {}

    // The picture file and the messages to the caller; no file after a message.
    void hand_over(std::vector<uint8_t>& file, std::vector<std::string>& errors);

    const std::string& file_;
    std::vector<std::string> errors_;
    int line_ = 0;

    const int screen_width_, screen_height_;
    int x_ = 0, y_ = 0, width_, height_;
    int placed_line_ = 0;     // the last `size` or `at` line
    bool drawing_ = false;
    bool place_ok_ = true;
};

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

// Writes the picture file `file` as C:\`name` on a fresh machine, has `show` put it
// on the screen (false with `error` set when the program refuses it) and writes the
// screen as a PNG.
bool preview_picture(const std::vector<uint8_t>& file, const char* name, const std::filesystem::path& png,
                     std::string& error, const std::function<bool(std::string& error)>& show);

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
