// The library archive: its directory, member lookup, and reading members through the
// shared reader (never past a member's end).
#include "fuzz_machine.h"

#include "base/lib_error.h"
#include "data/archive.h"
#include "data/member_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::fresh_run("CALVO.GLB", data, size);
    fuzz::run_guarded([] {
        display::lib_error_mode(1);   // as during start-up: errors come back as codes
        if (data::glib_open("CALVO.GLB") != 0) return;
        for (const char* name : {"calvo.res", "BIG16.SET", "02.scp", "nothing", ""}) {
            // A name the directory lacks is reported once, not again by the reader.
            if (data::glib_find(name) == 0) continue;
            data::MemberReader reader;
            if (!reader.open(name)) continue;
            uint8_t buffer[4096];
            while (reader.read(buffer, sizeof buffer) > 0) {
            }
            reader.close();
        }
    });
    return 0;
}
