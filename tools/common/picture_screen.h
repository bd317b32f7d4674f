// The screen-picture compiler: a drawing script (content/pictures/README.md) is drawn on
// the stand-in machine in graphics mode with the program's own primitives and fonts, the
// picture's rectangle is captured with scp_get, and the rows are stored in one of the
// picture kinds: 'A' raw, 'C' run-length, 'Z' LZW, 'X' run-length for the XOR draw.
// The compiler uses the machine: it resets it before and after, so a caller that had
// booted one boots it again afterwards.
#pragma once
#include "display/screen_picture.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

struct ScreenPictureOptions {
    // The directory that holds the compiled fonts: big16.set, small9.set, tiny7.set and
    // bold.set. Empty: scripts that draw text are refused.
    std::filesystem::path fonts;
    // 'A', 'C', 'X' or 'Z' overrides the script's `kind` line; 0 keeps it. A script
    // without one gets the smallest of 'A', 'C' and 'Z'.
    char kind = 0;
};

struct ScreenPictureResult {
    std::vector<uint8_t> file;          // the picture file; empty after errors
    char kind = 0;                      // the kind it was stored in
    std::vector<std::string> errors;    // "FILE:LINE: what is wrong"
};

// Compiles the script `source`; `file` names it in the messages.
ScreenPictureResult scp_compile(const std::string& file, std::string_view source,
                                const ScreenPictureOptions& options = {});

// The picture file of the header `header` (as scp_make builds it) and its expanded rows
// in `kind`: the header with the kind and stored length set, then the stored data.
// Nullopt with `error` set when the stored data would pass the 16000-byte input buffer.
std::optional<std::vector<uint8_t>> scp_file_of(const display::ScpHeader& header, std::span<const uint8_t> rows,
                                                char kind, std::string& error);

// The run-length form of `bytes` (as data::rle_encode writes it), also where it comes
// out longer than the bytes themselves.
std::vector<uint8_t> rle_encode_any(std::span<const uint8_t> bytes);

// Loads the picture file with the program's loader, shows it on a black graphics screen
// (effect 29 for an 'X' picture, else the plain copy) and writes the screen as a PNG.
bool scp_preview(const std::vector<uint8_t>& file, const std::filesystem::path& png, std::string& error);

} // namespace tools
