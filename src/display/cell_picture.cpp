// Cell records: making, capturing, filling and freeing them, loading them from the
// archive or the disk, and the saving side (compression decisions and the file).
#include "display/cell_picture.h"

#include "data/archive.h"
#include "data/file_layer.h"
#include "data/member_reader.h"
#include "data/rle.h"
#include "display/cell_picture_detail.h"
#include "base/lib_error.h"
#include "base/video.h"
#include "base/console.h"
#include "pc/clock.h"
#include "base/keyboard.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

namespace display {

namespace {

struct CellPictureState {
    int allocations_left = -1;   // tests: allocations that still succeed; negative: all
};
CellPictureState state;

CellRecord* new_record() {
    return detail::tcp_allocation_allowed() ? new (std::nothrow) CellRecord : nullptr;
}

// The source of a load: the archive handle standing at a member, or a file of our own.
using Source = data::MemberReader;

// A notice of a damaged file: printed at the cursor, then a key.
void notice(const char* text) {
    frame::console_write(text);
    ui::key_read();
}

// Reads one stream straight after what came before it. The buffer holds the count of
// cells, or the stored length when a damaged header gives more. False after the notice
// (or without one when the buffer cannot be had).
bool read_stream(Source& source, TcpHeader& h, int count_off, int length_off, const char* what,
                 std::unique_ptr<uint8_t[]>& stream, std::size_t& size) {
    const unsigned count = h.word(count_off);
    const unsigned stored = h.word(length_off);
    size = std::max(count, stored);
    stream = detail::tcp_allocate(size);
    if (!stream) return false;
    const int got = source.read(stream.get(), stored);
    if (got != static_cast<int>(stored)) {
        char text[80];
        std::snprintf(text, sizeof text, "Error reading in %s: %d %d \n", what, got, static_cast<int>(stored));
        source.close();
        notice(text);
        return false;
    }
    return true;
}

// Expands a run-length stream through the work buffer into its own buffer, count bytes.
bool expand_stream(TcpHeader& h, int coded_off, int count_off, int length_off, uint8_t* stream,
                   std::size_t size) {
    if (h.bytes[coded_off] != 1) return true;
    std::unique_ptr<uint8_t[]> work = detail::tcp_allocate(tcp_work_size);
    if (!work) return false;
    data::rle_decode(stream, work.get(), h.word(length_off), tcp_work_size);
    // The work buffer is zeroed: a stream that codes fewer cells than it counts gets zeros.
    const std::size_t count = std::min<std::size_t>(h.word(count_off), size);
    const std::size_t kept = std::min<std::size_t>(count, tcp_work_size);
    std::memcpy(stream, work.get(), kept);
    std::memset(stream + kept, 0, count - kept);
    h.bytes[coded_off] = 0;
    return true;
}

// Builds the two plain streams from the record's cells (or blanks) for the saving side.
bool build_streams(CellRecord& r) {
    detail::CellSource source;
    if (!detail::cell_source(&r, false, source)) return false;
    const std::size_t n = static_cast<std::size_t>(source.width) * source.height;
    auto chars = detail::tcp_allocate(n);
    auto attrs = detail::tcp_allocate(n);
    if (!chars || !attrs) return false;
    const uint8_t* cell = source.block + tcp_prefix;
    for (std::size_t i = 0; i < n; ++i) {
        chars[i] = cell[2 * i];
        attrs[i] = cell[2 * i + 1];
    }
    r.chars = std::move(chars);
    r.attrs = std::move(attrs);
    r.chars_size = r.attrs_size = n;
    TcpHeader& h = r.header;
    h.bytes[tcp_off_char_coded] = h.bytes[tcp_off_attr_coded] = 0;
    for (int off : {tcp_off_char_count, tcp_off_char_length, tcp_off_attr_count, tcp_off_attr_length})
        h.set_word(off, static_cast<uint16_t>(n));
    return true;
}

// Codes one plain stream where the run-length form is not longer.
void compress_stream(CellRecord& r, std::unique_ptr<uint8_t[]>& stream, std::size_t& size, int coded_off,
                     int count_off, int length_off, const char* worse) {
    TcpHeader& h = r.header;
    if (h.bytes[coded_off] == 1) return;   // already coded: coding it twice would garble it
    const std::size_t count = std::min<std::size_t>(h.word(count_off), size);
    std::size_t length = 0;
    std::unique_ptr<uint8_t[]> work;
    // A coded stream must expand within the work buffer when it is loaded again.
    if (count <= static_cast<std::size_t>(tcp_work_size)) {
        work = detail::tcp_allocate(tcp_work_size);
        if (work) length = data::rle_encode(stream.get(), work.get(), count);
    }
    if (length == 0) {
        h.bytes[coded_off] = 0;
        frame::console_write(worse);
        return;
    }
    auto coded = detail::tcp_allocate(length);
    if (!coded) {
        h.bytes[coded_off] = 0;
        return;
    }
    std::memcpy(coded.get(), work.get(), length);
    stream = std::move(coded);
    size = length;
    h.set_word(length_off, static_cast<uint16_t>(length));
    h.bytes[coded_off] = 1;
}

} // namespace

namespace detail {

bool tcp_allocation_allowed() {
    if (state.allocations_left == 0) return false;
    if (state.allocations_left > 0) --state.allocations_left;
    return true;
}

std::unique_ptr<uint8_t[]> tcp_allocate(std::size_t size) {
    if (!tcp_allocation_allowed()) return nullptr;
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size == 0 ? 1 : size]());
}

