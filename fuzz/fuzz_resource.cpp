// Resource text: the node index (names, sorting, the 500-node limit) and reading lines.
#include "fuzz_machine.h"

#include "data/resource.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::fresh_run("F.RES", data, size);
    fuzz::run_guarded([&] {
        data::res_load("F.RES");
        // Every node name the text holds, and some it does not.
        std::string text(reinterpret_cast<const char*>(data), size);
        std::size_t at = 0;
        int tries = 0;
        while ((at = text.find('*', at)) != std::string::npos && ++tries < 50) {
            std::size_t end = text.find_first_of("\r\n", at);
            std::string name = text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
            at = end == std::string::npos ? text.size() : end;
            if (data::res_find(name.c_str()) != 0) continue;
            char line[512];
            for (int n = 0; n < 1000 && data::res_getline(line, sizeof line) > 0; ++n) {
            }
        }
        data::res_find("no-such-node");
    });
    return 0;
}
