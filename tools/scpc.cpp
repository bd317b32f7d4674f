// The screen-picture compiler: a drawing script becomes a ".scp" or ".scl" picture file,
// drawn with the program's own primitives and fonts (content/pictures/README.md).
//
//   scpc [--fonts=DIR] [--kind=A|C|X|Z] [--png=FILE] -o OUTPUT SOURCE
//
// --fonts names the directory of the compiled fonts (big16.set ...), needed for text;
// --kind overrides the script's kind; --png also writes what the program shows.
#include "common/picture_screen.h"
#include "common/picture_tool.h"

#include <string>

int main(int argc, char** argv) {
    tools::ScreenPictureOptions options;
    tools::PictureTool tool;
    tool.name = "scpc";
    tool.usage = "usage: scpc [--fonts=DIR] [--kind=A|C|X|Z] [--png=FILE] -o OUTPUT SOURCE";
    tool.option = [&](const std::string& a) {
        if (a.starts_with("--fonts=")) {
            options.fonts = a.substr(8);
            return true;
        }
        if (!a.starts_with("--kind=")) return false;
        const std::string k = a.substr(7);
        if (k.size() != 1 || std::string("ACXZ").find(k[0]) == std::string::npos) return false;
        options.kind = k[0];
        return true;
    };
    tool.compile = [&](const std::string& file, std::string_view source, std::vector<std::string>& errors) {
        tools::ScreenPictureResult result = tools::scp_compile(file, source, options);
        errors = std::move(result.errors);
        return std::move(result.file);
    };
    tool.preview = tools::scp_preview;
    return tools::picture_tool_main(tool, argc, argv);
}
