// The archive tool: builds calvo.glb from member files, plain or appended to a DOS
// executable, and lists or extracts the members of an archive.
//
//   glibtool create ARCHIVE [--exe=PROGRAM.EXE | --stub] [NAME=]FILE...
//   glibtool list ARCHIVE
//   glibtool extract ARCHIVE [--dir=DIR] [NAME...]
//   glibtool stub PROGRAM.EXE
#include "common/glib_archive.h"
#include "common/host_files.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Dispatches one of four subcommands, each of which gets the arguments after its own name and
// returns the process exit status. Archives are handled whole in memory: create gathers named
// contents, has them built into archive bytes, optionally joins those to an executable, and writes
// the result last. Listing and extracting share one open step that reads, parses and reports its
// own errors. Status 1 means the work failed, 2 that the command line was not understood.
constexpr int exit_failure = 1, exit_usage = 2;

int usage() {
    std::fputs("usage: glibtool create ARCHIVE [--exe=PROGRAM.EXE | --stub] [NAME=]FILE...\n"
               "       glibtool list ARCHIVE\n"
               "       glibtool extract ARCHIVE [--dir=DIR] [NAME...]\n"
               "       glibtool stub PROGRAM.EXE\n"
               "Member names are DOS 8.3 names, stored in upper case; at most 512 members.\n",
               stderr);
    return exit_usage;
}

// Returns the failure status so that a caller can report and leave in one statement; open_archive
// uses it for the message alone.
int fail(const std::string& message) {
    std::fprintf(stderr, "glibtool: %s\n", message.c_str());
    return exit_failure;
}

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

int create(const std::vector<std::string>& args) {
    if (args.empty()) return usage();
    const fs::path archive = args[0];
    std::string exe_path;
    bool stub = false;
    std::vector<tools::GlibMember> members;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (starts_with(a, "--exe=")) {
            exe_path = a.substr(6);
            continue;
        }
        if (a == "--stub") {
            stub = true;
            continue;
        }
        if (starts_with(a, "--")) return usage();
        // The first '=' splits the argument: "A.TXT=src/x=1.txt" stores src/x=1.txt as A.TXT.
        // Without one, the name is the last part of the path. A path that itself contains '='
        // therefore needs an explicit name in front.
        const auto eq = a.find('=');
        const std::string file = eq == std::string::npos ? a : a.substr(eq + 1);
        const std::string name = eq == std::string::npos ? fs::path(a).filename().string() : a.substr(0, eq);
        auto content = tools::read_file_bytes(file);
        if (!content) return fail("cannot read " + file);
        members.push_back({name, std::move(*content)});
    }
    // Tested after the loop so that the two options conflict in either order. An empty "--exe="
    // counts as not given.
    if (stub && !exe_path.empty()) return fail("--exe and --stub exclude each other");
    std::string error;
    auto bytes = tools::glib_build(members, error);
    if (!bytes) return fail(archive.string() + ": " + error);
    if (stub || !exe_path.empty()) {
        tools::Bytes exe = tools::glib_dos_stub();
        if (!exe_path.empty()) {
            auto read = tools::read_file_bytes(exe_path);
            if (!read) return fail("cannot read " + exe_path);
            exe = std::move(*read);
        }
        bytes = tools::glib_append_to_executable(exe, *bytes, error);
        if (!bytes) return fail((exe_path.empty() ? std::string("the stub") : exe_path) + ": " + error);
    }
    if (!tools::write_file_bytes(archive, *bytes)) return fail("cannot write " + archive.string());
    return 0;
}

// An empty result means the message is already printed, so callers just return exit_failure.
std::optional<std::vector<tools::GlibMember>> open_archive(const std::string& path) {
    auto file = tools::read_file_bytes(path);
    if (!file) {
        fail("cannot read " + path);
        return std::nullopt;
    }
    std::string error;
    auto members = tools::glib_parse(*file, error);
    if (!members) fail(path + ": " + error);
    return members;
}

int list(const std::vector<std::string>& args) {
    if (args.size() != 1) return usage();
    const auto members = open_archive(args[0]);
    if (!members) return exit_failure;
    // Twelve columns hold the longest 8.3 name: 8 + 1 + 3.
    for (const auto& m : *members) std::printf("%-12s %10zu\n", m.name.c_str(), m.content.size());
    return 0;
}

int extract(const std::vector<std::string>& args) {
    if (args.empty()) return usage();
    fs::path dir = ".";
    std::vector<std::string> wanted;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (starts_with(args[i], "--dir=")) dir = args[i].substr(6);
        else if (starts_with(args[i], "--")) return usage();
        else {
            std::string error;
            // Requested names go through the library's name check first, because the lookup below
            // compares strings exactly.
            auto name = tools::glib_member_name(args[i], error);
            if (!name) return fail(error);
            wanted.push_back(*name);
        }
    }
    const auto members = open_archive(args[0]);
    if (!members) return exit_failure;
    const std::set<std::string> chosen(wanted.begin(), wanted.end());
    // Names still to be found. Asking for A.TXT and B.TXT when only A.TXT is present writes A.TXT,
    // leaves B.TXT here and ends in failure. With no names requested, both sets are empty and
    // every member is taken.
    std::set<std::string> left = chosen;
    std::set<std::string> written;
    for (const auto& m : *members) {
        if (!chosen.empty() && !chosen.count(m.name)) continue;
        // A name given twice in the archive: the program reads the first; so does this.
        if (!written.insert(m.name).second) continue;
        left.erase(m.name);
        // The names are checked 8.3 names: no separator, nothing that leaves `dir`.
        if (!tools::write_file_bytes(dir / m.name, m.content)) return fail("cannot write " + (dir / m.name).string());
    }
    // Only the first missing name in sorted order is reported, after the members that were found
    // have been written.
    if (!left.empty()) return fail("no member " + *left.begin() + " in " + args[0]);
    return 0;
}

int write_stub(const std::vector<std::string>& args) {
    if (args.size() != 1) return usage();
    if (!tools::write_file_bytes(args[0], tools::glib_dos_stub())) return fail("cannot write " + args[0]);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    // With the command alone this range is empty, which is why each subcommand checks its argument
    // count before using args[0].
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "create") return create(args);
    if (command == "list") return list(args);
    if (command == "extract") return extract(args);
    if (command == "stub") return write_stub(args);
    return usage();
}
