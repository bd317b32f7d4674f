// Picture sequences: lists of screen pictures, each put on the screen with a display
// effect and held for a while, played once, a number of times, forwards or back and
// forth. The menus also use a loaded sequence as a numbered set of pictures.
#pragma once
#include "display/screen_picture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace display {

// Play modes of a sequence.
constexpr uint16_t anim_none = 0, anim_forwards = 1, anim_back_and_forth = 2;
// A frame with this flag calls its function instead of showing a picture.
constexpr uint16_t anim_callback_flag = 0x80;

// A callback frame's function, given the five values of its entry (first argument,
// pace, effect, hold and flags fields).
using AnimCallback = void (*)(uint16_t, uint16_t, uint16_t, uint16_t, uint16_t);

// One frame as the program's tables hold it.
struct AnimFrame {
    const char* file = nullptr;      // the picture's file name
    uint16_t pace = 0;               // pace value for scp_disp
    uint16_t effect = 0;             // display effect number
    uint16_t hold = 0;               // in tens of milliseconds
    uint16_t flags = 0;              // anim_callback_flag marks a callback frame
    AnimCallback callback = nullptr; // callback frames: the function to call
    uint16_t first_arg = 0;          // callback frames: the first argument (no file name)

    constexpr bool is_callback() const { return (flags & anim_callback_flag) != 0; }
};

// A sequence's header and frames, as constant data.
struct AnimTable {
    const char* name = nullptr;      // "opening", "sec1_mm" ...; the player does not read it
    uint16_t frame_count = 0;        // N
    uint16_t mode = anim_none;
    uint16_t repeat = 0;             // R; 0 plays until a key is pressed
    std::span<const AnimFrame> frames;
};

// A sequence in use: its table and one picture slot per frame, empty until loaded.
struct AnimSequence {
    const AnimTable* table = nullptr;
    std::vector<Picture*> pictures;

    explicit AnimSequence(const AnimTable& t) : table(&t), pictures(t.frames.size(), nullptr) {}
    // What is still loaded goes with the sequence: a run that ends from inside a screen
    // (a fatal error, the window closed) never reaches the screen's cga_anim_kill.
    ~AnimSequence();
    AnimSequence(const AnimSequence&) = delete;
    AnimSequence& operator=(const AnimSequence&) = delete;
};

// Loads the pictures of frames 1..N: 0, or -1 at the first frame left without a picture
// (or a callback frame without a function). Play mode 0 loads nothing and gives 0.
int cga_anim_load(AnimSequence& sequence);
// Plays the sequence: 0, or -1 for an unknown play mode (library error 15).
int cga_anim_run(AnimSequence& sequence);
// Frees the pictures of the frames: 0, or 1 at once for play mode 0.
int cga_anim_kill(AnimSequence& sequence);

// Frame k (1-based) as the player shows it: the picture at its own position with the
// frame's effect and pace, then a hold that a waiting keystroke cuts short; a callback
// frame calls its function. Frames outside the table are ignored.
void cga_anim_show_frame(AnimSequence& sequence, int frame);
// The loaded picture of frame k (1-based); null when there is none.
Picture* cga_anim_picture(const AnimSequence& sequence, int frame);

// The program's sequences, one instance each for the whole run.
enum class AnimId {
    opening,                  // main menu title and entries
    main_menu_entries,        // "opening": mm1..mm5
    main_menu_highlights,     // "opening": mmh1..mmh5
    sec1_mm,                  // section 1 title and entries
    sec1_menu_entries,        // "opening": s1-mm1..s1-mm4
    sec1_menu_highlights,     // "opening": s1-mmh1..s1-mmh4
    sec1_graph,               // the growth chart of section 1
};
AnimSequence& anim_sequence(AnimId id);

// Frees whatever the program's sequences hold and empties their slots (tests).
void anim_state_reset();

} // namespace display
