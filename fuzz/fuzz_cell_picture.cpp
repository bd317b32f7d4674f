// Cell pictures from a file: loading, showing with every effect, compressing.
#include "fuzz_machine.h"

#include "base/video.h"
#include "display/cell_picture.h"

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
        // The effects are shown for pictures of up to two screens of cells: the explode
        // takes time in height squared times width (a minute for 3 x 14,336 cells), which
        // would leave the fuzzer waiting instead of reading.
        if (int64_t{r->width()} * r->height() <= 2 * 80 * 25) {
            display::tcp_disp(r.get(), 0, effect);
            display::tcp_dissolve(r.get(), 0, 0, 0);
        }
        display::tcp_compress(r.get());
    });
    return 0;
}
