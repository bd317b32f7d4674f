/*
 * Serves the product texts by table index from a file-local cache. The first request within range
 * makes load read the archive member, split it into nodes with parse, and file each node by its
 * name; later requests find the cache filled. The accessors check the range, load, and then return
 * a reference into the cache. After fund_texts_reset such a reference still names its slot, but
 * the text there is gone until the next load.
 */
#include "sections/section5_fund_table.h"

#include "data/memfile.h"

#include <cstddef>
#include <cstdio>
#include <string_view>
#include <vector>

namespace sections {

namespace {

struct FundTexts {
    bool loaded = false;
    std::array<std::array<std::string, funds_per_category_max>, fund_category_count> names;
    std::array<std::array<std::string, funds_per_category_max>, fund_category_count> descriptions;
    std::array<std::string, publication_count + 1> publications;   // index 0 unused
    std::array<std::string, address_line_count> address;
};
FundTexts texts;
// The accessors return references, so an out-of-range request needs a string that outlives the
// call.
const std::string empty;

// A node of the member: its name and its body lines (comments dropped).
struct TextNode {
    std::string name;
    std::vector<std::string> lines;
};

// The member is resource text: "*name" starts a node, "#" a comment, CR LF line ends.
std::vector<TextNode> parse(std::string_view bytes) {
    std::vector<TextNode> nodes;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(at, end - at);
        // For a last line without a line feed this goes one past the size, which also ends the
        // loop: in "ab\ncd" the second line ends at 5 and at becomes 6.
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Only blank lines ahead of the first node are skipped. Later ones are kept because the
        // address lines are taken by position.
        if (line.empty() && nodes.empty()) continue;
        // The first character decides what a line is, so body text cannot begin with "*" or "#".
        // Text before the first node is dropped.
        if (!line.empty() && line.front() == '*') nodes.push_back({std::string(line.substr(1)), {}});
        else if (!line.empty() && line.front() == '#') continue;
        else if (!nodes.empty()) nodes.back().lines.emplace_back(line);
    }
    return nodes;
}

// The body lines of a paragraph run on with one space between them.
std::string joined(const std::vector<std::string>& lines, std::size_t from) {
    std::string s;
    for (std::size_t i = from; i < lines.size(); ++i) {
        // A blank line adds neither text nor a space, so the result is a single paragraph.
        if (lines[i].empty()) continue;
        // Lines run on as the text engine runs on a paragraph: two spaces after a
        // sentence, one otherwise.
        if (!s.empty()) s += (s.back() == '.' || s.back() == ';' || s.back() == '?') ? "  " : " ";
        s += lines[i];
    }
    return s;
}

void load() {
    if (texts.loaded) return;
    texts.loaded = true;
    data::MemFile* file = data::memf_init(fund_texts_member);   // a missing member ends the run
    const std::string_view bytes(reinterpret_cast<const char*>(file->data.get()), file->length);
    const std::vector<TextNode> nodes = parse(bytes);
    // parse has copied the names and lines into strings of their own. bytes still points into the
    // file and must not be used after this.
    data::memf_kill(file);

    for (const TextNode& node : nodes) {
        if (node.name == "address") {
            for (std::size_t i = 0; i < node.lines.size() && i < address_line_count; ++i) texts.address[i] = node.lines[i];
            continue;
        }
        int c = 0, f = 0;
        // Catches anything after the number: "pub-3" converts one value and is accepted, "pub-3x"
        // converts two and is not.
        char tail = 0;
        if (std::sscanf(node.name.c_str(), "pub-%d%c", &c, &tail) == 1 && c >= 1 && c <= publication_count) {
            if (!node.lines.empty()) texts.publications[static_cast<std::size_t>(c)] = node.lines[0];
        } else if (std::sscanf(node.name.c_str(), "fund-%d-%d%c", &c, &f, &tail) == 2 && c >= 1 &&
                   c <= fund_category_count && f >= 1 && f <= funds_per_category_max && !node.lines.empty()) {
            // Node names count from 1, the tables from 0: "fund-3-6" fills category 2, fund 5. The
            // first body line is the name and the rest becomes the description.
            texts.names[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(f - 1)] = node.lines[0];
            texts.descriptions[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(f - 1)] = joined(node.lines, 1);
        }
    }
}

bool in_table(int category, int fund) {
    // The category is tested before it indexes fund_counts, so the order of these conditions
    // matters.
    return category >= 0 && category < fund_category_count && fund >= 0 &&
           fund < fund_counts[static_cast<std::size_t>(category)];
}

} // namespace

const std::string& fund_name(int category, int fund) {
    if (!in_table(category, fund)) return empty;
    load();
    // The range is checked for the entry asked for, and only then is it mapped to the slot holding
    // its text: category 7, fund 1 reads category 4, fund 2.
    const FundRef r = fund_text_of(category, fund);
    return texts.names[static_cast<std::size_t>(r.category)][static_cast<std::size_t>(r.fund)];
}

const std::string& fund_description(int category, int fund) {
    if (!in_table(category, fund)) return empty;
    load();
    const FundRef r = fund_text_of(category, fund);
    return texts.descriptions[static_cast<std::size_t>(r.category)][static_cast<std::size_t>(r.fund)];
}

// An entry outside the table has an empty name and so gives 2.
int fund_width(int category, int fund) { return static_cast<int>(fund_name(category, fund).size()) + 2; }

const std::string& publication_name(int entry) {
    if (entry < 1 || entry > publication_count) return empty;
    load();
    return texts.publications[static_cast<std::size_t>(entry)];
}

const std::string& service_address_line(int line) {
    if (line < 0 || line >= address_line_count) return empty;
    load();
    return texts.address[static_cast<std::size_t>(line)];
}

void fund_texts_reset() { texts = FundTexts{}; }

} // namespace sections
