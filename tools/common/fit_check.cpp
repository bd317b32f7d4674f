#include "common/fit_check.h"

#include "common/program_run.h"
#include "common/quiet_host.h"
#include "base/lib_error.h"
#include "base/video.h"
#include "data/archive.h"
#include "data/resource.h"
#include "display/cell_picture.h"
#include "display/primitives.h"
#include "frame/startup.h"
#include "frame/text_assets.h"
#include "pc/machine.h"
#include "pc/memory.h"
#include "text/cmdproc.h"
#include "text/font.h"
#include "text/graphics_text.h"
#include "text/text_mode.h"

#include <array>
#include <cctype>
#include <set>
#include <sstream>

namespace tools {

namespace {

constexpr uint16_t screen_segment = 0xB800;
constexpr int text_columns = 80, text_rows = 25;
constexpr int pixel_columns = 320, pixel_rows = 200;
constexpr int text_mode = 0, graphics_mode = 1;
// What the cells and pixels hold before the node runs, so that any write shows.
// Glyphs are drawn in any of the four colours, so a graphics node runs twice: on black,
// then on white, and a glyph's pixels show on one of them.
constexpr uint8_t unwritten_char = 0, unwritten_attribute = 0;
constexpr std::array<int, 2> unwritten_colours = {0, 3};

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool text_line(const std::string& s) { return !s.empty() && s[0] != '#' && s[0] != '.'; }

// The dot-commands after which the pen stands elsewhere: what follows is no run-on.
bool moves_pen(const std::string& s) {
    std::istringstream in(s.substr(1));
    std::string name;
    in >> name;
    name = lower(name);
    return name == "xpos" || name == "xp" || name == "ypos" || name == "yp" || name == "dy" || name == "dx" ||
           name == "reset";
}

// The program's start-up over drive C: (the data set, read-only), then `f`; a fatal error
// of the program ends `f` with its exit status: false then.
template <class F> bool with_program(const std::filesystem::path& data_dir, QuietHost& host, F&& f) {
    return with_fresh_program(data_dir, host, [&] {
        frame::init_system("calvo.glb");
        frame::load_text_assets();
        f();
    });
}

// The screen's bytes (text cells, or the graphics screen's memory).
std::vector<uint8_t> screen_bytes(int count) {
    std::vector<uint8_t> out(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out[static_cast<std::size_t>(i)] = pc::peek(screen_segment, static_cast<uint16_t>(i));
    return out;
}

int cga_pixel(const std::vector<uint8_t>& memory, int x, int y) {
    const std::size_t offset = static_cast<std::size_t>((y & 1) * 0x2000 + (y >> 1) * 80 + x / 4);
    return (memory[offset] >> (6 - 2 * (x % 4))) & 3;
}

bool inside(const ui::Box& b, int x, int y) {
    return x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height;
}

// The first place written outside the area, found by comparing two states of the screen
// (or of a cells buffer).
struct Stray {
    bool found = false;
    int x = 0, y = 0;
    char shown = 0;   // text: the character written there
    bool off_screen = false;   // text: the pen ended past the screen's right edge
    bool widow = false;        // text: a "%" that the wrap parted from its number
};

std::string describe(const FitPlace& place, const Stray& s) {
    const ui::Box& a = place.area;
    std::ostringstream out;
    if (place.mode == FitMode::graphics) {
        out << "a pixel at (" << s.x << ", " << s.y << ") lies outside the area " << place.screen << " clears, ("
            << a.x << ", " << a.y << ")-(" << a.x + a.width - 1 << ", " << a.y + a.height - 1 << ")";
        return out.str();
    }
    if (s.widow) {
        out << "row " << s.y << " of " << place.screen << " begins with the \"%\" of the number above it; "
            << "write the number and \"%\" without a space between";
        return out.str();
    }
    if (s.off_screen) {
        out << "a line runs past the right edge of " << place.screen << " and of the screen: the pen ends at column "
            << s.x + 1;
        return out.str();
    }
    const std::string what = s.shown > ' ' && s.shown < 127 ? std::string("\"") + s.shown + "\"" : "a blank";
    if (s.y >= a.y + a.height)
        out << "more rows than " << place.screen << " holds: " << what << " on row " << s.y << ", its last text row is "
            << a.y + a.height - 1;
    else if (s.x >= a.x + a.width)
        out << "a line runs past the right edge of " << place.screen << ": " << what << " at column " << s.x
            << ", row " << s.y << "; its last text column is " << a.x + a.width - 1;
    else
        out << what << " at column " << s.x << ", row " << s.y << " lies outside " << place.screen << ", columns "
            << a.x << "-" << a.x + a.width - 1 << ", rows " << a.y << "-" << a.y + a.height - 1;
    return out.str();
}

// The node laid out as its screen lays it out; each line's writes are compared with the
// area as it runs, so that the first line that passes it is named.
class Layout {
public:
    Layout(FitPlace place, int unwritten_colour) : place_(std::move(place)), unwritten_colour_(unwritten_colour) {}

    void start() {
        if (place_.measure) place_.measure(place_.area);
        switch (place_.mode) {
        case FitMode::text:
            display::display_switch(text_mode);
            display::cell_fill(0, 0, text_columns, text_rows, unwritten_char, unwritten_attribute);
            break;
        case FitMode::text_scroll: start_buffer(); break;
        case FitMode::graphics:
            display::display_switch(graphics_mode);
            display::rect_fill(unwritten_colour_, 0, 0, pixel_columns - 1, pixel_rows - 1);
            break;
        }
        if (place_.before) place_.before();
        if (place_.mode == FitMode::text_scroll) render_state();
        before_ = start_ = state();
    }

    // Runs one line; the first write outside the area, if this line made one.
    Stray run(const std::string& line) {
        text::do_text(line.c_str());
        const Stray s = stray();
        return s.found ? s : widow();
    }

    // A row of the node's text that begins with "%": the wrap took a number's sign to a
    // row of its own. Each row is named once.
    Stray widow() {
        Stray s;
        if (place_.mode == FitMode::graphics) return s;
        const int width = place_.mode == FitMode::text ? text_columns : buffer_width;
        const ui::Box& a = place_.area;
        for (int y = a.y; y < a.y + a.height && !s.found; ++y) {
            for (int x = a.x; x < a.x + a.width; ++x) {
                const std::size_t i = static_cast<std::size_t>((y * width + x) * 2);
                if (i + 1 >= before_.size()) return s;
                const bool written = before_[i] != start_[i] || before_[i + 1] != start_[i + 1];
                if (!written || before_[i] == ' ') continue;
                if (before_[i] == '%' && !widowed_rows_.count(y)) {
                    widowed_rows_.insert(y);
                    s = {true, x, y, '%', false, true};
                }
                break;
            }
        }
        return s;
    }

    Stray stray() {
        const std::vector<uint8_t> now = state();
        Stray s;
        // A text-mode pen past the screen's right edge wrote what no cell shows.
        if (place_.mode == FitMode::text && text::txt_state().column > text_columns)
            s = {true, text::txt_state().column - 1, text::txt_state().row, 0, true};
        if (place_.mode == FitMode::graphics) {
            for (int y = 0; y < pixel_rows && !s.found; ++y)
                for (int x = 0; x < pixel_columns && !s.found; ++x)
                    if (!inside(place_.area, x, y) && cga_pixel(now, x, y) != cga_pixel(before_, x, y))
                        s = {true, x, y, 0};
        } else {
            const int width = place_.mode == FitMode::text ? text_columns : buffer_width;
            const int rows = static_cast<int>(now.size()) / 2 / width;
            for (int y = 0; y < rows && !s.found; ++y)
                for (int x = 0; x < width && !s.found; ++x) {
                    const std::size_t i = static_cast<std::size_t>((y * width + x) * 2);
                    if (inside(place_.area, x, y) || (now[i] == before_[i] && now[i + 1] == before_[i + 1]))
                        continue;
                    // The buffer's columns past the shown width never reach the screen:
                    // a blank there (the space after a word at the margin) is not seen.
                    if (place_.mode == FitMode::text_scroll && now[i] == ' ' && y < place_.area.y + place_.area.height)
                        continue;
                    s = {true, x, y, static_cast<char>(now[i])};
                }
        }
        before_ = now;   // a stray is named once, by the line that made it
        return s;
    }

    ~Layout() { text::set_text_target_cells(nullptr); }
    const FitPlace& place() const { return place_; }

private:
    // The scrolling view's buffer, wider and taller than the view's own, so that what
    // passes the view's width or rows lands in it and shows.
    static constexpr int buffer_width = text_columns, spare_rows = 30;

    void start_buffer() {
        display::display_switch(text_mode);
        buffer_.reset(display::tcp_make_buffer(0, 0, buffer_width, place_.buffer_rows + spare_rows));
        if (buffer_) display::tcp_fill(buffer_.get(), unwritten_char, unwritten_attribute);
    }

    // As the scrolling view renders a node: into its cells buffer, lines from the
    // buffer's left edge, wrapped at the shown width.
    void render_state() {
        text::TextModeState& t = text::txt_state();
        text::set_text_target_cells(buffer_.get());
        text::gfx_state().layout_type = text::layout_right;
        t.left_margin = 0;
        t.indent_column = 0;
        t.column = 0;
        t.row = 0;
        t.right_margin = static_cast<int16_t>(place_.shown_width);
        t.attribute = place_.attribute;
    }

    std::vector<uint8_t> state() const {
        if (place_.mode == FitMode::text) return screen_bytes(text_columns * text_rows * 2);
        if (place_.mode == FitMode::graphics) return screen_bytes(0x4000);
        if (!buffer_ || !buffer_->cells()) return {};
        return std::vector<uint8_t>(buffer_->cells(), buffer_->cells() + buffer_->cells_size);
    }

    FitPlace place_;
    int unwritten_colour_;
    display::CellRecordPtr buffer_;
    std::vector<uint8_t> before_, start_;
    std::set<int> widowed_rows_;
};

const FitRule* rule_for(const std::vector<FitRule>& rules, const std::string& file, const std::string& node) {
    for (const FitRule& r : rules)
        if (r.file == file && name_matches(r.pattern, node)) return &r;
    return nullptr;
}

} // namespace

std::vector<SourceNode> source_nodes(const std::vector<ResSource>& sources) {
    std::vector<SourceNode> nodes;
    for (const ResSource& s : sources) {
        std::istringstream in(s.text);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty() && line[0] == '*') {
                nodes.push_back({line.substr(1), s.file, number, {}});
                continue;
            }
            if (!nodes.empty()) nodes.back().lines.push_back({s.file, number, line});
        }
    }
    return nodes;
}

