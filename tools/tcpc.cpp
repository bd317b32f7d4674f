// The cell-picture compiler: a cell script of text art and drawing commands becomes a
// ".tcp" or ".tcl" cell-picture file, drawn with the program's own cell operations and
// saved by its own writer (content/pictures/README.md).
//
//   tcpc [--plain] [--png=FILE] -o OUTPUT SOURCE
//
// --plain stores both streams plain instead of run-length coded where that is smaller;
// --png also writes what the program shows.
#include "common/picture_cells.h"
#include "common/picture_tool.h"

#include <string>

int main(int argc, char** argv) {
    tools::CellPictureOptions options;
    tools::PictureTool tool;
    tool.name = "tcpc";
    tool.usage = "usage: tcpc [--plain] [--png=FILE] -o OUTPUT SOURCE";
    tool.option = [&](const std::string& a) {
        if (a != "--plain") return false;
        options.plain = true;
        return true;
    };
    tool.compile = [&](const std::string& file, std::string_view source, std::vector<std::string>& errors) {
        tools::CellPictureResult result = tools::tcp_compile(file, source, options);
        errors = std::move(result.errors);
        return std::move(result.file);
    };
    tool.preview = tools::tcp_preview;
    return tools::picture_tool_main(tool, argc, argv);
}
