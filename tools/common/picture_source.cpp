/*
 * Turns the text of a drawing script into checked words and numbers, and runs it line by line
 * against a simulated PC. PictureScript::read drives the work: it cuts the source into lines,
 * splits each command line into words and hands them to a derived class, while fail collects
 * messages under the current line number. Errors don't stop the reading, so one run can report
 * several, but a single message is enough to suppress the capture and the output file.
 * PictureMachine supplies the machine for that run and for previews; because the units it resets
 * and the attached host are shared by the whole process, two of its objects must not be alive
 * together.
 */
#include "common/picture_source.h"

#include "common/host_files.h"

#include "data/archive.h"
#include "data/resource.h"
#include "display/cell_picture.h"
#include "base/lib_error.h"
#include "display/screen_picture.h"
#include "base/video.h"
#include "host/png.h"
#include "host/snap_cp437.h"
#include "pc/machine.h"
#include "pc/video.h"
#include "text/font.h"
#include "text/graphics_text.h"
#include "text/text_mode.h"
#include "base/keyboard.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace tools {

namespace {

// Unicode -> code page 437, built once from the screen's own table.
struct Cp437Index {
    // Byte c sits at index c - 1, so 255 entries cover 01h to FFh and byte 00h has no entry to be
    // found.
    std::array<std::pair<char32_t, uint8_t>, 255> entries{};