bool name_matches(const std::string& pattern, const std::string& name) {
    const std::string p = lower(pattern), n = lower(name);
    // Greedy match with backtracking to the last "*".
    std::size_t i = 0, j = 0, star = std::string::npos, mark = 0;
    while (j < n.size()) {
        if (i < p.size() && p[i] == '*') {
            star = i++;
            mark = j;
        } else if (i < p.size() && (p[i] == n[j] || p[i] == '?')) {
            ++i;
            ++j;
        } else if (star != std::string::npos) {
            i = star + 1;
            j = ++mark;
        } else {
            return false;
        }
    }
    while (i < p.size() && p[i] == '*') ++i;
    return i == p.size();
}

std::vector<std::string> text_source_check(const SourceNode& node) {
    std::vector<std::string> problems;
    const auto& lines = node.lines;
    auto where = [&](const NodeLine& l) {
        return l.file + ":" + std::to_string(l.line) + ": node " + node.name + ": ";
    };
    // The next line that the engine acts on, after `k`: comments are skipped.
    auto next_from = [&](std::size_t k) {
        while (k < lines.size() && !lines[k].text.empty() && lines[k].text[0] == '#') ++k;
        return k;
    };
    // A text that puts two spaces after its sentences inside its lines reads the same
    // at its line ends; only one that puts one space is mended there.
    bool two_spaced = false;
    for (const NodeLine& l : lines)
        if (text_line(l.text))
            for (std::size_t i = 0; i + 3 < l.text.size() && !two_spaced; ++i)
                two_spaced = (l.text[i] == '.' || l.text[i] == ';' || l.text[i] == '?') && l.text[i + 1] == ' ' &&
                             l.text[i + 2] == ' ' && l.text[i + 3] != ' ';
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string& t = lines[k].text;
        if (!text_line(t)) continue;
        const std::size_t next = next_from(k + 1);
        const char last = t.back();
        // (Before a line that begins with a break the spaces end a row and are not seen.)
        if (!two_spaced && (last == '.' || last == ';' || last == '?') && next < lines.size() &&
            text_line(lines[next].text) &&
            lines[next].text[0] != '|')
            problems.push_back(where(lines[k]) + "the line ends with \"" + last +
                               "\" and the next runs on: the screen shows two spaces there; end the line "
                               "inside the sentence instead");
        // One empty line after a text line, and text again before the pen is moved.
        if (next < lines.size() && lines[next].text.empty()) {
            const std::size_t after = next_from(next + 1);
            if (after < lines.size() && lines[after].text.empty()) continue;
            for (std::size_t m = after; m < lines.size(); m = next_from(m + 1)) {
                const std::string& u = lines[m].text;
                if (u.empty() || (u[0] == '.' && moves_pen(u))) break;
                if (text_line(u)) {
                    problems.push_back(where(lines[next]) +
                                       "one empty line only ends the line in text mode; a gap between "
                                       "paragraphs takes two");
                    break;
                }
            }
        }
    }
    return problems;
}

