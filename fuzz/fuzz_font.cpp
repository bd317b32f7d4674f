// Fonts from a file: loading, registering, and drawing every glyph.
#include "fuzz_machine.h"

#include "base/video.h"
#include "text/font.h"
#include "text/graphics_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::fresh_run("F.SET", data, size);
    fuzz::run_guarded([] {
        display::video_set_mode(1);
        const int handle = text::REGISTER_FNT("F.SET");
        if (handle < 0 || text::SET_FONT(handle) != 0) return;
        for (int c = 0; c < 256; ++c) {
            text::glyph_width(c);
            // The first argument is c itself, as c stays below 256; the second wraps at 190, so c
            // = 200 gives 200 and 10.
            text::glyph_draw(c % 300, c % 190, 3, c, nullptr);
        }
        // Not reached if drawing throws pc::Exit; the next input's fresh_run resets the font state
        // either way.
        text::FNT_EJECT(handle);
    });
    return 0;
}
