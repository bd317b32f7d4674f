/*
 * Checks resource text line by line and gathers messages, node names and the DOS text. Both entry
 * points cut their input into lines, pass them in order to one Checker, close it with finish and
 * then take its result. One turns LF sources into CR LF text, the other demands CR LF and hands
 * the bytes back unchanged. A failed check does not stop the run, so one pass can report many
 * problems, but the text is filled in only when there are none.
 */
#include "common/res_assemble.h"

#include "data/names.h"
#include "text/command_names.h"
#include "data/resfile.h"

#include <cctype>
#include <optional>
#include <set>

namespace tools {

namespace {

constexpr std::size_t max_errors = 50;   // a broken file says enough after this many

// The file name is borrowed, so the string must outlive the Checker, which can keep a Line until
// finish.
struct Line {
    const std::string* file;
    int number;
    std::string text;
};

bool blank(char c) { return c == ' ' || c == '\t'; }

// The name set of the nodes, compared as the program compares them.
struct FoldedLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return data::names_compare(a.c_str(), b.c_str()) < 0;
    }
};

class Checker {
public:
    ResResult result;

    void error(const Line& line, const std::string& what) {
        // Messages past the cap are dropped, yet the list stays non-empty, which is what callers
        // test for failure.
        if (result.errors.size() < max_errors)
            result.errors.push_back(*line.file + ":" + std::to_string(line.number) + ": " + what);
    }

    void check(const Line& line) {
        // Comments and empty lines count too, since they are also part of the loaded file; an
        // empty line adds 2.
        bytes_ += line.text.size() + 2;   // with its CR LF
        if (bytes_ > res_max_bytes && !past_limit_) past_limit_ = line;
        // Read as unsigned, so that bytes from 0x80 up compare as large values and not as negative
        // ones. A tab (0x09) is refused as well.
        for (unsigned char c : line.text) {
            if (c < 0x20 || c > 0x7E) {
                error(line, c == '\r' ? std::string("a carriage return inside a line")
                                      : "character code " + std::to_string(c) +
                                            " (write characters outside plain ASCII as \\xHH)");
                // One message per line is enough, even if more characters are wrong.
                break;
            }
        }
        if (line.text.size() > static_cast<std::size_t>(text::res_max_line))
            error(line, "line of " + std::to_string(line.text.size()) + " characters; at most " +
                            std::to_string(text::res_max_line));
        if (!line.text.empty() && line.text[0] == '*') {
            header(line);
            return;
        }
        // These may stand before the first header; a "#" further along a line is ordinary text.
        if (line.text.empty() || line.text[0] == '#') return;
        if (!in_node_) {
            error(line, "text before the first node header (a line \"*name\")");
            in_node_ = true;   // said once
        }
        if (line.text[0] == '.') {
            const std::string problem = res_command_problem(line.text);
            if (!problem.empty()) error(line, problem);
        }
    }

    // `bytes`: the size of the file as the program loads it.
    void finish(const std::string& file, int lines, std::size_t bytes) {
        const Line end{&file, lines, {}};
        // The real size decides, and the running count only finds the line. That count gives each
        // line two end bytes, so a compiled file with bare LF ends can pass the limit there and
        // still fit.
        if (bytes > res_max_bytes)
            error(past_limit_ ? *past_limit_ : end, "the file passes its limit here: " + std::to_string(bytes) +
                                                        " bytes in all; at most " + std::to_string(res_max_bytes));
        if (result.nodes.empty()) error(end, "the file has no node");
    }

private:
    void header(const Line& line) {
        in_node_ = true;
        const std::string name = line.text.substr(1);
        // Equality holds only for the first node too many, because the name is added below in any
        // case; later nodes do not repeat the message.
        if (result.nodes.size() == static_cast<std::size_t>(text::MAXNODES))
            error(line, "node " + std::to_string(text::MAXNODES + 1) + ": a file holds at most " +
                            std::to_string(text::MAXNODES) + " nodes");
        // Added before the name is checked, so a badly named or repeated node still counts towards
        // the limit and the file is not also reported as having no node.
        result.nodes.push_back(name);
        if (name.empty()) {
            error(line, "a node header without a name");
            return;
        }
        if (blank(name.front()) || blank(name.back())) {
            error(line, "blanks around the node name \"" + name + "\"");
            return;
        }
        if (name.size() > static_cast<std::size_t>(text::res_max_name))
            error(line, "node name of " + std::to_string(name.size()) + " characters; at most " +
                            std::to_string(text::res_max_name));
        // A name already present is not replaced, so a third use is still reported against the
        // first one.
        const auto [at, fresh] = names_.insert({name, line.number, *line.file});
        if (!fresh)
            error(line, "node \"" + name + "\" again (first at " + at->file + ":" + std::to_string(at->number) +
                            "; names are compared without regard to case)");
    }

