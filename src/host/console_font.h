// The console font that text mode is drawn with: a PSF (1 or 2, optionally gzipped) of
// 8 x 16 glyphs, in code page 437 order or mapped to it through its Unicode table.
#pragma once
#include <array>
#include <optional>
#include <string>

namespace host {

using ConsoleGlyphs = std::array<uint8_t, 256 * 16>;

// Loads `path`; nullopt with `error` set when it cannot be used.
std::optional<ConsoleGlyphs> console_font_load(const std::string& path, std::string& error);
// The default font of this machine (Debian's console-data default8x16), or nullopt with
// `error` saying what is missing.
std::optional<ConsoleGlyphs> console_font_default(std::string& error);

} // namespace host
