// Picture records: loading (archive member or loose file), making, capturing, copying,
// freeing, the record check before drawing, and the saved whole screen.
#include "display/screen_picture.h"

#include "data/archive.h"
#include "data/file_layer.h"
#include "data/member_reader.h"
#include "data/lzw.h"
#include "data/rle.h"
#include "base/lib_error.h"
#include "display/screen_effects.h"
#include "base/video.h"
#include "base/error_screen.h"
#include "pc/memory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace display {

namespace {

// The input buffer is shared by scp_load and the expanding draw in scp_disp, so its contents last
// only until the next of these runs.
struct PictureState {
    std::unique_ptr<uint8_t[]> inbuffer;
    // Owns its record through a raw pointer. scp_kill clears it when that very record is freed, so
    // a later redraw cannot reach freed memory.
    Picture* saved_screen = nullptr;
};
PictureState state;

std::unique_ptr<uint8_t[]> allocate(std::size_t size) {
    // Zeroed, so that rows a damaged file leaves short are black rather than stale.
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size == 0 ? 1 : size]());
}

// The source of a load: the archive handle standing at a member, or a file of our own.
using Source = data::MemberReader;

// The check before drawing: the record's fields in range and its data holding `needed` bytes.
bool record_sound(const Picture& p, std::size_t needed) {
    const ScpHeader& h = p.header;
    if (!std::equal(scp_signature.begin(), scp_signature.begin() + 4, h.bytes.begin())) return false;
    // The lower bound refuses empty pictures, such as one made with height 0; the upper one keeps
    // the expansion in scp_disp inside the input buffer.
    if (h.area() < 1 || h.area() > scp_buffer_size) return false;
    if (h.length() > scp_buffer_size) return false;
    if (h.x() > 319 || h.y() > 199) return false;
    // The header may claim more than was allocated. A raw file with 10 rows of 20 bytes but a
    // stored length of 150 gets data_size 150, so a draw that needs 200 bytes is refused.
    return p.data && needed <= p.data_size;
}

} // namespace

uint8_t* get_inbuffer() {
    if (!state.inbuffer) {
        state.inbuffer.reset(new (std::nothrow) uint8_t[scp_buffer_size]());
        if (!state.inbuffer) lib_error_set(16, "get_inbuffer");
    }
    return state.inbuffer.get();
}

// Reads the header into the new record and the stored bytes into the shared input buffer, then
// keeps or expands them according to the kind. The unique_ptr frees the half-built record on each
// early return; the caller owns the released one.
Picture* scp_load(const char* name) {
    uint8_t* inbuffer = get_inbuffer();
    if (!inbuffer) return nullptr;

    std::unique_ptr<Picture> picture(new (std::nothrow) Picture);
    if (!picture) {
        lib_error_set(3, name);
        return nullptr;
    }

    Source source;
    if (!source.open(name)) {
        lib_error_set(4, name);
        return nullptr;
    }

    ScpHeader& header = picture->header;
    if (source.read(header.bytes.data(), scp_header_size) != scp_header_size) {
        source.close();
        lib_error_set(5, "scp_load");
        return nullptr;
    }

    // The input buffer holds one screen; a longer stored length is a damaged file.
    const unsigned length = header.length();
    const bool fits = length <= scp_buffer_size;
    // A length above 16000 skips the read and gives -1, which never equals the length, so
    // oversized and short files both end in error 7.
    const int got = fits ? source.read(inbuffer, length) : -1;
    source.close();
    if (got != static_cast<int>(length)) {
        lib_error_set(7, "scp_load");
        return nullptr;
    }

    switch (header.kind()) {
    case scp_kind_raw:
    case scp_kind_xor_rle:
        // An 'X' record stays coded in memory; scp_disp expands it when it is drawn with effect
        // 29.
        picture->data = allocate(length);
        if (!picture->data) {
            lib_error_set(6, "scp_load");
            return nullptr;
        }
        std::memcpy(picture->data.get(), inbuffer, length);
        picture->data_size = length;
        break;
    case scp_kind_rle:
    case scp_kind_lzw: {
        // The expanded rows must fit the stored-length field and the format's limit.
        const uint32_t area = header.area();
        // An area above the limit, such as 200 rows of 81 bytes (16200), leaves the data null and
        // so fails like an allocation.
        if (area <= scp_buffer_size) picture->data = allocate(area);
        if (!picture->data) {
            lib_error_set(8, "scp_load");
            return nullptr;
        }
        if (header.kind() == scp_kind_rle)
            data::rle_decode(inbuffer, picture->data.get(), length, area);
        else
            data::lzw_decode(inbuffer, picture->data.get(), length, area);
        picture->data_size = area;
        // The header must now describe the expanded rows: scp_copy takes its byte count from the
        // stored length, and the kind tells later code that nothing is left to decode.
        header.bytes[scp_off_kind] = scp_kind_raw;
        header.set_word(scp_off_length, static_cast<uint16_t>(area));
        break;
    }
    default:
        lib_error_set(10, "scp_load");
        return nullptr;
    }
    return picture.release();
}