    struct Seen {
        std::string name;
        int number;
        std::string file;
        bool operator<(const Seen& o) const { return FoldedLess{}(name, o.name); }
    };
    std::set<Seen> names_;
    bool in_node_ = false;
    std::size_t bytes_ = 0;
    std::optional<Line> past_limit_;   // the line that took the file past its size
};

} // namespace

std::string res_command_problem(const std::string& line) {
    // As the processor reads it: ".%s %d", the name a run of non-blank characters.
    std::size_t at = 1;
    while (at < line.size() && !std::isspace(static_cast<unsigned char>(line[at]))) ++at;
    // For ".abc 12" the scan stops at index 4, and the name is the 3 characters from index 1.
    const std::string name = line.substr(1, at - 1);
    if (name.empty()) return "a \".\" without a command name";
    if (name.size() > static_cast<std::size_t>(text::command_name_max))
        return "command name of " + std::to_string(name.size()) + " characters";
    const text::CommandName* command = text::command_find(name);
    if (!command) return "unknown dot-command ." + name;

    while (at < line.size() && blank(line[at])) ++at;
    std::optional<long> value;
    if (at < line.size()) {
        std::size_t digits = at;
        if (line[digits] == '-' || line[digits] == '+') ++digits;
        // Nine digits at most keep the value within even a 32-bit long. A tenth is left over and
        // reported below: "1234567890" gives unexpected "0".
        std::size_t end = digits;
        while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end])) && end - digits < 9) ++end;
        // Also catches a sign with no digit after it, so the conversion below has at least one
        // digit to read.
        if (end == digits) return "." + std::string(command->name) + " takes a number, not \"" + line.substr(at) + "\"";
        std::size_t rest = end;
        while (rest < line.size() && blank(line[rest])) ++rest;
        if (rest != line.size())
            return "unexpected \"" + line.substr(rest) + "\" after the value of ." + std::string(command->name);
        value = std::stol(line.substr(at, end - at));
    }

    const std::string range = std::to_string(command->min) + " to " + std::to_string(command->max);
    switch (command->value) {
    case text::CommandValue::none:
        if (value) return "." + std::string(command->name) + " takes no value";
        return {};
    case text::CommandValue::flag:
        // A flag may stand without a value; only a value other than 0 or 1 is refused.
        if (value && *value != 0 && *value != 1) return "." + std::string(command->name) + " takes 0 or 1";
        return {};
    case text::CommandValue::number:
        if (!value) return "." + std::string(command->name) + " needs a value (" + range + ")";
        if (*value < command->min || *value > command->max)
            return "." + std::string(command->name) + " " + std::to_string(*value) + " is outside " + range;
        return {};
    }
    return {};
}

// A single Checker sees all the sources, so size, node count and repeated names are judged over
// the whole, and text that opens a later source belongs to the node before it. Line numbers
// restart with each source.
ResResult res_assemble(const std::vector<ResSource>& sources) {
    Checker checker;
    std::vector<uint8_t> out;
    const std::string* last_file = nullptr;
    int last_line = 0;
    for (const ResSource& source : sources) {
        last_file = &source.file;
        const std::string& text = source.text;
        int number = 0;
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = text.find('\n', start);
            // Such a line still gets its CR LF: "a\nb" becomes two lines and 6 bytes. A final LF
            // does not start another, empty line.
            if (end == std::string::npos) end = text.size();   // a last line without its LF
            const Line line{&source.file, ++number, text.substr(start, end - start)};
            checker.check(line);
            out.insert(out.end(), line.text.begin(), line.text.end());
            out.push_back('\r');
            out.push_back('\n');
            start = end + 1;
        }
        last_line = number;
    }
    // With no sources the end message still needs a file to name.
    static const std::string none = "(no source)";
    checker.finish(last_file ? *last_file : none, last_line, out.size());
    ResResult result = std::move(checker.result);
    if (result.errors.empty()) result.dos_text = std::move(out);
    return result;
}

ResResult res_check_compiled(std::span<const uint8_t> text, const std::string& file) {
    Checker checker;
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n' && text[end] != 0x1A) ++end;
        // The line stops at the first CR, LF or 0x1A, so none of these reaches the character
        // check; the test below judges the ending.
        const Line line{&file, ++number, std::string(text.begin() + static_cast<std::ptrdiff_t>(start),
                                                     text.begin() + static_cast<std::ptrdiff_t>(end))};
        checker.check(line);
        // The first test covers both text that runs out and a lone CR as the last byte, and keeps
        // the look at the next byte in range.
        if (end + 1 >= text.size() || text[end] != '\r' || text[end + 1] != '\n') {
            checker.error(line, end == text.size() ? "the last line has no CR LF (the program drops its last byte)"
                                                   : "a line end other than CR LF");
            // Steps over the one wrong byte and goes on, so later lines are checked too. At the
            // end of the text this passes the size and ends the loop.
            start = end + 1;
            continue;
        }
        start = end + 2;
    }
    checker.finish(file, number, text.size());
    ResResult result = std::move(checker.result);
    if (result.errors.empty()) result.dos_text.assign(text.begin(), text.end());
    return result;
}

} // namespace tools