bool cell_source(const CellRecord* record, bool blank_screen, CellSource& source) {
    if (!record) {
        if (!blank_screen) return false;
        source.width = 80;
        source.height = 25;
    } else {
        source.width = record->width();
        source.height = record->height();
    }
    const long n = static_cast<long>(source.width) * source.height;
    if (n > tcp_max_cells) return false;
    const std::size_t bytes = static_cast<std::size_t>(n) * 2;
    if (record && record->cell_block && record->cells_size >= bytes) {
        source.block = record->cell_block.get();
        return true;
    }
    source.copy.assign(tcp_prefix + bytes, 0);
    uint8_t* out = source.copy.data() + tcp_prefix;
    std::size_t chars = 0, attrs = 0;
    if (record) {
        const TcpHeader& h = record->header;
        if (record->chars && h.bytes[tcp_off_char_coded] == 0)
            chars = std::min<std::size_t>(h.word(tcp_off_char_count), record->chars_size);
        if (record->attrs && h.bytes[tcp_off_attr_coded] == 0)
            attrs = std::min<std::size_t>(h.word(tcp_off_attr_count), record->attrs_size);
    }
    const std::size_t cells = record && record->cell_block ? record->cells_size / 2 : 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        if (i < cells) {
            out[2 * i] = record->cells()[2 * i];
            out[2 * i + 1] = record->cells()[2 * i + 1];
            continue;
        }
        out[2 * i] = i < chars ? record->chars[i] : blank_character;
        out[2 * i + 1] = i < attrs ? record->attrs[i] : blank_attribute;
    }
    source.block = source.copy.data();
    return true;
}

} // namespace detail

CellRecord* tcp_make(int x, int y, int width, int height) {
    CellRecord* r = new_record();
    if (!r) {
        lib_error_set(3, "tcp_make");
        return nullptr;
    }
    TcpHeader& h = r->header;
    // The defaults (zeros, and 80 x 25 in the counts) are overwritten below but for the
    // signature: the offsets of the streams stay 0 until the record is saved.
    std::copy(tcp_signature.begin(), tcp_signature.end(), h.bytes.begin());
    h.set_x(x);
    h.set_y(y);
    h.set_word(tcp_off_width, static_cast<uint16_t>(width));
    h.set_word(tcp_off_height, static_cast<uint16_t>(height));
    h.set_word(tcp_off_row_bytes, static_cast<uint16_t>(width * 2));
    const auto cells = static_cast<uint16_t>(width * height);
    for (int off : {tcp_off_char_count, tcp_off_char_length, tcp_off_attr_count, tcp_off_attr_length})
        h.set_word(off, cells);
    return r;
}

namespace {

// Gives the record a cells buffer for its rectangle. A rectangle that a header cannot
// count is refused like a failed allocation.
bool allocate_cells(CellRecord& r, int width, int height) {
    if (width < 0 || height < 0) return false;
    const long n = static_cast<long>(width) * height;
    if (n > detail::tcp_max_cells) return false;
    const std::size_t bytes = static_cast<std::size_t>(n) * 2;
    r.cell_block = detail::tcp_allocate(tcp_prefix + bytes);
    if (!r.cell_block) return false;
    r.cells_size = bytes;
    return true;
}

} // namespace

CellRecord* tcp_make_buffer(int x, int y, int width, int height) {
    CellRecord* r = tcp_make(x, y, width, height);
    if (!r || !allocate_cells(*r, width, height)) {
        tcp_kill(r);
        lib_error_set(6, "tcp_make_buffer");
        return nullptr;
    }
    return r;
}

CellRecord* tcp_get(int x, int y, int width, int height) {
    CellRecord* r = tcp_make(x, y, width, height);
    if (!r || !allocate_cells(*r, width, height)) {
        tcp_kill(r);
        lib_error_set(6, "tcp_get");
        return nullptr;
    }
    cell_save(x, y, width, height, r->cell_block.get());
    return r;
}

void tcp_fill(CellRecord* record, uint8_t character, uint8_t attribute) {
    if (!record || !record->cell_block) return;
    uint8_t* cells = record->cells();
    for (std::size_t i = 0; i + 1 < record->cells_size; i += 2) {
        cells[i] = character;
        cells[i + 1] = attribute;
    }
}

int tcp_kill(CellRecord* record) {
    delete record;
    return 0;
}

