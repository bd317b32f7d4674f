// The fonts and the main resource text file, loaded once before the first screen and
// released after the last.
#pragma once
#include <array>

namespace frame {

// Registered in this order, which gives them the font handles 0 to 3; the empty entry
// ends the list.
constexpr std::array<const char*, 5> font_list = {"big16.set", "small9.set", "tiny7.set", "bold.set", ""};
constexpr int font_list_length = 4;
constexpr const char* main_resource_file = "calvo.res";

void load_text_assets();
void unload_text_assets();

} // namespace frame
