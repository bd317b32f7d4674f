// The console font compiler: the glyph source of the text screen's face (text art, see
// common/console_font_source.h) becomes a PSF2 font file.
//
//   consolefontc -o OUTPUT.PSF SOURCE.TXT
#include "common/console_font_source.h"
#include "common/host_files.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    std::string output, source;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "-o" && i + 1 < argc) output = argv[++i];
        else if (source.empty() && a.rfind("-", 0) != 0) source = a;
        else source = output = "";
    }
    if (output.empty() || source.empty()) {
        std::fputs("usage: consolefontc -o OUTPUT.PSF SOURCE.TXT\n", stderr);
        return 2;
    }
    const auto text = tools::read_file_text(source);
    if (!text) {
        std::fprintf(stderr, "consolefontc: cannot read %s\n", source.c_str());
        return 1;
    }
    const tools::ConsoleFontResult result = tools::console_font_compile(*text, source);
    for (const std::string& e : result.errors) std::fprintf(stderr, "%s\n", e.c_str());
    if (!result.errors.empty()) return 1;
    if (!tools::write_file_bytes(output, result.psf_file)) {
        std::fprintf(stderr, "consolefontc: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
