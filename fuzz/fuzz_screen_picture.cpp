// Screen pictures from a file: loading (raw, run-length, LZW) and showing with every
// display effect.
#include "fuzz_machine.h"

#include "base/video.h"
#include "display/screen_picture.h"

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
        display::scp_disp(p.get(), 0, pace, 0, 0, effect);
        display::scp_disp(p.get(), 1, 0, 300, 190, 0);   // moved to the screen's far corner
    });
    return 0;
}