std::vector<std::string> unchecked_nodes(const std::map<std::string, std::vector<ResSource>>& sources,
                                         const std::vector<FitRule>& rules) {
    std::vector<std::string> out;
    for (const auto& [file, file_sources] : sources)
        for (const SourceNode& node : source_nodes(file_sources))
            if (!rule_for(rules, file, node.name)) out.push_back(file + " " + node.name);
    return out;
}

std::vector<std::string> graphics_source_check(const SourceNode& node) {
    std::vector<std::string> problems;
    for (const NodeLine& l : node.lines) {
        if (!text_line(l.text)) continue;
        const std::string& t = l.text;
        for (std::size_t i = 0; i + 1 < t.size(); ++i) {
            if (t[i] != '\\') continue;
            const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(t[i + 1])));
            if (letter == 'c' || letter == 'x' || letter == 'y' || letter == 'p') {
                std::size_t j = i + 2;
                bool digits = false;
                while (j < t.size() && (std::isdigit(static_cast<unsigned char>(t[j])) || t[j] == '-' || t[j] == '+'))
                    digits |= std::isdigit(static_cast<unsigned char>(t[j++])) != 0;
                std::size_t k = j;
                while (k < t.size() && (t[k] == ' ' || t[k] == '|')) ++k;
                // The next word then goes on with the argument when it begins like one.
                const bool takes = k > j && k < t.size() &&
                                   (std::isdigit(static_cast<unsigned char>(t[k])) ||
                                    (!digits && (t[k] == '-' || t[k] == '+')));
                if (takes)
                    problems.push_back(l.file + ":" + std::to_string(l.line) + ": node " + node.name + ": \\" +
                                       t[i + 1] +
                                       " is followed by a blank, which the word flow passes by, and the next word "
                                       "goes on with its argument; close it with a backslash");
            }
            ++i;   // the character after a backslash is never a new escape
        }
    }
    return problems;
}

