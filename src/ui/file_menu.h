// The file picker: the disk files that match a pattern, in a scroll menu.
#pragma once
#include "ui/boxes.h"

#include <cstdint>

namespace ui {

constexpr int file_name_size = 13;   // an 8.3 name with its dot and terminator

// Lists the normal files that match `pattern` (DOS wildcards, optionally with a drive and
// a directory) in the order DOS finds them, shows the prompt line from `prompt_node` and
// lets the user choose one. Returns 0 when nothing matches (nothing drawn, `result`
// untouched); else 1 with the chosen name (upper case, name.ext) in `result`, or an empty
// `result` for Esc. `result` holds at least file_name_size bytes.
int file_mnu(const Box& box, uint8_t attribute, uint8_t highlight, const char* pattern, char* result,
             const char* prompt_node);

} // namespace ui
