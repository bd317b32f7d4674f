// Node 22: the fund picker (when prospectuses are wanted), the sender form and the letter.
// Section 4 calls it with 131 for the fund picker alone.
#pragma once
#include "base/keyboard.h"
#include "ui/edit_field_record.h"

#include <array>

namespace sections {

using ui::key_f10;
constexpr int sender_column = 24;
inline constexpr std::array<int, 7> sender_rows = {8, 10, 11, 12, 13, 14, 15};
inline constexpr std::array<int, 7> sender_widths = {30, 30, 30, 30, 30, 12, 30};

// The sender form's field table (7 fields and the end record) on the state's buffers.
const ui::Field* sender_fields();

// Entered with `code`; 131 is section 4's mode. Returns 27, 136 (back to the literature
// menu), a jump code or the letter viewer's key.
int fund_and_letter(int code);

} // namespace sections
