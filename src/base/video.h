// The video layer: adapter identification, the two display modes and their palettes,
// the text cursor, retrace waits and the operations on rectangles of text cells.
// Cell operations address the video segment straight; coordinates are 0-based columns
// (0..79) and rows (0..24) and are not checked: callers keep inside 80 x 25.
#pragma once
#include <cstdint>

namespace display {

enum AdapterType : uint8_t { adapter_none = 0, adapter_mda = 1, adapter_cga = 2, adapter_ega = 3,
                             adapter_mcga = 4, adapter_vga = 5, adapter_hercules = 128 };

enum DisplayType : uint8_t { display_none = 0, display_mono = 1, display_cga = 2, display_ega = 3,
                             display_ps2_mono = 4, display_ps2_colour = 5 };

struct VideoState {
    uint8_t primary_adapter = 0;
    uint8_t secondary_adapter = 0;
    uint8_t primary_display = 0;
    uint8_t secondary_display = 0;
    int16_t display_mode = -1;
    uint16_t segment = 0xB800;
};
const VideoState& video_state();
void video_state_reset();

constexpr uint16_t cursor_underline = 0x0607, cursor_block = 0x0407, cursor_hidden = 0x2000;

void video_detect();          // fills the adapter and display fields
int video_is_mono();          // 1 when the BIOS video mode is 7
void video_text_colours();    // start-up: blinking off, text colour 12 pure red
void video_set_mode(int mode);   // display mode 0..4; others report and fall back to mode 2
int video_get_mode();
void video_mark_mode(int mode);  // stores a mode number without touching the hardware
int display_switch(int mode);    // returns the previous mode
void graphics_wipe(uint8_t fill, int pause);   // fills the graphics screen bottom-up, row by row

void cursor_hide();
void cursor_set_shape(uint16_t shape);
void cursor_move(int row, int column);   // row 25, column 80 parks it off the screen

void retrace_wait();              // returns at the start of a vertical retrace
void retrace_wait_line(int count); // returns about scan line `count` after a vertical retrace

void cell_put(uint8_t character, uint8_t attribute, int row, int column, int count);
void cell_put_char(uint8_t character, int row, int column, int count);
int cell_write(const char* text, uint8_t attribute, int row, int column);
// `buffer` gets a width byte, a height byte, then width x height cells (character, attribute).
void cell_save(int column, int row, int width, int height, uint8_t* buffer);
// Reads the cells from `buffer` + 2, past the prefix that cell_save writes.
void cell_restore(int column, int row, int width, int height, const uint8_t* buffer);
void cell_fill(int column, int row, int width, int height, uint8_t character, uint8_t attribute);
void cell_fill_attr(int column, int row, int width, int height, uint8_t attribute);
// Outline in style 0 single, 1 double, 3 heavy left and bottom, any other plain ASCII.
void cell_frame(int column, int row, int width, int height, int style, uint8_t attribute);
void cell_shade(int row, int column, int count);
// The shading rule on a window's cell buffer of `width` cells a row.
void window_shade(int row, int column, int count, uint8_t* cells, int width);
void text_clear(uint8_t attribute);

// The pause of one step of a display effect, in key_pause units.
int effect_pace(int value, int a, int b);

// The shading rule on one attribute.
constexpr uint8_t shade_attribute(uint8_t attribute) {
    return (attribute & 0x80) ? (attribute & 0x77) : (attribute & 0x07);
}

} // namespace display
