// The window's picture: the machine's frame shown at the 4:3 shape of a 1992 colour
// monitor, whatever its pixel size (320 x 200 graphics and 640 x 400 text alike).
#pragma once
#include "pc/video.h"

#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace host {

struct PictureRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PictureRect&) const = default;
};

constexpr int target_width = 640;   // the 4:3 picture at scale 1
constexpr int target_height = 480;

// Where the picture goes in an output of `out_w` x `out_h` pixels, centred. With an
// integer scale (scale >= 1) it is the largest whole multiple of 640 x 480 that fits;
// with scale 0, or when not even 640 x 480 fits, the largest 4:3 rectangle.
PictureRect picture_rect(int out_w, int out_h, int scale);

// The window's starting size: 640 x 480 times `scale`, or for scale 0 the largest
// multiple that fits in most of a `desk_w` x `desk_h` desktop (at least 1).
PictureRect initial_window(int desk_w, int desk_h, int scale);

// Pixels are first repeated by whole factors (kept sharp), then smoothed the rest of the
// way to the picture's size: the factors for one axis.
int sharp_factor(int frame_size, int picture_size);

// The window and its renderer. The host keeps up to two frames of one screen (the
// cursor's two blink phases) in slots; each slot's frame is scaled once into a picture
// of the window's size, so that a blink only copies a finished picture.
class SdlVideo {
public:
    static constexpr int slot_count = 2;

    SdlVideo() = default;
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    bool open(int scale, bool fullscreen, std::string& error);
    void set_frame(int slot, const pc::Frame& frame);   // uploads the frame of a slot
    void present(int slot);                             // shows a slot's picture
    void redraw();                       // presents the shown slot again (exposed, resized)
    void toggle_fullscreen();
    void textures_lost();                // the renderer dropped its textures
    int refresh_hz() const;
    SDL_Window* window() const { return window_; }

private:
    struct Slot {
        SDL_Texture* frame = nullptr;     // the machine's frame, pixel for pixel
        int frame_w = 0, frame_h = 0;
        SDL_Texture* picture = nullptr;   // the frame scaled to the picture's size
        int picture_w = 0, picture_h = 0;
        bool picture_stale = true;
    };
    void build_picture(Slot& s, const PictureRect& pic);
    void draw_direct(Slot& s, const PictureRect& pic);
    static void destroy(SDL_Texture*& t);

    int scale_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    Slot slots_[slot_count];
    SDL_Texture* sharp_tex_ = nullptr;   // a frame with its pixels repeated
    int sharp_w_ = 0, sharp_h_ = 0;
    int shown_slot_ = -1;
    bool targets_ = false;               // the renderer can draw into textures
};

} // namespace host
