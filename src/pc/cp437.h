// Code page 437, the character set of the PC's screen and printer, in Unicode.
#pragma once
#include <cstdint>
#include <string>

namespace pc {

// The Unicode code point that code page 437 byte `c` shows: 01h-1Fh and 7Fh are the
// symbols the screen draws for them (☺ ... ⌂); 00h is shown as a space.
char32_t cp437_to_unicode(uint8_t c);

// Appends code point `u` as UTF-8.
void append_utf8(std::string& out, char32_t u);

} // namespace pc
