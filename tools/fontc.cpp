// The font compiler: a glyph source (text art, see common/font_source.h) becomes the
// ".set" font file that the program loads.
//
//   fontc -o OUTPUT.SET SOURCE.TXT
#include "common/compile_main.h"
#include "common/font_source.h"

int main(int argc, char** argv) {
    return tools::compile_main(argc, argv, "fontc", "OUTPUT.SET", tools::font_compile,
                               [](const tools::FontResult& r) -> const auto& { return r.set_file; });
}
