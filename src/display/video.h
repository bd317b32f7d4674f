// The video layer: adapter identification, the two display modes and their palettes,
// the text cursor, retrace waits and the operations on rectangles of text cells.
#pragma once
#include <cstdint>

namespace display {

enum AdapterType : uint8_t { adapter_none = 0, adapter_mda = 1, adapter_cga = 2, adapter_ega = 3,
                             adapter_mcga = 4, adapter_vga = 5, adapter_hercules = 128 };

// The current video set-up. Screen code combines `segment` with the offsets from screen_addr, and
// the critical-error handler takes display_mode 1 as graphics and any other value, the initial -1
// included, as text.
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

void video_detect();
int video_is_mono();
void video_text_colours();
void video_set_mode(int mode);
int video_get_mode();
void video_mark_mode(int mode);
int display_switch(int mode);
void graphics_wipe(uint8_t fill, int pause);

void cursor_hide();
void cursor_set_shape(uint16_t shape);
void cursor_move(int row, int column);

void retrace_wait();
void retrace_wait_line(int count);

// Mind the argument order: the put, write and shade calls take the row first, while save, restore,
// fill and frame take the column first.
void cell_put(uint8_t character, uint8_t attribute, int row, int column, int count);
void cell_put_char(uint8_t character, int row, int column, int count);
int cell_write(const char* text, uint8_t attribute, int row, int column);
// The critical-error box passes a buffer of 2 + 2 * 29 = 60 bytes for a strip of 29 cells.
void cell_save(int column, int row, int width, int height, uint8_t* buffer);
void cell_restore(int column, int row, int width, int height, const uint8_t* buffer);
void cell_fill(int column, int row, int width, int height, uint8_t character, uint8_t attribute);
void cell_fill_attr(int column, int row, int width, int height, uint8_t attribute);
void cell_frame(int column, int row, int width, int height, int style, uint8_t attribute);
void cell_shade(int row, int column, int count);
void window_shade(int row, int column, int count, uint8_t* cells, int width);
void text_clear(uint8_t attribute);

int effect_pace(int value, int a, int b);

} // namespace display
