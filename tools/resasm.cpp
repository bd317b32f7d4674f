// The resource assembler: resource text sources (LF line ends) become one DOS resource
// file (CR LF), after the checks that keep it loadable by the program.
//
//   resasm -o OUTPUT SOURCE...      the sources are joined in the order given
#include "common/host_files.h"
#include "common/res_assemble.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::string output;
    std::vector<tools::ResSource> sources;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-o" && i + 1 < argc) {
            output = argv[++i];
            continue;
        }
        auto text = tools::read_file_text(a);
        if (!text) {
            std::fprintf(stderr, "resasm: cannot read %s\n", a.c_str());
            return 1;
        }
        sources.push_back({a, std::move(*text)});
    }
    if (output.empty() || sources.empty()) {
        std::fputs("usage: resasm -o OUTPUT SOURCE...\n", stderr);
        return 2;
    }
    const tools::ResResult result = tools::res_assemble(sources);
    for (const std::string& e : result.errors) std::fprintf(stderr, "%s\n", e.c_str());
    if (!result.errors.empty()) return 1;
    if (!tools::write_file_bytes(output, result.dos_text)) {
        std::fprintf(stderr, "resasm: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