int scp_kill(Picture* picture) {
    if (!picture) {
        lib_error_set(1, "scp_kill");
        return -1;
    }
    if (!picture->data) {
        lib_error_set(2, "scp_kill");
        return -1;
    }
    if (picture == state.saved_screen) state.saved_screen = nullptr;
    delete picture;
    return 0;
}

Picture* scp_make(int x, int y, int width, int height) {
    std::unique_ptr<Picture> picture(new (std::nothrow) Picture);
    if (!picture) {
        lib_error_set(3, "scp_make");
        return nullptr;
    }
    // Four pixels share a byte and a partial byte counts whole: width 225 gives 228 / 4 = 57
    // bytes.
    const int row_bytes = (width + 3) / 4;
    const int64_t area = int64_t{height} * row_bytes;
    // A size the 16-bit stored length cannot hold is refused like a failed allocation.
    if (area >= 0 && area <= 0xFFFF) picture->data = allocate(static_cast<std::size_t>(area));
    if (!picture->data) {
        lib_error_set(6, "scp_make");
        return nullptr;
    }
    ScpHeader& h = picture->header;
    std::copy(scp_signature.begin(), scp_signature.end(), h.bytes.begin());
    // The left edge moves down to a byte boundary, 57 becoming 56, which matches the x / 4 column
    // that scp_get reads from.
    h.set_word(scp_off_x, static_cast<uint16_t>(x & ~3));
    h.set_word(scp_off_y, static_cast<uint16_t>(y));
    h.set_word(scp_off_width, static_cast<uint16_t>(width));
    h.set_word(scp_off_height, static_cast<uint16_t>(height));
    h.set_word(scp_off_row_bytes, static_cast<uint16_t>(row_bytes));
    h.bytes[scp_off_kind] = scp_kind_raw;
    h.bytes[scp_off_one] = 1;
    h.set_word(scp_off_length, static_cast<uint16_t>(area));
    picture->data_size = static_cast<std::size_t>(area);
    return picture.release();
}

Picture* scp_get(int x, int y, int width, int height) {
    Picture* picture = scp_make(x, y, width, height);
    if (!picture) {
        lib_error_set(6, "scp_get");
        return nullptr;
    }
    const int row_bytes = picture->header.row_bytes();
    const uint16_t segment = video_state().segment;
    uint8_t* out = picture->data.get();
    // Rows are stored one after another without gaps, although neighbouring rows lie in different
    // banks of screen memory.
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < row_bytes; ++c)
            *out++ = pc::peek(segment, static_cast<uint16_t>(screen_addr(y + r, x / 4 + c, 1)));
    return picture;
}

