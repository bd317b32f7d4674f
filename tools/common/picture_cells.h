// The cell-picture compiler: a cell script (content/pictures/README.md) of text art and
// drawing commands is drawn on the stand-in machine's 80 x 25 text screen with the
// program's own cell operations and panels, the rectangle is captured with tcp_get, run-
// length coded where tcp_compress finds it smaller, and written by tcp_save.
// The compiler uses the machine: it resets it before and after, so a caller that had
// booted one boots it again afterwards.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct CellPictureOptions {
    bool plain = false;   // true: both streams stored plain, without tcp_compress
};

struct CellPictureResult {
    std::vector<uint8_t> file;          // the cell-picture file; empty after errors
    std::vector<std::string> errors;    // "FILE:LINE: what is wrong"
};

// Compiles the script `source`; `file` names it in the messages.
CellPictureResult tcp_compile(const std::string& file, std::string_view source, const CellPictureOptions& options = {});

// Loads the cell-picture file with the program's loader, shows it on a cleared text
// screen and writes the screen as a PNG (the host's console font, 640 x 400).
bool tcp_preview(const std::vector<uint8_t>& file, const std::filesystem::path& png, std::string& error);

} // namespace tools
