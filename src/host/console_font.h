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
// The file name of the program's own console font in the data set.
inline constexpr const char* console_font_file = "console8x16.psf";
// The program's own console font (code page 437, drawn for it): console8x16.psf in
// `data_dir`, else in the data set of the installation or the build; nullopt with
// `error` set when there is none.
std::optional<ConsoleGlyphs> console_font_default(const std::string& data_dir, std::string& error);
// The same from the data set of the installation or the build alone.
std::optional<ConsoleGlyphs> console_font_default(std::string& error);

} // namespace host
