/*
 * Carries out a script's commands on the text screen and turns the drawn rectangle into the bytes
 * of a picture file. The base class PictureScript walks through the lines and calls command(),
 * which passes the words to one handler. A drawing handler checks its words, then asks
 * begin_drawing(), then draws at the picture's corner x_, y_ plus the script's own coordinates.
 * text() and frame() share kept_, the record of occupied cells. At the end finish() captures the
 * rectangle, has the program save it to a scratch drive and reads the file back; tcp_preview loads
 * such a file and shows it.
 */
#include "common/picture_cells.h"

#include "common/host_files.h"
#include "common/picture_source.h"
#include "display/cell_picture.h"
#include "base/video.h"
#include "host/console_font.h"
#include "pc/machine.h"
#include "pc/video.h"
#include "ui/panels.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>

namespace tools {

namespace {

constexpr int screen_columns = 80, screen_rows = 25;
// Codes of code page 437. bar() uses them to draw in steps of half a cell.
constexpr uint8_t full_block = 219, left_half_block = 221;
constexpr uint8_t start_attribute = 0x07;   // what a cleared text screen shows

struct FrameStyleName {
    const char* name;
    int style;   // cell_frame's style number
};
constexpr std::array<FrameStyleName, 4> frame_styles = {{
    {"single", 0}, {"double", 1}, {"ascii", 2}, {"heavy", 3},
}};

// One object compiles one script: the legend and the occupied cells build up from command to
// command and are not cleared in between.
class CellCompiler : public PictureScript {
public:
    CellCompiler(const std::string& file, const CellPictureOptions& options)
        : PictureScript(file, screen_columns, screen_rows), options_(options) {}

    CellPictureResult run(std::string_view source);

private:
    // A reference, so the options must outlive the compiler. tcp_compile builds and runs the
    // compiler within one expression, which keeps to that.
    const CellPictureOptions& options_;
    // Attribute for a letter in the short form of art's attribute rows. art() looks letters up as
    // it reads, so a legend line has to come before the art that uses it.
    std::map<char, uint8_t> legend_;
    // The cells of the frames' borders and of the texts' characters drawn so far: a text
    // that runs over them (a caption too long for its frame, a value over its label)
    // is refused.
    std::map<std::pair<long, long>, char> kept_;

    // The picture starts as a cleared text screen shows.
    void first_drawing() override { display::cell_fill(x_, y_, width_, height_, ' ', start_attribute); }

    void command(const Words& w, const std::vector<std::string>& lines, std::size_t& next) override;
    std::optional<uint8_t> attribute(const Word& w);
    std::optional<uint8_t> character(const Word& w);
    bool area(long x, long y, long w, long h);

    void fill(const Words& w);
    void text(const Words& w);
    void frame(const Words& w);
    void panel(const Words& w);
    void bar(const Words& w);
    void legend(const Words& w);
    void art(const Words& w, const std::vector<std::string>& lines, std::size_t& next);
    bool finish(CellPictureResult& result);

