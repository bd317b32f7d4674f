// What the cell-picture records and their display effects share inside the display folder.
#pragma once
#include "display/cell_picture.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace display::detail {

// The largest number of cells a header can count (a 16-bit field).
constexpr long tcp_max_cells = 0xFFFF;
constexpr uint8_t blank_character = ' ', blank_attribute = 0x07;

// False when the failure counter of the tests says that this allocation fails.
bool tcp_allocation_allowed();
// A zeroed buffer of `size` bytes, or null when the allocation fails (also when the
// failure counter of the tests says so).
std::unique_ptr<uint8_t[]> tcp_allocate(std::size_t size);

// The cells of a record as cell_restore reads them: 2 prefix bytes, then width x height
// cells. The record's own cells buffer when it holds them all; otherwise a copy made
// from what it has (cells, plain streams) with spaces in attribute 07h for the rest.
// A null record stands for a blank 80 x 25 screen when `blank_screen` is set.
struct CellSource {
    const uint8_t* block = nullptr;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> copy;

    const uint8_t* cell(int row, int column) const {
        return block + tcp_prefix + (static_cast<std::size_t>(row) * width + column) * 2;
    }
};
// False when there is nothing to draw (null record without `blank_screen`, or a
// rectangle larger than a header can count).
bool cell_source(const CellRecord* record, bool blank_screen, CellSource& source);

} // namespace display::detail
