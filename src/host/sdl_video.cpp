/*
 * Opens the SDL window and draws machine frames in it, centred on black. A frame travels from
 * set_frame, which uploads it and marks the slot stale, to present, which works out the rectangle
 * for the current output size, has build_picture rescale the slot if needed, and copies the result
 * to the window. open must succeed first, since the drawing calls return early without a renderer.
 * A renderer without render targets takes the draw_direct path instead.
 */
#include "host/sdl_video.h"

#include "host/sdl_quiet_stderr.h"

#include <SDL.h>

#include <algorithm>

namespace host {

namespace {
constexpr const char* window_title = "Calvora Nestplan for PCs";

// Tries the full width first and falls back to the full height when that is too tall: 1920 x 1080
// would need 1440 lines, so it becomes 1440 x 1080 at x = 240.
PictureRect fit_4x3(int out_w, int out_h) {
    int w = out_w;
    int h = out_w * 3 / 4;
    if (h > out_h) {
        h = out_h;
        w = out_h * 4 / 3;
    }
    return {(out_w - w) / 2, (out_h - h) / 2, w, h};
}
} // namespace

// The value of `scale` beyond 1 makes no difference here, because the multiple comes from the
// output: 1920 x 1080 gives min(3, 2) = 2, so 1280 x 960 at (320, 60).
PictureRect picture_rect(int out_w, int out_h, int scale) {
    if (out_w <= 0 || out_h <= 0) return {};
    if (scale >= 1) {
        const int m = std::min(out_w / target_width, out_h / target_height);
        if (m >= 1) {
            const int w = m * target_width, h = m * target_height;
            return {(out_w - w) / 2, (out_h - h) / 2, w, h};
        }
    }
    return fit_4x3(out_w, out_h);
}

PictureRect initial_window(int desk_w, int desk_h, int scale) {
    int m = scale;
    // A 1920 x 1080 desktop leaves 1728 x 972, so m = 2. A given scale is used as it is, even if
    // the window then exceeds the desktop.
    if (m < 1) {
        // Leave room for panels and the title bar.
        m = std::min(desk_w * 9 / 10 / target_width, desk_h * 9 / 10 / target_height);
        m = std::max(m, 1);
    }
    return {0, 0, m * target_width, m * target_height};
}

// Rounds down, so the smoothing step only ever has to enlarge the rest: 200 lines into 960 give 4,
// and 800 lines are then stretched to 960. A frame larger than the picture gives 1.
int sharp_factor(int frame_size, int picture_size) {
    if (frame_size <= 0) return 1;
    return std::max(1, picture_size / frame_size);
}

// Takes the pointer by reference and clears it, so that later null checks see that a new texture
// is needed.
void SdlVideo::destroy(SDL_Texture*& t) {
    if (t) SDL_DestroyTexture(t);
    t = nullptr;
}

// Textures go before the renderer that owns them, and the renderer before its window. The
// subsystem is released only along with a window, because open releases it itself when it fails
// before having one.
SdlVideo::~SdlVideo() {
    for (Slot& s : slots_) {
        destroy(s.frame);
        destroy(s.picture);
    }
    destroy(sharp_tex_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

namespace {
// An OpenGL renderer that the CPU rasterises (Mesa's llvmpipe on a machine without a
// graphics card, or a virtual display) costs several times SDL's own software renderer
// for the same frames.
bool rasterised_in_software(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    // Comparing six characters also takes in the OpenGL ES renderers, whose names begin the same
    // way.
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || SDL_strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get_string) return false;
    const auto* name = reinterpret_cast<const char*>(get_string(0x1F01));   // GL_RENDERER
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (SDL_strstr(name, soft)) return true;
    return false;
}
} // namespace

bool SdlVideo::open(int scale, bool fullscreen, std::string& error) {
    scale_ = std::max(scale, 0);
    // A program that sits at a page for a long time should not keep the screen awake.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    int init = 0;
    {
        // The inner block ends the silence right after the call, so later messages reach standard
        // error again.
        const QuietStderr quiet;
        init = SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    if (init != 0) {
        error = SDL_GetError();
        return false;
    }
    // Without a display SDL falls back to drivers that show nobody anything; a window
    // there would wait for keys that never come. Only a user who names one gets it.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && !SDL_getenv("SDL_VIDEODRIVER") &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        error = "no display to show a window on";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // These values stand if the bounds query fails, and lead to a 640 x 480 window in the
    // automatic case.
    SDL_Rect desk{0, 0, target_width, target_height};
    SDL_GetDisplayUsableBounds(0, &desk);
    const PictureRect size = initial_window(desk.w, desk.h, scale_);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(window_title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                               size.h, flags);
    if (!window_) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_SetWindowMinimumSize(window_, target_width / 2, target_height / 2);
    // A render driver named through the hint is kept even if it turns out to be rasterised by the
    // CPU.
    const bool driver_chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (renderer_ && !driver_chosen && rasterised_in_software(renderer_)) {
        // A window can have only one renderer, so this one must go before the software one is
        // created.
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (!renderer_) {
        // Straight into the window's own framebuffer (shared memory on X11).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        error = SDL_GetError();
        return false;
    }
    targets_ = SDL_RenderTargetSupported(renderer_);
    // Shows black until the first frame is presented.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    return true;
}

// The size check matters because SDL reads width x height pixels of four bytes from the buffer. A
// frame that fails it leaves the slot's old contents in place, and nothing reaches the window
// before present.
void SdlVideo::set_frame(int slot, const pc::Frame& frame) {
    if (!renderer_ || slot < 0 || slot >= slot_count || frame.width <= 0 || frame.height <= 0 ||
        frame.pixels.size() < static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height))
        return;
    Slot& s = slots_[slot];
    // The texture is reused while the size stays the same. If creation fails, the null pointer
    // makes the next call try again and present skip the slot.
    if (!s.frame || s.frame_w != frame.width || s.frame_h != frame.height) {
        destroy(s.frame);
        s.frame = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, frame.width,
                                    frame.height);
        s.frame_w = frame.width;
        s.frame_h = frame.height;
    }
    if (s.frame) SDL_UpdateTexture(s.frame, nullptr, frame.pixels.data(), frame.width * 4);
    s.picture_stale = true;
}

// Pixels repeated by whole factors into the sharp texture, then smoothed into the picture.
void SdlVideo::build_picture(Slot& s, const PictureRect& pic) {
    if (!s.picture || s.picture_w != pic.w || s.picture_h != pic.h) {
        destroy(s.picture);
        s.picture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, pic.w, pic.h);
        s.picture_w = pic.w;
        s.picture_h = pic.h;
        // A new texture holds no picture yet, even if the frame has not changed.
        s.picture_stale = true;
        if (s.picture) SDL_SetTextureScaleMode(s.picture, SDL_ScaleModeNearest);
    }
    // The usual way out when the cursor blinks: neither frame nor size has changed.
    if (!s.picture || !s.picture_stale) return;
    // A 320 x 200 frame in a 1280 x 960 picture gets 4 and 4: the sharp texture is 1280 x 800, and
    // only the height is smoothed.
    const int kx = sharp_factor(s.frame_w, pic.w);
    const int ky = sharp_factor(s.frame_h, pic.h);
    SDL_Texture* source = s.frame;
    if (kx > 1 || ky > 1) {
        const int bw = s.frame_w * kx, bh = s.frame_h * ky;
        // Both slots can share this texture because its contents are used up before the function
        // returns.
        if (!sharp_tex_ || sharp_w_ != bw || sharp_h_ != bh) {
            destroy(sharp_tex_);
            sharp_tex_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, bw, bh);
            sharp_w_ = bw;
            sharp_h_ = bh;
        }
        // If the sharp texture could not be made, `source` is still the frame, which is then
        // smoothed in one step.
        if (sharp_tex_) {
            // Set each time, since an earlier smoothed copy may have left the frame on linear
            // scaling.
            SDL_SetTextureScaleMode(s.frame, SDL_ScaleModeNearest);
            SDL_SetRenderTarget(renderer_, sharp_tex_);
            SDL_RenderCopy(renderer_, s.frame, nullptr, nullptr);
            source = sharp_tex_;
        }
    }
    SDL_SetTextureScaleMode(source, SDL_ScaleModeLinear);
    SDL_SetRenderTarget(renderer_, s.picture);
    SDL_RenderCopy(renderer_, source, nullptr, nullptr);
    // Back to the window, or the clearing and copying in present would land in the slot's picture.
    SDL_SetRenderTarget(renderer_, nullptr);
    s.picture_stale = false;
}

