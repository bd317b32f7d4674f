/*
 * Turns manifest text into entries and checks them against a data directory with the program's own
 * loaders. manifest_parse works on the text alone and goes on after a bad line, so one call
 * reports the malformed lines together. content_check does its work inside with_loaders and opens
 * the archive first; if that fails, it looks nothing else up. What the loaders print collects in
 * the QuietHost, and printed() turns it into one line for the problem list.
 */
#include "common/manifest.h"

#include "common/program_run.h"
#include "common/quiet_host.h"
#include "common/res_assemble.h"
#include "data/archive.h"
#include "data/file_layer.h"
#include "data/memfile.h"
#include "data/resource.h"
#include "base/lib_error.h"
#include "pc/machine.h"

#include <array>
#include <cctype>
#include <sstream>

namespace tools {

namespace {

struct KindName {
    ManifestKind kind;
    const char* file;
};
constexpr std::array<KindName, 3> kinds = {{
    {ManifestKind::calvo_res, "calvo.res"},
    {ManifestKind::calvo2_res, "calvo2.res"},
    {ManifestKind::archive_member, "calvo.glb"},
}};

// Only a is lowered, so b must already be in lower case, as the names in the kinds table are.
// "CALVO.RES" matches "calvo.res", but a table entry with a capital would never match.
bool same_folded(const std::string& a, const char* b) {
    if (a.size() != std::char_traits<char>::length(b)) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

// Runs `f` with the program's loaders over drive C:, which shows `data_dir` read-only.
// A fatal error of a loader ends `f` with the program's exit status; false then.
template <class F> bool with_loaders(const std::filesystem::path& data_dir, QuietHost& host, F&& f) {
    return with_fresh_program(data_dir, host, [&] {
        display::lib_error_mode(1);   // archive failures come back as codes
        f();
    });
}

// Joins the console text into one line and cuts trailing blanks: "No file\r\n" becomes " (the
// program said: No file)". Without output the result is empty, so callers append it without a
// test.
std::string printed(const QuietHost& host) {
    std::string text = host.console;
    std::string out;
    for (char c : text)
        if (c != '\r') out += c == '\n' ? ' ' : c;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out.empty() ? "" : " (the program said: " + out + ")";
}

} // namespace

const char* manifest_kind_file(ManifestKind kind) {
    for (const KindName& k : kinds)
        if (k.kind == kind) return k.file;
    return "";
}

// Good lines are returned even when others fail, so a caller has to look at errors as well.
// Messages are appended to errors; what it already holds stays.
std::vector<ManifestEntry> manifest_parse(const std::string& text, const std::string& file,
                                          std::vector<std::string>& errors) {
    std::vector<ManifestEntry> out;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string kind, name, extra;
        words >> kind;
        // The first word decides, so an indented "#" also begins a comment.
        if (kind.empty() || kind[0] == '#') continue;
        const std::string where = file + ":" + std::to_string(number);
        // The third word is read only to be refused: "calvo.res node # note" is an error, as a
        // comment cannot follow an entry.
        words >> name >> extra;
        const KindName* found = nullptr;
        for (const KindName& k : kinds)
            if (same_folded(kind, k.file)) found = &k;
        if (!found) {
            errors.push_back(where + ": \"" + kind + "\" is not calvo.res, calvo2.res or calvo.glb");
            continue;
        }
        if (name.empty() || !extra.empty()) {
            errors.push_back(where + ": one name follows the file name");
            continue;
        }
        out.push_back({found->kind, name, where});
    }
    return out;
}

std::vector<std::string> content_check(const std::filesystem::path& data_dir,
                                       const std::vector<ManifestEntry>& manifest) {
    std::vector<std::string> problems;
    QuietHost host;
    const bool ran = with_loaders(data_dir, host, [&] {
        if (data::glib_open("calvo.glb") != 0) {
            problems.push_back("calvo.glb: the program cannot open it as a library archive" + printed(host));
            return;
        }
        // A result of zero or less counts as not found.
        for (const ManifestEntry& e : manifest)
            if (e.kind == ManifestKind::archive_member && data::glib_find(e.name.c_str()) <= 0)
                problems.push_back(e.where + ": member " + e.name + " is not in calvo.glb");

        for (ManifestKind kind : {ManifestKind::calvo_res, ManifestKind::calvo2_res}) {
            const char* file = manifest_kind_file(kind);
            // The bytes as the program reads them: the archive's member, or the loose file.
            data::MemFile* memory = data::memf_init(file);
            const ResResult checked =
                res_check_compiled(std::span<const uint8_t>(memory->data.get(), memory->length), file);
            // The check reads straight from this buffer, so it is released only afterwards.
            data::memf_kill(memory);
            problems.insert(problems.end(), checked.errors.begin(), checked.errors.end());
            // A file that fails the check is not loaded, and its names are not reported as missing
            // on top of its errors.
            if (!checked.errors.empty()) continue;
            data::res_load(file);
            for (const ManifestEntry& e : manifest)
                if (e.kind == kind && data::res_find(e.name.c_str()) != 1)
                    problems.push_back(e.where + ": node " + e.name + " is not in " + file);
        }
    });
    // Problems found before a fatal stop stay in the list; this one is added behind them.
    if (!ran) problems.push_back(data_dir.string() + ": the program could not load the data set" + printed(host));
    return problems;
}

} // namespace tools
