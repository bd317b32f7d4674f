// The steps that section 3's text screens share: the text screen, the light blue field,
// the title, the half-second pause, the prompt line and the panels in their places.
#pragma once
#include "ui/boxes.h"

#include <cstdint>

namespace sections {

constexpr uint8_t s3_field = 0x90;        // the screen's background, cleared to spaces
constexpr uint8_t s3_panel = 0xF0;
constexpr uint8_t s3_title_attribute = 0x1F;
constexpr uint8_t s3_prompt_attribute = 0x8F;
constexpr uint8_t s3_quiet_prompt = 0x80; // nodes 32 to 34
constexpr int s3_pause_ms = 500;
constexpr int s3_prompt_row = 24;

constexpr ui::Box s3_main_panel = {3, 3, 72, 17};
constexpr ui::Box s3_lower_panel = {3, 17, 72, 7};
// The fund checklist's scrolling view inside the main panel, and its buffer rows.
constexpr ui::Box s3_checklist_view = {5, 4, 69, 15};
constexpr int s3_checklist_rows = 50;

void s3_text_screen();                    // text display mode
void s3_clear();                          // the whole screen in the field colour
void s3_clear_rows(int first, int count, int columns = 80);
void s3_title(const char* title);         // pause, the title at column 4, row 1, pause
void s3_pause();
void s3_prompt(const char* node, int two_rows = 0, uint8_t attribute = s3_prompt_attribute);
void s3_clear_prompt();                   // row 24 in the field colour
void s3_show(const char* node);           // the node onto the screen
// The key through the navigation overlay's readers: an allowed one (wait), or any key,
// with a global code from the overlay added to the allowed set (read).
int s3_wait();
int s3_read();
// A global code of the overlay that the allowed key set holds: it ends a screen.
bool s3_allowed_jump(int key);

} // namespace sections