Picture* scp_copy(const Picture* source) {
    if (!source) {
        lib_error_set(1, "scp_copy");
        return nullptr;
    }
    if (!source->data) {
        lib_error_set(2, "scp_copy");
        return nullptr;
    }
    std::unique_ptr<Picture> picture(new (std::nothrow) Picture);
    if (!picture) {
        lib_error_set(3, "scp_copy");
        return nullptr;
    }
    const std::size_t length = source->header.length();
    picture->data = allocate(length);
    if (!picture->data) {
        lib_error_set(6, "scp_copy");
        return nullptr;
    }
    picture->header = source->header;
    // The stored length may exceed what the source really holds. With length 200 and 150 bytes of
    // data, 150 are copied and the other 50 stay zero from allocate.
    std::memcpy(picture->data.get(), source->data.get(), std::min(length, source->data_size));
    picture->data_size = length;
    return picture.release();
}

int screen_addr(int row, int column, int mode) {
    // Even rows fill one bank and odd rows the bank 0x2000 higher, 80 bytes per row. Row 61,
    // column 14 gives 30 * 80 + 14 = 2414, then 10606 in the odd bank. On-screen offsets stay
    // below 0x2000 before the exclusive-or, so it acts as an addition.
    if (mode == 1) return ((row / 2) * 80 + column) ^ ((row & 1) ? 0x2000 : 0);
    // Text rows take 160 bytes, and each group of 25 rows starts 8192 bytes after the last: row
    // 26, column 10 gives 160 + 10 + 8192 = 8362. The column counts bytes, not cells.
    if (mode == 0) return (row % 25) * 160 + column + (row / 25) * 8192;
    lib_error_set(12, "screen_addr");
    return -1;
}

int scp_disp(Picture* picture, int flags, int pace, int x, int y, int effect) {
    if (!picture) {
        lib_error_set(1, "scp_disp");
        return -1;
    }
    const ScpHeader& h = picture->header;
    // The XOR draw expands an 'X' record's run-length rows; every other draw reads the rows.
    const bool expand = effect == 29 && h.kind() == scp_kind_xor_rle;
    if (!record_sound(*picture, expand ? h.length() : h.area())) {
        lib_error_set(13, "scp_disp");
        return -1;
    }

    EffectJob job;
    job.rows = picture->data.get();
    job.row_bytes = h.row_bytes();
    job.height = h.height();
    // Rounds up to a whole byte column: x 56 gives 14, x 57 gives 15. Positions built by scp_make
    // are already multiples of four and do not move.
    job.left = ((flags & 1) ? x : h.x()) + 3;
    job.left /= 4;
    job.top = (flags & 1) ? y : h.y();

    if (expand) {
        uint8_t* inbuffer = get_inbuffer();
        if (!inbuffer) return -1;
        const std::size_t made = data::rle_decode(picture->data.get(), inbuffer, h.length(), h.area());
        // Bytes that short coded rows do not reach combine as 0: the screen keeps them.
        std::fill(inbuffer + made, inbuffer + h.area(), 0);
        // The effect now reads from the shared buffer; the record itself keeps its coded rows and
        // can be drawn again.
        job.rows = inbuffer;
    }
    return scp_effect_run(job, pace, effect);
}

int scp_show(const char* name, int pace, int effect) {
    const PicturePtr picture(scp_load(name));
    if (!picture) return -1;
    // The result of the draw is not passed on: a return of 0 says only that the picture was
    // loaded.
    scp_disp(picture.get(), 0, pace, 0, 0, effect);
    return 0;
}

void save_entire_screen() {
    if (state.saved_screen) {
        Picture* old = state.saved_screen;
        // The old screen is let go before the new capture, so two full screens are never held here
        // at once.
        state.saved_screen = nullptr;
        scp_kill(old);
    }
    // 200 rows of 80 bytes make 16000, exactly the largest area record_sound accepts.
    state.saved_screen = scp_get(0, 0, 320, 200);
    if (!state.saved_screen) frame::error_screen(0, "OUT OF MEMORY:  save_entire_screen.");
}

void redraw_entire_screen() {
    if (!state.saved_screen) {
        frame::error_screen(0, "OUT_OF_MEMORY:  redraw_entire_screen.");
        return;
    }
    scp_disp(state.saved_screen, 0, 0, 0, 0, 0);
}

void scp_state_reset() {
    delete state.saved_screen;
    state.saved_screen = nullptr;
    state.inbuffer.reset();
}

} // namespace display
