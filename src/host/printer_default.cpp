#include "host/printer_default.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <unistd.h>

namespace host {

namespace {

// The executable `name` in one of the folders of `path_list`, or empty.
std::string find_program(const std::string& path_list, const char* name) {
    std::string_view rest = path_list;
    while (true) {
        const std::size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        if (!dir.empty()) {
            const std::filesystem::path candidate = std::filesystem::path(dir) / name;
            std::error_code ec;
            if (std::filesystem::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0)
                return candidate.string();
        }
        if (colon == std::string_view::npos) return {};
        rest.remove_prefix(colon + 1);
    }
}

// `text` as one word of the shell.
std::string shell_quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

// What a command writes on its standard output; nothing when it cannot run or fails.
std::optional<std::string> command_output(const std::string& command) {
    std::fflush(nullptr);
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string out;
    char buffer[256];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0 && out.size() < 4096) out.append(buffer, n);
    const int status = pclose(pipe);
    if (status != 0) return std::nullopt;
    return out;
}

} // namespace

std::optional<pc::PrinterConfig> cups_printer(const std::string& path_list) {
    const std::string lp = find_program(path_list, "lp");
    const std::string lpstat = find_program(path_list, "lpstat");
    if (lp.empty() || lpstat.empty()) return std::nullopt;
    // The C locale keeps lpstat's answer in the words looked for here.
    const auto answer = command_output("LC_ALL=C " + shell_quoted(lpstat) + " -d 2>/dev/null");
    constexpr std::string_view said = "system default destination:";
    const std::size_t at = answer ? answer->find(said) : std::string::npos;
    if (at == std::string::npos) return std::nullopt;
    std::string name = answer->substr(at + said.size());
    name = name.substr(0, name.find('\n'));
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.erase(0, 1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\r')) name.pop_back();
    // -s: no "request id" line; the destination is told by the program itself.
    return pc::PrinterConfig{pc::PrinterConfig::Kind::pipe, shell_quoted(lp) + " -s",
                             name.empty() ? "the default printer" : "printer " + name};
}

pc::PrinterConfig default_printer(bool headless) {
    if (!headless) {
        const char* path = std::getenv("PATH");
        if (auto cups = cups_printer(path ? path : "")) return *cups;
    }
    return {pc::PrinterConfig::Kind::text, default_print_file, ""};
}

} // namespace host