    Cp437Index() {
        // 00h shows as a space as 20h does; a space is written as 20h.
        for (int c = 1; c < 256; ++c) entries[c - 1] = {host::cp437_to_unicode(static_cast<uint8_t>(c)), static_cast<uint8_t>(c)};
    }
    std::optional<uint8_t> find(char32_t u) const {
        // The scan runs upwards from 01h, so if two bytes had the same Unicode value the lower one
        // would be returned.
        for (const auto& [code, byte] : entries)
            if (code == u) return byte;
        return std::nullopt;
    }
};

const Cp437Index& cp437_index() {
    // Built on the first call and kept for the rest of the process.
    static const Cp437Index index;
    return index;
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

} // namespace

std::vector<std::string> source_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A line end at the very end adds no empty last line: "a\n" gives one line, "a\n\nb" gives
    // three, and empty text gives none. Blank lines are kept, because the index of a line is what
    // its number in messages comes from.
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
        // Tested only where a word would begin, so a # inside an unquoted word belongs to it: ab#c
        // is one word, while ab #c is ab and a comment.
        if (line[i] == '#') break;
        Word word;
        if (line[i] == '"') {
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // Must be tested before the closing quote, or the quote of \" would end the word.
                // Both characters are consumed and only the quote is kept.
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
            // Refuses "ab"cd instead of reading it as two words; a comment may follow the closing
            // quote directly.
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
    // Twelve characters, sign and prefix included, is the longest number read.
    if (text.empty() || text.size() > 12) return std::nullopt;
    std::string s(text);
    int base = 10;
    std::size_t digits = 0;
    if (s[0] == '-' || s[0] == '+') digits = 1;
    // Needs at least one character after the prefix, so a bare 0x stays in base 10 and is refused
    // at its x. A sign may come first: -0x10 gives -16.
    if (s.size() > digits + 2 && s[digits] == '0' && (s[digits + 1] == 'x' || s[digits + 1] == 'X')) {
        base = 16;
        digits += 2;
    }
    if (digits >= s.size()) return std::nullopt;
    // Checking each character first keeps out what strtol itself would tolerate, such as leading
    // blanks or a second sign. With the base passed explicitly, a leading zero does not mean
    // octal: 010 is 10.
    for (std::size_t k = digits; k < s.size(); ++k) {
        const unsigned char c = static_cast<unsigned char>(s[k]);
        if (base == 10 ? !std::isdigit(c) : !std::isxdigit(c)) return std::nullopt;
    }
    // strtol sets errno on overflow but never clears it, so an old value would look like a
    // failure. Where long has 32 bits, 9999999999 passes the length test and is caught here.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(s.c_str(), &end, base);
    if (errno != 0 || *end != '\0') return std::nullopt;
    return value;
}

std::optional<double> parse_decimal(std::string_view text) {
    if (text.empty() || text.size() > 24) return std::nullopt;
    // At least one digit and at most one point are required, with a sign only in front: .5, 5. and
    // -12.5 pass, while a lone point, 1e3 and the inf and nan that strtod knows do not.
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
    // Both digits are known to be 0 to 15 here, so the result fits a byte: 1F gives 1 * 16 + 15 =
    // 31.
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
        // The high bits of the lead byte give the number of bytes that follow, and its remaining
        // bits start the code. A continuation byte in lead position matches none of the patterns
        // and is refused.
        if (lead < 0x80) u = lead;
        else if ((lead & 0xE0) == 0xC0) extra = 1, u = lead & 0x1F;
        else if ((lead & 0xF0) == 0xE0) extra = 2, u = lead & 0x0F;
        else if ((lead & 0xF8) == 0xF0) extra = 3, u = lead & 0x07;
        else {
            error = "the text is not UTF-8";
            return std::nullopt;
        }
        // The last byte of the sequence is at i + extra and must lie inside the text; this keeps
        // the loop below from reading past the end.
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
            // Each following byte adds six bits: C3 A9 starts with 3, and 3 * 64 + 29h gives E9h,
            // the letter é.
            u = (u << 6) | (next & 0x3F);
        }
        // Taken before i moves on, so that the message can show the character as it was written.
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

// file_ is a reference, so the caller's string must outlive this object. Without a size or at line
// the picture is the whole screen.
PictureScript::PictureScript(const std::string& file, int screen_width, int screen_height)
    : file_(file), screen_width_(screen_width), screen_height_(screen_height), width_(screen_width),
      height_(screen_height) {}

bool PictureScript::fail(const std::string& message) {
    errors_.push_back(source_message(file_, line_, message));
    return false;
}

std::optional<long> PictureScript::integer(const Word& w, const char* what, long low, long high) {
    const auto v = unquoted_integer(w);
    if (!v) {
        fail(std::string(what) + " must be a number, not \"" + w.text + "\"");
        return std::nullopt;
    }
    if (*v < low || *v > high) {
        fail(std::string(what) + " " + w.text + " is outside " + std::to_string(low) + ".." + std::to_string(high));
        return std::nullopt;
    }
    return v;
}

bool PictureScript::count(const Words& w, std::size_t low, std::size_t high, const char* usage) {
    // Word 0 is the command itself and is not counted. The list must not be empty, or the unsigned
    // subtraction would wrap; command_words never returns an empty one.
    if (w.size() - 1 >= low && w.size() - 1 <= high) return true;
    return fail(std::string("usage: ") + usage);
}

std::optional<PictureScript::Words> PictureScript::command_words(const std::string& line) {
    std::string error;
    auto words = split_words(line, error);
    if (!words) {
        fail(error);
        return std::nullopt;
    }
    // Nullopt without a message: a blank or comment line is no error.
    if (words->empty()) return std::nullopt;
    if ((*words)[0].quoted) {
        fail("a line begins with a command");
        return std::nullopt;
    }
    return words;
}

bool PictureScript::setting(const std::string& name) {
    if (!drawing_) return true;
    return fail("\"" + name + "\" must come before the first drawing command");
}

void PictureScript::size(const Words& w) {
    if (!setting(w[0].text) || !count(w, 2, 2, "size W H")) return;
    // Both numbers are read before either is tested, so one line can report two mistakes.
    const auto width = integer(w[1], "the width", 1, screen_width_);
    const auto height = integer(w[2], "the height", 1, screen_height_);
    if (!width || !height) return;
    width_ = static_cast<int>(*width);
    height_ = static_cast<int>(*height);
    // Only the size by itself has been checked; whether it fits at its corner waits for
    // begin_drawing, since an at line may still follow. The line is remembered for that message.
    placed_line_ = line_;
}

std::optional<PictureScript::Corner> PictureScript::at(const Words& w) {
    if (!setting(w[0].text) || !count(w, 2, 2, "at X Y")) return std::nullopt;
    const auto x = integer(w[1], "x", 0, screen_width_ - 1), y = integer(w[2], "y", 0, screen_height_ - 1);
    if (!x || !y) return std::nullopt;
    return Corner{static_cast<int>(*x), static_cast<int>(*y)};
}

void PictureScript::place(Corner corner) {
    x_ = corner.x;
    y_ = corner.y;
    placed_line_ = line_;
}

bool PictureScript::begin_drawing() {
    // Later calls repeat the first verdict, so a bad place is reported once and each drawing
    // command still gets false.
    if (drawing_) return place_ok_;
    drawing_ = true;
    // Touching the edge is allowed: on a screen 320 wide, x 280 with width 40 ends at 320 and
    // fits, while x 281 does not.
    if (x_ + width_ > screen_width_ || y_ + height_ > screen_height_) {
        // fail reports line_, so it is pointed at the last size or at line for this one message
        // and then put back.
        const int here = line_;
        line_ = placed_line_;
        fail("the picture at " + std::to_string(x_) + "," + std::to_string(y_) + " of " + std::to_string(width_) +
             " x " + std::to_string(height_) + " passes the edge of the " + std::to_string(screen_width_) + " x " +
             std::to_string(screen_height_) + " screen");
        line_ = here;
        place_ok_ = false;
        return false;
    }
    first_drawing();
    return true;
}

void PictureScript::read(std::string_view source, const QuietHost& host, const std::function<void()>& start,
                         const std::function<void()>& capture) {
    // Setting up, drawing and capturing all run program code that may end the program, which
    // arrives here as pc::Exit; catching it around everything turns it into a message.
    try {
        start();
        const std::vector<std::string> lines = source_lines(source);
        std::size_t next = 0;
        while (next < lines.size()) {
            // next already points past this line when command gets it by reference, so a command
            // that consumes the lines below moves it on and they are not read again as commands.
            const std::size_t i = next++;
            line_ = static_cast<int>(i) + 1;
            if (block_line(lines[i])) continue;
            if (const auto words = command_words(lines[i])) command(*words, lines, next);
        }
        end_of_script();
        // A script without a drawing command gets its place checked and first_drawing called here.
        // This must come before the test of errors_, because it can add a message itself.
        begin_drawing();
        if (errors_.empty()) capture();
    } catch (const pc::Exit& e) {
        // What the program printed joins the message on one line: CR is dropped and LF becomes a
        // space.
        std::string said;
        for (char c : host.console)
            if (c != '\r') said += c == '\n' ? ' ' : c;
        fail("the program ended while drawing this line (status " + std::to_string(e.status) + ")" +
             (said.empty() ? std::string() : ": " + said));
    }
}

void PictureScript::hand_over(std::vector<uint8_t>& file, std::vector<std::string>& errors) {
    // The messages are tested before they are moved out, and file is emptied even if capture had
    // already filled it before the program ended. Call this once, after read.
    if (!errors_.empty()) file.clear();
    errors = std::move(errors_);
}

PictureMachine::PictureMachine(const std::filesystem::path& drive_c, bool writable) {
    pc::Config config;
    config.drives = {{'C', drive_c.string(), !writable}};
    pc::machine_attach_host(&host);
    pc::machine_reset(config);
    reset_units();
    // Has to follow reset_units, which resets the library error unit too.
    display::lib_error_mode(1);
    // As start-up does: the adapter, blinking off and the program's text colours.
    display::video_detect();
    display::video_text_colours();
}

PictureMachine::~PictureMachine() {
    // The machine holds a pointer to the member host, so it must be detached before that member is
    // destroyed, which happens right after this body.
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

bool preview_picture(const std::vector<uint8_t>& file, const char* name, const std::filesystem::path& png,
                     std::string& error, const std::function<bool(std::string& error)>& show) {
    // Declared before the machine and so destroyed after it: the directory behind drive C: exists
    // for as long as the machine does.
    TempDir scratch;
    if (scratch.path().empty() || !write_file_bytes(scratch.path() / name, file)) {
        error = "cannot make a scratch directory for the preview";
        return false;
    }
    PictureMachine machine(scratch.path(), false);
    try {
        // show has set error itself when it returns false, so the text is passed on unchanged.
        if (!show(error)) return false;
        pc::Frame frame;
        pc::video_render(frame, false);
        if (!host::png_write(png.string(), frame)) {
            error = "cannot write " + png.string();
            return false;
        }
    } catch (const pc::Exit& e) {
        error = "the program ended while showing the picture (status " + std::to_string(e.status) + ")";
        return false;
    }
    return true;
}

TempDir::TempDir() {
    // mkdtemp overwrites the X characters in place, so this must be a writable array. On failure
    // path_ stays empty, which users of the class have to test for.
    char pattern[] = "/tmp/np-picture-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (made) path_ = made;
}

TempDir::~TempDir() {
    if (path_.empty()) return;
    // The error_code overload reports failure without throwing, as a destructor must not throw; a
    // directory that can't be removed is left behind.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

} // namespace tools
