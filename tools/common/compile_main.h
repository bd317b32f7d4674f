// The command line the one-source compilers share: `NAME -o OUTPUT SOURCE` reads SOURCE,
// compiles it, prints every error as "file:line: what is wrong" and writes OUTPUT.
// Exit status: 0 done, 1 a file could not be read or written or the source is wrong,
// 2 a malformed command line.
#pragma once

#include "common/host_files.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tools {

// `compile(text, source)` returns a result with `errors` and the file's bytes, which
// `bytes_of` picks out.
template <class Compile, class Bytes>
int compile_main(int argc, char** argv, const char* name, const char* output_name, Compile compile,
                 Bytes bytes_of) {
    std::string output, source;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-o" && i + 1 < argc) output = argv[++i];
        else if (source.empty() && a.rfind("-", 0) != 0) source = a;
        else source = output = "";
    }
    if (output.empty() || source.empty()) {
        std::fprintf(stderr, "usage: %s -o %s SOURCE.TXT\n", name, output_name);
        return 2;
    }
    const auto text = read_file_text(source);
    if (!text) {
        std::fprintf(stderr, "%s: cannot read %s\n", name, source.c_str());
        return 1;
    }
    const auto result = compile(*text, source);
    for (const std::string& e : result.errors) std::fprintf(stderr, "%s\n", e.c_str());
    if (!result.errors.empty()) return 1;
    if (!write_file_bytes(output, bytes_of(result))) {
        std::fprintf(stderr, "%s: cannot write %s\n", name, output.c_str());
        return 1;
    }
    return 0;
}

}  // namespace tools
