// The console font compiler: the glyph source of the text screen's face (text art, see
// common/console_font_source.h) becomes a PSF2 font file.
//
//   consolefontc -o OUTPUT.PSF SOURCE.TXT
#include "common/compile_main.h"
#include "common/console_font_source.h"

int main(int argc, char** argv) {
    return tools::compile_main(argc, argv, "consolefontc", "OUTPUT.PSF", tools::console_font_compile,
                               [](const tools::ConsoleFontResult& r) -> const auto& { return r.psf_file; });
}
