// Text lines as the command processor runs them: dot-commands with any values and text
// with escapes, laid out in both display modes.
#include "fuzz_machine.h"

#include "base/video.h"
#include "text/cmdproc.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int mode = data[0] & 1;
    fuzz::fresh_run("EMPTY", nullptr, 0);
    fuzz::run_guarded([&] {
        display::video_set_mode(mode);
        std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
        std::size_t at = 0;
        while (at <= text.size()) {
            std::size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(at, std::min<std::size_t>(end - at, 511));
            text::do_text(line.c_str());
            at = end + 1;
        }
    });
    return 0;
}
