// Workbook messages: a resource text node shown in a box until the user presses Space or
// the given key.
#pragma once

namespace workbook {

int message_box(const char* node, int key);   // returns the key that closed the box

} // namespace workbook
