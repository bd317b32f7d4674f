// Writes a frame as a PNG file.
#pragma once
#include "pc/video.h"

#include <string>

namespace host {

bool png_write(const std::string& path, const pc::Frame& frame);

} // namespace host