    // Takes coordinates relative to the picture. cell_put expects the row before the column, while
    // cell_fill and cell_frame take x first.
    void put(uint8_t ch, uint8_t attr, long x, long y) {
        display::cell_put(ch, attr, y_ + static_cast<int>(y), x_ + static_cast<int>(x), 1);
    }
};

// An empty result means that the message has already been recorded, so callers just return.
std::optional<uint8_t> CellCompiler::attribute(const Word& w) {
    const auto a = unquoted_hex_byte(w);
    if (!a) fail("an attribute is two hexadecimal digits (1F: white on blue), not \"" + w.text + "\"");
    return a;
}

// A character in quotes: one UTF-8 character of code page 437.
std::optional<uint8_t> CellCompiler::character(const Word& w) {
    std::string error;
    const auto bytes = w.quoted ? utf8_to_cp437(w.text, error) : std::nullopt;
    // An unquoted word, or quotes around none or several characters, leaves error empty and gets
    // the general message; a character that cannot be converted gets the converter's own message.
    if (!bytes || bytes->size() != 1) {
        fail(error.empty() ? "a character is one character in quotes (\"*\"), not " + w.text : error);
        return std::nullopt;
    }
    return static_cast<uint8_t>((*bytes)[0]);
}

// The far edges are exclusive: in a picture 80 wide, x 70 with width 10 fits and width 11 does
// not. A width of 0 passes, which lets text() accept empty quotes.
bool CellCompiler::area(long x, long y, long w, long h) {
    if (x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= width_ && y + h <= height_) return true;
    return fail("the cells " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + " x " +
                std::to_string(h) + " pass the edge of the picture (" + std::to_string(width_) + " x " +
                std::to_string(height_) + ")");
}

void CellCompiler::fill(const Words& w) {
    // fill AA ["c"]  or  fill X Y W H AA ["c"]
    constexpr const char* usage = "fill ATTR [\"c\"]  or  fill X Y W H ATTR [\"c\"]";
    // Counts the words after the command name. One or two mean the whole picture, five or six an
    // area of it; three or four fit neither form and are refused.
    const std::size_t n = w.size() - 1;
    if (n != 1 && n != 2 && n != 5 && n != 6) {
        fail(std::string("usage: ") + usage);
        return;
    }
    long x = 0, y = 0, fw = width_, fh = height_;
    // Index of the attribute word: 1 in the short form, 5 after X Y W H. The optional character is
    // the word behind it.
    std::size_t at = 1;
    if (n >= 5) {
        const auto vx = integer(w[1], "x", 0, width_ - 1), vy = integer(w[2], "y", 0, height_ - 1);
        const auto vw = integer(w[3], "the width", 1, width_), vh = integer(w[4], "the height", 1, height_);
        if (!vx || !vy || !vw || !vh || !area(*vx, *vy, *vw, *vh)) return;
        x = *vx, y = *vy, fw = *vw, fh = *vh;
        at = 5;
    }
    const auto a = attribute(w[at]);
    if (!a) return;
    uint8_t ch = ' ';
    if (w.size() > at + 1) {
        const auto c = character(w[at + 1]);
        if (!c) return;
        ch = *c;
    }
    // Drawing begins only after the last word has been checked, so a command with a mistake leaves
    // the screen as it was.
    if (begin_drawing())
        display::cell_fill(x_ + static_cast<int>(x), y_ + static_cast<int>(y), static_cast<int>(fw),
                           static_cast<int>(fh), ch, *a);
}

void CellCompiler::text(const Words& w) {
    if (!count(w, 4, 4, "text X Y ATTR \"words\"")) return;
    const auto x = integer(w[1], "x", 0, width_ - 1), y = integer(w[2], "y", 0, height_ - 1);
    const auto a = attribute(w[3]);
    if (!x || !y || !a) return;
    if (!w[4].quoted) {
        fail("the words of a text are written in quotes");
        return;
    }
    std::string error;
    const auto bytes = utf8_to_cp437(w[4].text, error);
    if (!bytes) {
        fail(error);
        return;
    }
    // The length is taken after the conversion, because a cell holds one code page 437 byte while
    // the UTF-8 form of a character may be longer.
    if (!area(*x, *y, static_cast<long>(bytes->size()), 1) || !begin_drawing()) return;
    // The whole text is tested before anything is written or recorded, so a refused text changes
    // neither the screen nor kept_.
    for (std::size_t i = 0; i < bytes->size(); ++i) {
        // The keys are column and row within the picture; the values are 'f' for a frame's border
        // and 't' for a text. The other drawing commands neither read nor change this map.
        const auto found = kept_.find({*x + static_cast<long>(i), *y});
        // A blank may clear an earlier text, not a frame's border.
        if (found == kept_.end() || ((*bytes)[i] == ' ' && found->second != 'f')) continue;
        fail(found->second == 'f' ? "the text runs over the border of a frame at column " + std::to_string(*x + i)
                                  : "the text runs over an earlier text at column " + std::to_string(*x + i));
        return;
    }
    // Blanks are not recorded, so a later text may use the gaps: after "A  B" at column 0, a text
    // of two characters still fits at column 1.
    for (std::size_t i = 0; i < bytes->size(); ++i)
        if ((*bytes)[i] != ' ') kept_[{*x + static_cast<long>(i), *y}] = 't';
    display::cell_write(bytes->c_str(), *a, y_ + static_cast<int>(*y), x_ + static_cast<int>(*x));
}

void CellCompiler::frame(const Words& w) {
    if (!count(w, 6, 6, "frame X Y W H STYLE ATTR (STYLE: single, double, heavy, ascii)")) return;
    const auto x = integer(w[1], "x", 0, width_ - 1), y = integer(w[2], "y", 0, height_ - 1);
    // At least 2 each way, so that opposite borders lie in different cells.
    const auto fw = integer(w[3], "the width", 2, width_), fh = integer(w[4], "the height", 2, height_);
    if (!x || !y || !fw || !fh || !area(*x, *y, *fw, *fh)) return;
    // The name is compared exactly, so "Single" is refused.
    std::optional<int> style;
    for (const FrameStyleName& s : frame_styles)
        if (w[5].text == s.name) style = s.style;
    if (!style) {
        fail("the frame styles are single, double, heavy and ascii, not \"" + w[5].text + "\"");
        return;
    }
    const auto a = attribute(w[6]);
    if (!a || !begin_drawing()) return;
    display::cell_frame(x_ + static_cast<int>(*x), y_ + static_cast<int>(*y), static_cast<int>(*fw),
                        static_cast<int>(*fh), *style, *a);
    // Only the border is recorded, which leaves the inside free for texts. A frame of 4 x 3 at 0,0
    // marks columns 0 to 3 in rows 0 and 2, and here in the second loop columns 0 and 3 of row 1.
    // Corners are set twice with the same value. Cells that held a text become border, since
    // frame() does not test for texts.
    for (long i = 0; i < *fw; ++i) kept_[{*x + i, *y}] = kept_[{*x + i, *y + *fh - 1}] = 'f';
    for (long j = 0; j < *fh; ++j) kept_[{*x, *y + j}] = kept_[{*x + *fw - 1, *y + j}] = 'f';
}

void CellCompiler::panel(const Words& w) {
    if (!count(w, 5, 6, "panel X Y W H ATTR [shadow]")) return;
    const auto x = integer(w[1], "x", 0, width_ - 1), y = integer(w[2], "y", 0, height_ - 1);
    const auto pw = integer(w[3], "the width", 2, width_), ph = integer(w[4], "the height", 2, height_);
    const auto a = attribute(w[5]);
    if (!x || !y || !pw || !ph || !a) return;
    // Seven words are the command name, five values and the option; its spelling is tested next.
    const bool shadow = w.size() == 7;
    if (shadow && w[6].text != "shadow") {
        fail("usage: panel X Y W H ATTR [shadow]");
        return;
    }
    // The shadow lies 2 columns to the right and 1 row below the panel.
    if (!area(*x, *y, *pw + (shadow ? 2 : 0), *ph + (shadow ? 1 : 0)) || !begin_drawing()) return;
    // The box is in screen coordinates and has the panel's own size. The shadow's extra cells
    // count only in the area test above; the last argument of panel_draw asks for the shadow.
    ui::Box box;
    box.x = static_cast<int16_t>(x_ + *x);
    box.y = static_cast<int16_t>(y_ + *y);
    box.width = static_cast<int16_t>(*pw);
    box.height = static_cast<int16_t>(*ph);
    ui::panel_draw(box, *a, shadow ? 1 : 0);
}

void CellCompiler::bar(const Words& w) {
    if (!count(w, 6, 6, "bar X Y W ATTR VALUE MAX")) return;
    const auto x = integer(w[1], "x", 0, width_ - 1), y = integer(w[2], "y", 0, height_ - 1);
    const auto bw = integer(w[3], "the width", 1, width_);
    const auto a = attribute(w[4]);
    if (!x || !y || !bw || !a || !area(*x, *y, *bw, 1)) return;
    const auto value = unquoted_decimal(w[5]);
    const auto top = unquoted_decimal(w[6]);
    // MAX above 0 keeps the division below valid, and VALUE up to MAX keeps the bar within the W
    // cells that area() has tested.
    if (!value || !top || *top <= 0 || *value < 0 || *value > *top) {
        fail("a bar's VALUE and MAX are numbers with 0 <= VALUE <= MAX and MAX above 0");
        return;
    }
    if (!begin_drawing()) return;
    // Half a cell is the step: full blocks, then a left half block for an odd half.
    const long halves = std::lround(*value / *top * static_cast<double>(2 * *bw));
    for (long i = 0; i < halves / 2; ++i) put(full_block, *a, *x + i, *y);
    if (halves % 2) put(left_half_block, *a, *x + halves / 2, *y);
}

void CellCompiler::legend(const Words& w) {
    if (!count(w, 2, 2, "legend LETTER ATTR")) return;
    const std::string& key = w[1].text;
    // A blank cannot be a legend letter. The cast matters because isgraph is not defined for
    // negative char values.
    if (w[1].quoted || key.size() != 1 || !std::isgraph(static_cast<unsigned char>(key[0]))) {
        fail("a legend letter is one printable character, not \"" + key + "\"");
        return;
    }
    const auto a = attribute(w[2]);
    // A second line for the same letter replaces the attribute for later art; cells already drawn
    // keep theirs.
    if (a) legend_[key[0]] = *a;
}

// Reads its rows straight from lines, where next is the index of the line after the command. Once
// the four numbers are valid, each way out moves next past the rows, because the reader would
// otherwise take them for commands.
void CellCompiler::art(const Words& w, const std::vector<std::string>& lines, std::size_t& next) {
    if (!count(w, 4, 4, "art X Y W H, then H rows of characters, \"attrs\", H rows of attributes")) return;
    const auto x = integer(w[1], "x", 0, width_ - 1), y = integer(w[2], "y", 0, height_ - 1);
    const auto aw = integer(w[3], "the width", 1, width_), ah = integer(w[4], "the height", 1, height_);
    if (!x || !y || !aw || !ah) return;
    // line_ moves along with the rows below so that fail() names the row at fault; the line of the
    // command is kept for the message about the marker.
    const int art_line = line_;
    const std::size_t rows = static_cast<std::size_t>(*ah), width = static_cast<std::size_t>(*aw);
    // H rows, the marker and H rows again: H 3 needs 7 lines. If fewer are left, the rest of the
    // script is given up as part of this art.
    if (next + 2 * rows + 1 > lines.size()) {
        fail("the art needs " + std::to_string(rows) + " rows of characters, a line \"attrs\" and " +
             std::to_string(rows) + " rows of attributes");
        next = lines.size();
        return;
    }
    // The rows are still read and checked when the art cannot be placed, so their mistakes are
    // reported in the same pass.
    const bool placed = area(*x, *y, *aw, *ah) && begin_drawing();
    // A row that fails stays empty. As the width is at least 1, its size then differs from the
    // width, and the drawing step below passes over it.
    std::vector<std::string> chars(rows);
    for (std::size_t r = 0; r < rows; ++r) {
        // next counts from 0, line numbers from 1.
        line_ = static_cast<int>(next + r) + 1;
        std::string error;
        // The line is converted as it stands, so leading blanks are cells of the art.
        auto bytes = utf8_to_cp437(lines[next + r], error);
        if (!bytes) {
            fail(error);
            continue;
        }
        if (bytes->size() > width) {
            fail("the row holds " + std::to_string(bytes->size()) + " characters, more than the art's width " +
                 std::to_string(width));
            continue;
        }
        bytes->resize(width, ' ');   // trailing blanks that an editor took off
        chars[r] = std::move(*bytes);
    }
    next += rows;
    line_ = static_cast<int>(next) + 1;
    // The marker may be indented or followed by blanks. A line of blanks alone becomes empty and
    // is refused.
    std::string marker = lines[next];
    marker.erase(0, marker.find_first_not_of(" \t") == std::string::npos ? marker.size() : marker.find_first_not_of(" \t"));
    while (!marker.empty() && (marker.back() == ' ' || marker.back() == '\t')) marker.pop_back();
    if (marker != "attrs") {
        fail("after the " + std::to_string(rows) + " rows of characters of the art of line " +
             std::to_string(art_line) + " comes the line \"attrs\"");
        // Passes the line in the marker's place and the H rows behind it; the length test above
        // guarantees that they exist.
        next += 1 + rows;
        return;
    }
    ++next;
    for (std::size_t r = 0; r < rows; ++r) {
        line_ = static_cast<int>(next + r) + 1;
        std::string row = lines[next + r];
        while (!row.empty() && (row.back() == ' ' || row.back() == '\t')) row.pop_back();
        std::vector<uint8_t> attrs;
        // The length tells the two forms apart, and with a width of at least 1 no row fits both.
        // At width 2, "1F07" is two hexadecimal attributes and "ab" is two legend letters.
        if (row.size() == 2 * width) {
            for (std::size_t k = 0; k < width; ++k) {
                const auto a = parse_hex_byte(std::string_view(row).substr(2 * k, 2));
                // A bad digit leaves attrs too short, which leads to the general message further
                // down.
                if (!a) break;
                attrs.push_back(*a);
            }
        }
        if (attrs.size() != width && row.size() == width) {
            attrs.clear();
            for (const char key : row) {
                const auto found = legend_.find(key);
                // Stopping here makes attrs.size() the index of the unknown letter, which the
                // message below uses.
                if (found == legend_.end()) break;
                attrs.push_back(found->second);
            }
            if (attrs.size() != width) {
                fail(std::string("the letter '") + row[attrs.size()] + "' has no legend line");
                continue;
            }
        }
        if (attrs.size() != width) {
            fail("a row of attributes holds " + std::to_string(width) + " legend letters or " +
                 std::to_string(2 * width) + " hexadecimal digits");
            continue;
        }
        // Both halves have to be good: a row with valid attributes but refused characters is not
        // drawn.
        if (!placed || chars[r].size() != width) continue;
        for (std::size_t k = 0; k < width; ++k)
            put(static_cast<uint8_t>(chars[r][k]), attrs[k], *x + static_cast<long>(k), *y + static_cast<long>(r));
    }
    next += rows;
}

// Names are matched exactly, in lower case. Only art takes lines beyond its own, so it alone
// receives lines and next.
void CellCompiler::command(const Words& w, const std::vector<std::string>& lines, std::size_t& next) {
    const std::string& name = w[0].text;
    if (name == "size") {
        size(w);
    } else if (name == "at") {
        if (const auto corner = at(w)) place(*corner);
    } else if (name == "legend") {
        legend(w);
    } else if (name == "fill") {
        fill(w);
    } else if (name == "text") {
        text(w);
    } else if (name == "frame") {
        frame(w);
    } else if (name == "panel") {
        panel(w);
    } else if (name == "bar") {
        bar(w);
    } else if (name == "art") {
        art(w, lines, next);
    } else {
        fail("unknown command \"" + name + "\" (size, at, legend, fill, text, frame, panel, bar, art)");
    }
}

// The saved file, read back from the scratch drive the machine wrote it to.
std::optional<std::vector<uint8_t>> saved_file(const std::filesystem::path& dir) {
    // With the error code, a directory that cannot be opened yields no entries instead of an
    // exception, and the result is empty.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        // Compared in upper case, so the case in which the name was stored on the host does not
        // matter.
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (name == "PICTURE.TCP") return read_file_bytes(entry.path());
    }
    return std::nullopt;
}

// Has to run while the machine is up, as it needs the screen, the program's save routine and the
// drive's directory. Failures go to errors_ without a line number, since no script line caused
// them.
bool CellCompiler::finish(CellPictureResult& result) {
    display::CellRecord* record = display::tcp_get(x_, y_, width_, height_);
    if (!record) {
        errors_.push_back(file_ + ": the picture could not be captured from the screen");
        return false;
    }
    // Works on the record in place, before it is saved.
    if (!options_.plain) display::tcp_compress(record);
    const int saved = display::tcp_save(record, "C:\\PICTURE.TCP");
    // The record is released before the outcome of the save is looked at, so both outcomes free
    // it.
    display::tcp_kill(record);
    // The save goes to drive C:, and the file is then looked for in the host directory of
    // drives[0]. It is read only if the save returned 0.
    const auto bytes = saved == 0 ? saved_file(pc::machine_config().drives[0].dir) : std::nullopt;
    if (!bytes) {
        errors_.push_back(file_ + ": the program could not save the picture");
        return false;
    }
    result.file = *bytes;
    return true;
}

CellPictureResult CellCompiler::run(std::string_view source) {
    CellPictureResult result;
    // Declared before the machine and therefore destroyed after it: the directory has to exist as
    // long as the machine uses it as a drive.
    TempDir scratch;
    if (scratch.path().empty()) {
        result.errors.push_back(file_ + ": cannot make a scratch directory");
        return result;
    }
    PictureMachine machine(scratch.path(), true);
    // The first callback sets the text mode for drawing, the second captures the result.
    read(source, machine.host, [] { display::video_set_mode(0); }, [&] { finish(result); });
    hand_over(result.file, result.errors);
    return result;
}

} // namespace

CellPictureResult tcp_compile(const std::string& file, std::string_view source, const CellPictureOptions& options) {
    return CellCompiler(file, options).run(source);
}

bool tcp_preview(const std::vector<uint8_t>& file, const std::filesystem::path& png, std::string& error) {
    // Fetched before a machine is started; without a font there is nothing to render with, and
    // error already holds the reason.
    const auto font = host::console_font_default(error);
    if (!font) return false;
    // The callback reports a refusal through refused and its return value.
    return preview_picture(file, "PICTURE.TCP", png, error, [&](std::string& refused) {
        pc::video_set_font(*font);
        display::video_set_mode(0);
        display::cursor_hide();
        if (display::tcp_show("PICTURE.TCP", 0, display::tcp_plain) == 0) return true;
        refused = "the program does not load the picture";
        return false;
    });
}

} // namespace tools
