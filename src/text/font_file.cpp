// Making font records and reading them from ".set" files, loose or in the library archive.
#include "text/font.h"

#include "data/archive.h"
#include "data/file_layer.h"
#include "base/error_screen.h"
#include "pc/machine.h"

#include <array>
#include <new>

namespace text {

namespace {

constexpr const char* fatal_message = "Error in FNT_LOAD\n";
constexpr uint32_t table_limit = 0xFFFF;   // each table's size is a 16-bit value

// Where the font's bytes come from: a loose file read to its end, or the archive handle
// standing at a member that holds `remaining` bytes, which no read may pass.
struct Source {
    int handle = -1;
    bool archive = false;
    uint32_t remaining = 0;

    bool read(void* buffer, uint32_t count) {
        if (archive && count > remaining) return false;
        if (count == 0) return true;
        const int got = data::file_read(handle, buffer, count);
        if (got < 0 || static_cast<uint32_t>(got) != count) return false;
        if (archive) remaining -= count;
        return true;
    }
    void close() {
        if (!archive && handle >= 0) data::file_close(handle);
        handle = -1;
    }
};

[[noreturn]] void fatal(Source& source) {
    source.close();
    frame::error_screen(0, "%s", fatal_message);
    pc::machine_exit(1);   // not reached: error_screen with continue 0 ends the program
}

[[noreturn]] void refuse(Source& source, const char* message) {
    frame::error_screen(1, "%s", message);
    fatal(source);
}

Source open_source(const char* name) {
    Source source;
    source.handle = data::file_open(name, 0);
    if (source.handle >= 0) return source;
    if (data::glib_handle() >= 0) {
        const int32_t length = data::glib_find(name);
        if (length > 0) {
            source.handle = data::glib_handle();
            source.archive = true;
            source.remaining = static_cast<uint32_t>(length);
        }
    }
    return source;
}

constexpr int rounded_bytes(int pixels) { return (pixels + 7) / 8; }

} // namespace

FNT* NEW_FNT(int first, int count, int bytes_per_row, int height) {
    const uint32_t n = static_cast<uint32_t>(count < 0 ? 0 : count);
    const uint32_t bitmaps = n * static_cast<uint32_t>(bytes_per_row < 0 ? 0 : bytes_per_row) *
                             static_cast<uint32_t>(height < 0 ? 0 : height);
    std::unique_ptr<FNT> font(new (std::nothrow) FNT);
    if (!font || count < 0 || bytes_per_row < 0 || height < 0 || 2 * n > table_limit || bitmaps > table_limit) {
        frame::error_screen(1, "Error in NEW_FNT\n");
        return nullptr;
    }
    font->widths.reset(new (std::nothrow) uint8_t[fnt_widths_size]());
    font->words.reset(new (std::nothrow) uint8_t[2 * n + 1]());
    font->bitmaps.reset(new (std::nothrow) uint8_t[bitmaps + 1]());
    if (!font->widths || !font->words || !font->bitmaps) {
        frame::error_screen(1, "Error in NEW_FNT\n");
        return nullptr;
    }
    font->id = fnt_id_created;
    font->first = static_cast<uint8_t>(first);
    font->count = static_cast<uint16_t>(n);
    font->last = static_cast<uint8_t>(first + count - 1);
    font->bytes_per_row = static_cast<uint8_t>(bytes_per_row);
    font->height = static_cast<uint8_t>(height);
    font->widths_size = static_cast<uint16_t>(n);
    font->words_size = static_cast<uint16_t>(2 * n);
    font->bitmaps_size = static_cast<uint16_t>(bitmaps);
    return font.release();
}

FNT* FNT_LOAD(const char* name) {
    Source source = open_source(name);
    if (source.handle < 0) fatal(source);

    std::array<uint8_t, fnt_header_size> header{};
    if (!source.read(header.data(), fnt_header_size)) fatal(source);
    if (header[fnt_off_id] != fnt_id_loaded) refuse(source, "Incorrect font header: Terminating\n");

    const int count = header[fnt_off_count];
    const int cell_width = header[fnt_off_cell_width];
    const int height = header[fnt_off_height];
    const int bytes_per_row = header[fnt_off_bytes_per_row];
    // Each glyph is copied into the draw buffer and drawn cell width pixels a row: a
    // header whose glyphs would not fit it, or whose rows are narrower than the cell, is
    // refused rather than read past.
    if (height * bytes_per_row > fnt_glyph_max_bytes || bytes_per_row < rounded_bytes(cell_width))
        refuse(source, "Incorrect font header: Terminating\n");

    std::unique_ptr<FNT> font(
        NEW_FNT(header[fnt_off_first] + fnt_first_offset, count, bytes_per_row, height));
    if (!font) refuse(source, "Unable to generate new .FNT structure\n");

    font->id = header[fnt_off_id];
    font->cell_width = static_cast<uint8_t>(cell_width);
    font->line_gap = header[fnt_off_line_gap];
    font->char_gap = header[fnt_off_char_gap];
    font->space_width = header[fnt_off_space_width];

    if (!source.read(font->words.get(), font->words_size) || !source.read(font->widths.get(), font->widths_size) ||
        !source.read(font->bitmaps.get(), font->bitmaps_size))
        fatal(source);

    source.close();
    return font.release();
}

int FNT_KILL(FNT* font) {
    if (!font) return -1;
    delete font;   // the tables go with the record
    return 0;
}

} // namespace text
