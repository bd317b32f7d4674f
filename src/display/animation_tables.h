// The picture sequences of the program, as constant data.
#pragma once
#include "display/animation.h"

namespace display::anim_tables {

// Builds the program's picture sequences at compile time: arrays of frames, each wrapped by
// forwards_once into a table that plays it one time. A frame lists file, pace, effect and hold,
// and one with only a file leaves the other values at zero. Loaded pictures are fetched by their
// 1-based place, so the order within an array matters to callers as well as to the player.
inline constexpr AnimFrame opening_frames[] = {
    {"mm-title.scl", 50, 9, 0}, {"mm1.scl", 30, 20, 0}, {"mm2.scl", 30, 20, 0},
    {"mm3.scl", 30, 20, 0},     {"mm4.scl", 30, 20, 0}, {"mm5.scl", 30, 20, 0},
};
inline constexpr AnimFrame main_menu_entry_frames[] = {
    {"mm1.scl"}, {"mm2.scl"}, {"mm3.scl"}, {"mm4.scl"}, {"mm5.scl"},
};
inline constexpr AnimFrame main_menu_highlight_frames[] = {
    {"mmh1.scl"}, {"mmh2.scl"}, {"mmh3.scl"}, {"mmh4.scl"}, {"mmh5.scl"},
};
inline constexpr AnimFrame sec1_mm_frames[] = {
    {"s1-title.scl", 50, 9, 0}, {"s1-mm1.scl", 30, 20, 0}, {"s1-mm2.scl", 30, 20, 0},
    {"s1-mm3.scl", 30, 20, 0},  {"s1-mm4.scl", 30, 20, 0},
};
inline constexpr AnimFrame sec1_menu_entry_frames[] = {
    {"s1-mm1.scl"}, {"s1-mm2.scl"}, {"s1-mm3.scl"}, {"s1-mm4.scl"},
};
inline constexpr AnimFrame sec1_menu_highlight_frames[] = {
    {"s1-mmh1.scl"}, {"s1-mmh2.scl"}, {"s1-mmh3.scl"}, {"s1-mmh4.scl"},
};
// A hold of 100 is 1000 ms, so the seven pictures are held for up to 7 seconds in all, less when
// keys cut holds short.
inline constexpr AnimFrame sec1_graph_frames[] = {
    {"1142d_a.scl", 50, 1, 100}, {"1142d_b.scl", 30, 20, 100}, {"1142d_c.scl", 30, 20, 100},
    {"1142d_d.scl", 30, 20, 100}, {"1142d_e.scl", 30, 20, 100}, {"1142d_f.scl", 30, 20, 100},
    {"1142d_g.scl", 30, 20, 100},
};

// Taking the array by reference keeps its size N, so the table's count equals the length of its
// span. The span only points at the array, which must outlive the table.
template <std::size_t N>
constexpr AnimTable forwards_once(const char* name, const AnimFrame (&frames)[N]) {
    return AnimTable{name, static_cast<uint16_t>(N), anim_forwards, 1, frames};
}

inline constexpr AnimTable opening = forwards_once("opening", opening_frames);
inline constexpr AnimTable main_menu_entries = forwards_once("opening", main_menu_entry_frames);
inline constexpr AnimTable main_menu_highlights = forwards_once("opening", main_menu_highlight_frames);
inline constexpr AnimTable sec1_mm = forwards_once("sec1_mm", sec1_mm_frames);
inline constexpr AnimTable sec1_menu_entries = forwards_once("opening", sec1_menu_entry_frames);
inline constexpr AnimTable sec1_menu_highlights = forwards_once("opening", sec1_menu_highlight_frames);
inline constexpr AnimTable sec1_graph = forwards_once("sec1_graph", sec1_graph_frames);

// Adding or removing a frame stops the build here until the expected count is changed too.
static_assert(opening.frame_count == 6 && main_menu_entries.frame_count == 5 &&
              main_menu_highlights.frame_count == 5 && sec1_mm.frame_count == 5 &&
              sec1_menu_entries.frame_count == 4 && sec1_menu_highlights.frame_count == 4 &&
              sec1_graph.frame_count == 7);

} // namespace display::anim_tables
