// The letter to the investor service center: its text, built from the literature wanted,
// the funds marked and the sender form, and the viewer that shows it and prints it.
#pragma once
#include <string>

namespace sections {

constexpr int letter_column = 10, letter_row = 4, letter_width = 63, letter_rows = 16;
constexpr int letter_max_lines = 200;
constexpr int letter_text_right = 57;   // the last 5 columns of the window hold the bar

// The letter in the "|" line-break convention, from the state as it is now.
std::string letter_text();
// Builds the letter and shows it with the prompt node; returns the viewer's key.
int build_letter(const char* prompt_node);
// The text in a scrolling window; F7 prints it. Returns the key that left it.
int letter_viewer(const std::string& text, const char* prompt_node);

} // namespace sections
