// The picture-sequence player: loading a sequence's pictures, playing it in its mode and
// freeing the pictures again.
#include "display/animation.h"

#include "display/animation_tables.h"
#include "base/lib_error.h"
#include "base/keyboard.h"

#include <algorithm>
#include <array>

namespace display {

namespace {

struct AnimState {
    // One instance per sequence of the program, in the order of AnimId.
    std::array<AnimSequence, 7> sequences = {
        AnimSequence(anim_tables::opening),
        AnimSequence(anim_tables::main_menu_entries),
        AnimSequence(anim_tables::main_menu_highlights),
        AnimSequence(anim_tables::sec1_mm),
        AnimSequence(anim_tables::sec1_menu_entries),
        AnimSequence(anim_tables::sec1_menu_highlights),
        AnimSequence(anim_tables::sec1_graph),
    };
};
AnimState state;

// The frames the player may touch: the header's count, but never more than the table
// and the picture slots hold.
int frame_total(const AnimSequence& s) {
    const std::size_t held = std::min(s.table->frames.size(), s.pictures.size());
    return static_cast<int>(std::min<std::size_t>(s.table->frame_count, held));
}

void show(AnimSequence& s, int k) {
    const AnimFrame& f = s.table->frames[static_cast<std::size_t>(k - 1)];
    if (f.is_callback()) {
        // A callback frame without a function has nothing to call.
        if (f.callback) f.callback(f.first_arg, f.pace, f.effect, f.hold, f.flags);
        return;
    }
    scp_disp(s.pictures[static_cast<std::size_t>(k - 1)], 0, f.pace, 0, 0, f.effect);
    ui::key_pause(int{f.hold} * 10);
}

// One pass of a back-and-forth sequence: 1 .. N-1, then N down to 2.
void pass_back_and_forth(AnimSequence& s, int n) {
    for (int k = 1; k <= n - 1; ++k) show(s, k);
    for (int k = n; k >= 2; --k) show(s, k);
}

} // namespace

int cga_anim_load(AnimSequence& s) {
    if (s.table->mode == anim_none) return 0;
    const int n = frame_total(s);
    for (int k = 1; k <= n; ++k) {
        const AnimFrame& f = s.table->frames[static_cast<std::size_t>(k - 1)];
        Picture*& slot = s.pictures[static_cast<std::size_t>(k - 1)];
        if (f.is_callback()) {
            if (!f.callback) return -1;
            continue;
        }
        slot = f.file ? scp_load(f.file) : nullptr;
        if (!slot) return -1;
    }
    return 0;
}

int cga_anim_run(AnimSequence& s) {
    const int n = frame_total(s);
    const int repeat = s.table->repeat;
    switch (s.table->mode) {
    case anim_none:
        lib_error_set(14, "cga_anim_load");
        return 0;
    case anim_forwards:
        if (repeat > 0) {
            for (int r = 0; r < repeat; ++r)
                for (int k = 1; k <= n; ++k) show(s, k);
        } else {
            // Until a key waits before a pass; the key stays for the caller.
            while (!ui::key_ready())
                for (int k = 1; k <= n; ++k) show(s, k);
        }
        return 0;
    case anim_back_and_forth:
        if (repeat > 0) {
            for (int r = 0; r < repeat; ++r) pass_back_and_forth(s, n);
        } else {
            do {
                pass_back_and_forth(s, n);
            } while (!ui::key_ready());
            ui::key_flush();
        }
        if (n >= 1) show(s, 1);
        return 0;
    default:
        lib_error_set(15, "cga_anim_run");
        return -1;
    }
}

int cga_anim_kill(AnimSequence& s) {
    if (s.table->mode == anim_none) return 1;
    const int n = frame_total(s);
    for (int k = 1; k <= n; ++k) {
        if (s.table->frames[static_cast<std::size_t>(k - 1)].is_callback()) continue;
        Picture*& slot = s.pictures[static_cast<std::size_t>(k - 1)];
        // The slot is emptied, so that a second kill cannot free the record again.
        Picture* picture = slot;
        slot = nullptr;
        scp_kill(picture);
    }
    return 0;
}

void cga_anim_show_frame(AnimSequence& s, int frame) {
    if (frame >= 1 && frame <= frame_total(s)) show(s, frame);
}

Picture* cga_anim_picture(const AnimSequence& s, int frame) {
    if (frame < 1 || frame > frame_total(s)) return nullptr;
    if (s.table->frames[static_cast<std::size_t>(frame - 1)].is_callback()) return nullptr;
    return s.pictures[static_cast<std::size_t>(frame - 1)];
}

AnimSequence::~AnimSequence() {
    for (Picture* p : pictures) delete p;
}

AnimSequence& anim_sequence(AnimId id) {
    return state.sequences[static_cast<std::size_t>(id)];
}

void anim_state_reset() {
    for (AnimSequence& s : state.sequences) {
        for (Picture*& p : s.pictures) {
            if (p && p->data) scp_kill(p);
            else delete p;
            p = nullptr;
        }
    }
}

} // namespace display