// Without render targets: the frame smoothed straight into the window, every time.
void SdlVideo::draw_direct(Slot& s, const PictureRect& pic) {
    const SDL_Rect dst{pic.x, pic.y, pic.w, pic.h};
    SDL_SetTextureScaleMode(s.frame, SDL_ScaleModeLinear);
    SDL_RenderCopy(renderer_, s.frame, nullptr, &dst);
}

void SdlVideo::present(int slot) {
    if (!renderer_ || slot < 0 || slot >= slot_count || !slots_[slot].frame) return;
    Slot& s = slots_[slot];
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    const PictureRect pic = picture_rect(out_w, out_h, scale_);
    // An output without area has nothing to draw on; the shown slot stays as it was.
    if (pic.w <= 0 || pic.h <= 0) return;
    if (targets_) build_picture(s, pic);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // Also falls back to direct drawing when the picture texture could not be created.
    if (targets_ && s.picture) {
        const SDL_Rect dst{pic.x, pic.y, pic.w, pic.h};
        SDL_RenderCopy(renderer_, s.picture, nullptr, &dst);
    } else {
        draw_direct(s, pic);
    }
    SDL_RenderPresent(renderer_);
    shown_slot_ = slot;
}

void SdlVideo::redraw() {
    if (shown_slot_ >= 0) present(shown_slot_);
}

void SdlVideo::toggle_fullscreen() {
    if (!window_) return;
    const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // The output size may have changed, so the picture is fitted anew.
    redraw();
}

void SdlVideo::textures_lost() {
    for (Slot& s : slots_) {
        destroy(s.frame);
        destroy(s.picture);
        s = Slot{};
    }
    destroy(sharp_tex_);
    sharp_w_ = sharp_h_ = 0;
    // Makes redraw do nothing until a slot has been filled and presented again.
    shown_slot_ = -1;
}

// Asks the display the window is on, or the first one if that is unknown. SDL reports a rate of 0
// when it has none to give, hence the fallback to 60.
int SdlVideo::refresh_hz() const {
    SDL_DisplayMode mode{};
    const int index = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetCurrentDisplayMode(index < 0 ? 0 : index, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

} // namespace host