CellRecord* tcp_load(const char* name) {
    Source source;
    if (!source.open(name)) {
        lib_error_set(4, name);
        return nullptr;
    }

    std::unique_ptr<CellRecord> record(new_record());
    if (!record) {
        source.close();
        lib_error_set(3, name);
        return nullptr;
    }
    TcpHeader& h = record->header;
    if (source.read(h.bytes.data(), tcp_header_size) != tcp_header_size) {
        char text[160];
        std::snprintf(text, sizeof text, "Error reading in header (%s)\n", name);
        source.close();
        notice(text);
        return nullptr;
    }
    // The fourth signature byte is not looked at.
    if (!std::equal(tcp_signature.begin(), tcp_signature.begin() + 3, h.bytes.begin())) {
        char text[160];
        std::snprintf(text, sizeof text, "Error.  TCP file signature is wrong (%s)\n", name);
        source.close();
        notice(text);
        return nullptr;
    }
    if (!read_stream(source, h, tcp_off_char_count, tcp_off_char_length, "chars", record->chars,
                     record->chars_size) ||
        !read_stream(source, h, tcp_off_attr_count, tcp_off_attr_length, "attrs", record->attrs,
                     record->attrs_size)) {
        source.close();
        return nullptr;
    }
    source.close();

    if (!expand_stream(h, tcp_off_char_coded, tcp_off_char_count, tcp_off_char_length, record->chars.get(),
                       record->chars_size) ||
        !expand_stream(h, tcp_off_attr_coded, tcp_off_attr_count, tcp_off_attr_length, record->attrs.get(),
                       record->attrs_size))
        return nullptr;

    // The cells buffer holds the counted cells, and at least the rectangle's cells so
    // that drawing it never runs past the buffer; cells a stream does not hold are blank.
    const std::size_t chars = std::min<std::size_t>(h.word(tcp_off_char_count), record->chars_size);
    const std::size_t attrs = std::min<std::size_t>(h.word(tcp_off_attr_count), record->attrs_size);
    const long area = static_cast<long>(h.width()) * h.height();
    const std::size_t n = std::max<std::size_t>(chars, area <= detail::tcp_max_cells ? area : 0);
    record->cell_block = detail::tcp_allocate(tcp_prefix + n * 2);
    if (!record->cell_block) return nullptr;
    record->cells_size = n * 2;
    uint8_t* cells = record->cells();
    for (std::size_t i = 0; i < n; ++i) {
        cells[2 * i] = i < chars ? record->chars[i] : detail::blank_character;
        cells[2 * i + 1] = i < attrs ? record->attrs[i] : detail::blank_attribute;
    }
    record->chars.reset();
    record->attrs.reset();
    record->chars_size = record->attrs_size = 0;
    return record.release();
}

int tcp_show(const char* name, int pace, int effect) {
    pc::clock_delay_ms(1);
    const CellRecordPtr record(tcp_load(name));
    if (!record) return -1;
    tcp_disp(record.get(), pace, effect);
    return 0;
}

int tcp_compress(CellRecord* record) {
    if (!record) return -1;
    if ((!record->chars || !record->attrs) && !build_streams(*record)) return -1;
    compress_stream(*record, record->chars, record->chars_size, tcp_off_char_coded, tcp_off_char_count,
                    tcp_off_char_length, "Compression results in bigger image.  leave uncompressed\n");
    compress_stream(*record, record->attrs, record->attrs_size, tcp_off_attr_coded, tcp_off_attr_count,
                    tcp_off_attr_length, "Compression is worse.  Leaving uncompressed\n");
    return 0;
}

int tcp_save(CellRecord* record, const char* name) {
    if (!record) return -1;
    if ((!record->chars || !record->attrs) && !build_streams(*record)) return -1;
    TcpHeader& h = record->header;
    // The stored lengths say what follows in the file: never more than the streams hold.
    const auto char_length = static_cast<uint16_t>(std::min<std::size_t>(h.word(tcp_off_char_length), record->chars_size));
    const auto attr_length = static_cast<uint16_t>(std::min<std::size_t>(h.word(tcp_off_attr_length), record->attrs_size));
    h.set_word(tcp_off_char_length, char_length);
    h.set_word(tcp_off_attr_length, attr_length);
    h.set_word(tcp_off_char_offset, tcp_header_size);
    h.set_word(tcp_off_attr_offset, static_cast<uint16_t>(tcp_header_size + char_length));

    const int handle = data::file_create(name, 0);
    if (handle < 0) return -1;
    const bool written = data::file_write(handle, h.bytes.data(), tcp_header_size) == tcp_header_size &&
                         data::file_write(handle, record->chars.get(), char_length) == char_length &&
                         data::file_write(handle, record->attrs.get(), attr_length) == attr_length;
    data::file_close(handle);
    // The file holds the streams now; a later save builds them again from the cells.
    record->chars.reset();
    record->attrs.reset();
    record->chars_size = record->attrs_size = 0;
    return written ? 0 : -1;
}

void tcp_fail_allocations_after(int count) { state.allocations_left = count < 0 ? -1 : count; }

void tcp_state_reset() { state = CellPictureState{}; }

} // namespace display
