// Cell pictures from a file: loading, showing with every effect, compressing.
#include "fuzz_machine.h"

#include "base/video.h"
#include "display/cell_picture.h"

#include <algorithm>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int effect = data[0] % 16;
    fuzz::fresh_run("P.TCP", data + 1, size - 1);
    fuzz::run_guarded([&] {
        display::video_set_mode(0);
        std::unique_ptr<display::CellRecord, int (*)(display::CellRecord*)> r(display::tcp_load("P.TCP"),
                                                                               display::tcp_kill);
        if (!r) return;
        // The effects are shown for pictures of up to two screens of cells whose collapse
        // costs no more than a two-screen picture's: the explode and the collapse draw the
        // picture once for each of their windows (about half the height, or half the width
        // over the width-to-height step), so a long thin picture costs its length times its
        // area (a minute for 3 x 14,336 cells), which would leave the fuzzer waiting instead
        // of reading.
        const int64_t w = r->width(), h = r->height();
        const int64_t step = h > 0 ? std::clamp<int64_t>(w / h, 1, 10) : 1;
        const int64_t windows = std::max((h + 1) / 2, (w + 2 * step - 1) / (2 * step));
        if (w * h <= 2 * 80 * 25 && windows * w * h <= 40 * 2 * 80 * 25) {
            display::tcp_disp(r.get(), 0, effect);
            display::tcp_dissolve(r.get(), 0, 0, 0);
        }
        display::tcp_compress(r.get());
    });
    return 0;
}
