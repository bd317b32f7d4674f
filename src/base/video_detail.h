// What the units of the video layer share among themselves.
#pragma once
#include <cstdint>

namespace display {

uint16_t video_segment();   // the segment the cell operations address

} // namespace display
