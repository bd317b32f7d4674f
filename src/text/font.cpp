// The font handle table, the current font, glyph lookup and the glyph-draw hook.
#include "text/font.h"

#include "display/primitives.h"
#include "base/error_screen.h"
#include "pc/machine.h"
#include "text/graphics_text.h"

#include <array>
#include <cstring>
#include <string>

namespace text {

namespace {

// The two fields together give three states: never used (no font, not named), in use (font, named)
// and ejected (no font, still named). SET_FONT tells the last two failures apart by them.
struct Slot {
    FNT* font = nullptr;
    bool named = false;   // the slot received a font once
    std::string name;
};

// The slots own their fonts through raw pointers, and `current` is a second pointer to one of
// them. It must change together with current_handle: either both name the same slot or they are
// null and -1.
struct FontState {
    std::array<Slot, fnt_handle_count> slots{};
    int count = 0;
    int current_handle = -1;
    FNT* current = nullptr;
    GlyphDrawHook hook = nullptr;
};

FontState state;

// With first 0 and count 0, last wraps to 255 and the range test lets characters through; the
// count test then refuses them, since 0 < 0 is false. With first 32 and count 96, character 127 is
// index 95 and passes.
bool in_font(const FNT* font, int c) {
    if (!font || c < font->first || c > font->last) return false;
    // An empty or wrapped range must not reach past the tables.
    return c - font->first < font->count;
}

} // namespace

// The font is loaded before a slot is sought; a failed load ends the program inside FNT_LOAD.
// Names are not compared, so registering one name twice loads it twice under two handles.
int REGISTER_FNT(const char* name) {
    FNT* font = FNT_LOAD(name);
    int handle = 0;
    while (handle < fnt_handle_count && state.slots[handle].font) ++handle;
    if (handle == fnt_handle_count) {
        // No slot owns the new font yet, so it has to be released here or it would leak.
        FNT_KILL(font);
        frame::error_screen(1, "REGISTER_FNT: Error.  No room to register Font %s.\n", name);
        return -1;
    }
    Slot& slot = state.slots[handle];
    slot.font = font;
    slot.named = true;
    // The string copies the name, so the caller's buffer need not last. A reused slot loses the
    // name of its ejected font here.
    slot.name = name;
    state.current_handle = handle;
    state.current = font;
    ++state.count;
    return handle;
}

// A refused handle leaves the current font as it was, so the caller can go on drawing with it.
int SET_FONT(int handle) {
    if (handle < 0 || handle >= state.count) {
        frame::error_screen(1, "Error.  Handle (=%d) out of range in SET_FONT\n", handle);
        return -1;
    }
    if (handle == state.current_handle) return handle;
    const Slot& slot = state.slots[handle];
    if (!slot.named) {
        frame::error_screen(1, "SET_FNT: Error: Font requested was never loaded\n");
        return -1;
    }
    if (!slot.font) {
        frame::error_screen(1, "SET_FNT: Error.  Font requested was ejected earlier\n");
        return -1;
    }
    state.current_handle = handle;
    state.current = slot.font;
    return handle;
}

int FNT_EJECT(int handle) {
    if (handle < 0 || handle >= fnt_handle_count) {
        frame::error_screen(1, "Error.  Handle %d out of range in FNT_EJECT\n", handle);
        return -1;
    }
    Slot& slot = state.slots[handle];
    // An empty slot holds a null font, for which FNT_KILL gives -1, so ejecting a handle twice
    // ends here before the count is touched.
    if (FNT_KILL(slot.font) != 0) {
        // Nothing was registered here, so the count of registered fonts stays.
        frame::error_screen(1, "Error in FNT_KILL for handle %d\n", state.current_handle);
        return -1;
    }
    --state.count;
    // Clearing the pointer lets REGISTER_FNT reuse the slot and keeps font_state_reset from
    // deleting the font again.
    slot.font = nullptr;
    // The current pointer would otherwise refer to the deleted record. Afterwards widths are 0 and
    // glyph_draw draws nothing until another font becomes current.
    if (handle == state.current_handle) {
        state.current_handle = -1;
        state.current = nullptr;
    }
    return -1;
}

int glyph_width(int c) {
    const FNT* font = state.current;
    if (!font) return 0;
    // Tested before the range, so a space has a width even in a font that holds no glyph for it.
    if (c == ' ') return font->space_width;
    if (!in_font(font, c)) return 0;
    return font->widths[c - font->first];
}

// Glyphs lie one after another: with first 32, 2 bytes a row and height 10, "A" (65) starts at 2 *
// 33 * 10 = 660. The pointer is into the font's own table and ends with the font.
const uint8_t* glyph_bits(int c) {
    const FNT* font = state.current;
    if (!in_font(font, c)) return nullptr;
    return font->bitmaps.get() + font->bytes_per_row * (c - font->first) * font->height;
}

bool glyph_in_font(int c) { return in_font(state.current, c); }

void glyph_draw(int x, int y, int colour, int c, display::Picture* target) {
    const FNT* font = state.current;
    if (!in_font(font, c)) return;
    // The bar breaks the line instead of being drawn, but only in a font that has a glyph for it,
    // because the range test comes first. This path makes no typing pause.
    if (c == '|') {
        gfx_newline();
        return;
    }
    // The loader refuses fonts whose glyphs pass the buffer or whose rows are narrower
    // than the cell; a record built otherwise draws nothing rather than read past it.
    const int size = font->bytes_per_row * font->height;
    if (size > fnt_glyph_max_bytes || font->bytes_per_row * 8 < font->cell_width) return;
    std::array<uint8_t, fnt_glyph_max_bytes> bits{};
    std::memcpy(bits.data(), glyph_bits(c), static_cast<size_t>(size));

    const GfxTextState& text = gfx_state();
    const int rows = font->height, width = font->cell_width;
    // Four copies shifted by one pixel form the outline. They are drawn before the glyph itself,
    // which then covers their middle.
    if (text.outline && text.effects) {
        const int o = text.outline_colour;
        display::bitmap_draw(x - 1, y, rows, width, o, bits.data(), target);
        display::bitmap_draw(x, y - 1, rows, width, o, bits.data(), target);
        display::bitmap_draw(x + 1, y, rows, width, o, bits.data(), target);
        display::bitmap_draw(x, y + 1, rows, width, o, bits.data(), target);
    }
    display::bitmap_draw(x, y, rows, width, colour, bits.data(), target);

    gfx_typing_pause(target);
}

void set_glyph_hook(GlyphDrawHook hook) { state.hook = hook; }

GlyphDrawHook glyph_hook() { return state.hook; }

// Draws to the screen only, since it passes a null target; text for a picture has to call the hook
// with its own target.
void fnt_glyph(int x, int y, int colour, int c) {
    if (!state.hook) {
        frame::error_screen(0, "Font code not initialized.");
        pc::machine_exit(1);   // not reached
    }
    state.hook(x, y, colour, c, nullptr);
}

FNT* current_font() { return state.current; }

int current_font_handle() { return state.current_handle; }

int font_count() { return state.count; }

FNT* font_at(int handle) {
    if (handle < 0 || handle >= fnt_handle_count) return nullptr;
    return state.slots[handle].font;
}

// An ejected font still has its name here. The pointer is into the slot's string, so it holds only
// until the slot is registered anew or the table is reset.
const char* font_name(int handle) {
    if (handle < 0 || handle >= fnt_handle_count || !state.slots[handle].named) return nullptr;
    return state.slots[handle].name.c_str();
}

void font_state_reset() {
    // The fonts must go before the table is overwritten, as the slots hold the only owning
    // pointers; for empty slots FNT_KILL does nothing.
    for (Slot& slot : state.slots) FNT_KILL(slot.font);
    state = FontState{};
}

} // namespace text
