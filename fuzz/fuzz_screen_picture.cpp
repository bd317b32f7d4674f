// Screen pictures from a file: loading (raw, run-length, LZW) and showing with every
// display effect.
#include "fuzz_machine.h"

#include "base/video.h"
#include "display/screen_picture.h"

#include <algorithm>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks the effect and the pace; the rest is the file.
    const int effect = data[0] % 32, pace = (data[0] >> 5) & 1;
    fuzz::fresh_run("P.SCP", data + 1, size - 1);
    fuzz::run_guarded([&] {
        display::video_set_mode(1);
        // Owned, so that a picture the program refuses to show (and ends on) is freed.
        std::unique_ptr<display::Picture, int (*)(display::Picture*)> p(display::scp_load("P.SCP"),
                                                                         display::scp_kill);
        if (!p) return;
        // A slide (effects 25-28) draws the picture anew for each of its rows or byte
        // columns, so it costs the picture's area times its longer side: it is shown for
        // pictures of up to an eighth of a screen, and larger ones come plainly (a full
        // screen's slide would cost a hundred times the reading).
        const int64_t h = std::min<int64_t>(p->header.height(), 200);
        const int64_t w = std::min<int64_t>(p->header.row_bytes(), 80);
        const bool slide = effect >= 25 && effect <= 28;
        const int shown = slide && h * w * std::max(h, w) > 50 * 40 * 100 ? 0 : effect;
        display::scp_disp(p.get(), 0, pace, 0, 0, shown);
        display::scp_disp(p.get(), 1, 0, 300, 190, 0);   // moved to the screen's far corner
    });
    return 0;
}
