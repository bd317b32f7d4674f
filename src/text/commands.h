// The actions of the dot-commands, one dispatcher per display mode (command kinds of
// command_names.h).
#pragma once

namespace text {

// Graphics mode (display mode not 0). Kinds it does not know end the program (255).
void command_graphics(int kind, int value);
// Text mode: kinds without a text-mode action print the "What is going on" line.
void command_text(int kind, int value);

// Where the text-mode answer commands keep their values (cmdproc.cpp).
void store_answer_count(int value);
void store_correct_answer(int value);

} // namespace text