std::vector<std::string> fit_check(const std::filesystem::path& data_dir,
                                   const std::map<std::string, std::vector<ResSource>>& sources,
                                   const std::vector<FitRule>& rules) {
    std::vector<std::string> problems;
    std::vector<bool> used(rules.size(), false);
    for (const auto& [file, file_sources] : sources) {
        for (const SourceNode& node : source_nodes(file_sources)) {
            const FitRule* rule = rule_for(rules, file, node.name);
            if (!rule) continue;
            used[static_cast<std::size_t>(rule - rules.data())] = true;
            const FitPlace& place = rule->place;
            const auto found = place.mode == FitMode::graphics ? graphics_source_check(node) : text_source_check(node);
            problems.insert(problems.end(), found.begin(), found.end());
            std::string problem;
            const std::size_t passes = place.mode == FitMode::graphics ? unwritten_colours.size() : 1;
            for (std::size_t pass = 0; pass < passes && problem.empty(); ++pass) {
                QuietHost host;
                const bool ran = with_program(data_dir, host, [&] {
                    data::use_res_file(file == "funds.res" ? "calvo.res" : file.c_str());
                    Layout layout(place, unwritten_colours[pass]);
                    layout.start();
                    const FitPlace& shown = layout.place();
                    if (place.draw) {
                        place.draw(node);
                        if (const Stray s = layout.stray(); s.found)
                            problem = node.file + ":" + std::to_string(node.line) + ": node " + node.name + ": " +
                                      describe(shown, s);
                        return;
                    }
                    for (const NodeLine& l : node.lines) {
                        if (const Stray s = layout.run(l.text); s.found) {
                            problem = l.file + ":" + std::to_string(l.line) + ": node " + node.name + ": " +
                                      describe(shown, s);
                            return;
                        }
                    }
                });
                if (!ran)
                    problem = node.file + ":" + std::to_string(node.line) + ": node " + node.name +
                              ": the program ended while laying it out" +
                              (host.console.empty() ? "" : " (it said: " + host.console + ")");
            }
            if (!problem.empty()) problems.push_back(problem);
        }
    }
    for (std::size_t i = 0; i < rules.size(); ++i)
        if (!used[i])
            problems.push_back("fit check: no node of " + rules[i].file + " is named \"" + rules[i].pattern +
                               "\" (" + rules[i].place.screen + ")");
    return problems;
}

} // namespace tools
