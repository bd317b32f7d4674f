// Cell pictures: rectangles of text cells (character and attribute) kept as cell records,
// loaded from the library archive or the disk (".tcp" whole screens, ".tcl" clips),
// captured from the text screen or made empty for drawing, put on the text screen with
// a numbered effect, and saved back into the same file format.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace display {

constexpr int tcp_header_size = 32;
constexpr int tcp_work_size = 5000;        // the coding work buffer: a compressed stream's limit
constexpr int tcp_prefix = 2;              // the spare bytes in front of the cells (cell_restore's prefix)
constexpr std::array<uint8_t, 4> tcp_signature = {0xDE, 0xAD, 0x1B, 0x0F};

// Field offsets of the file header, numbers 16-bit little-endian.
constexpr int tcp_off_signature = 0;
constexpr int tcp_off_zero = 4;
constexpr int tcp_off_x = 6;
constexpr int tcp_off_y = 8;
constexpr int tcp_off_width = 10;
constexpr int tcp_off_height = 12;
constexpr int tcp_off_row_bytes = 14;
constexpr int tcp_off_char_coded = 16;     // 1: the character stream is run-length coded
constexpr int tcp_off_char_count = 18;
constexpr int tcp_off_char_length = 20;    // stored length of the character stream
constexpr int tcp_off_char_offset = 22;    // file offset of the character stream: 32
constexpr int tcp_off_attr_coded = 24;
constexpr int tcp_off_attr_count = 26;
constexpr int tcp_off_attr_length = 28;
constexpr int tcp_off_attr_offset = 30;

// The header exactly as the file stores it.
struct TcpHeader {
    std::array<uint8_t, tcp_header_size> bytes{};

    uint16_t word(int offset) const {
        return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
    }
    void set_word(int offset, uint16_t value) {
        bytes[offset] = static_cast<uint8_t>(value);
        bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
    }
    int x() const { return word(tcp_off_x); }
    int y() const { return word(tcp_off_y); }
    int width() const { return word(tcp_off_width); }
    int height() const { return word(tcp_off_height); }
    void set_x(int x) { set_word(tcp_off_x, static_cast<uint16_t>(x)); }
    void set_y(int y) { set_word(tcp_off_y, static_cast<uint16_t>(y)); }
};
static_assert(sizeof(TcpHeader) == tcp_header_size);

// A cell record: the header and the three buffers it owns, each null when absent. The
// cells buffer holds width x height cells row by row, character then attribute, as in
// text memory; it is allocated with 2 bytes in front, so that the block can go straight
// to cell_restore. The sizes say what was allocated: nothing reads or writes beyond.
struct CellRecord {
    TcpHeader header;
    std::unique_ptr<uint8_t[]> chars;      // character stream
    std::size_t chars_size = 0;
    std::unique_ptr<uint8_t[]> attrs;      // attribute stream
    std::size_t attrs_size = 0;
    std::unique_ptr<uint8_t[]> cell_block; // tcp_prefix bytes, then the cells
    std::size_t cells_size = 0;            // bytes of cells after the prefix

    uint8_t* cells() { return cell_block ? cell_block.get() + tcp_prefix : nullptr; }
    const uint8_t* cells() const { return cell_block ? cell_block.get() + tcp_prefix : nullptr; }
    int x() const { return header.x(); }
    int y() const { return header.y(); }
    int width() const { return header.width(); }
    int height() const { return header.height(); }
};

// Effect numbers of tcp_disp.
enum TcpEffect : int {
    tcp_plain = 0,
    tcp_columns_right = 1, tcp_columns_left = 2, tcp_columns_in = 3, tcp_columns_out = 4,
    tcp_rows_down = 9, tcp_rows_up = 10, tcp_rows_in = 11, tcp_rows_out = 12,
    tcp_collapse = 13, tcp_explode = 14,
    tcp_slide_down = 25, tcp_slide_up = 26, tcp_slide_from_right = 27, tcp_slide_from_left = 28,
};

// A new record with the default header and the given rectangle; no buffer. Null after
// error 3.
CellRecord* tcp_make(int x, int y, int width, int height);
// tcp_make with a cells buffer whose content is not set; null after error 6.
CellRecord* tcp_make_buffer(int x, int y, int width, int height);
// A new record holding the cells of that rectangle of the text screen; null after error 6.
CellRecord* tcp_get(int x, int y, int width, int height);
// Sets every cell of the cells buffer.
void tcp_fill(CellRecord* record, uint8_t character, uint8_t attribute);
// Frees the record and what it owns; a null record is ignored. 0.
int tcp_kill(CellRecord* record);
// Owns a record for whoever holds it: freed with tcp_kill however the holder is left.
struct CellRecordKill {
    void operator()(CellRecord* record) const { tcp_kill(record); }
};
using CellRecordPtr = std::unique_ptr<CellRecord, CellRecordKill>;
// A new record from the archive member or loose file `name`, keeping only its cells;
// null after a library error or a notice.
CellRecord* tcp_load(const char* name);
// Puts the record on the text screen at its own position with `effect`. 0.
int tcp_disp(const CellRecord* record, int pace, int effect);
// Loads, puts on the screen and frees: 0, or -1 when the load gave no record.
int tcp_show(const char* name, int pace, int effect);
// Draws the record's cells at column x, row y in a random order, `pause` ms after each.
int tcp_dissolve(const CellRecord* record, int pause, int x, int y);
// Run-length codes each stream where that makes it smaller (the streams are built from
// the cells first when the record has none).
int tcp_compress(CellRecord* record);
// Writes the record as a cell-picture file: 0, or -1 for a null record or a file that
// cannot be created.
int tcp_save(CellRecord* record, const char* name);

// Tests: after `count` more successful allocations, the allocations of this unit fail
// (negative: never). tcp_state_reset clears it.
void tcp_fail_allocations_after(int count);
void tcp_state_reset();

} // namespace display
