/*
 * Captures the machine's screen into numbered files. A snap renders a frame to a PNG and, in a
 * text mode, adds the string that snap_text builds from video memory; both files share one number
 * taken from next_. snap_dir_prepare stands apart from the writer and explains to the user why a
 * folder cannot be used.
 */
#include "host/snap.h"

#include "host/png.h"
#include "host/snap_cp437.h"
#include "pc/memory.h"
#include "pc/video.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace host {

namespace {

constexpr int text_rows = 25;
constexpr int text_cols = 80;
constexpr uint16_t text_segment = 0xB800;
constexpr uint16_t bda_segment = 0x0040;
constexpr uint16_t bda_columns = 0x4A;
constexpr uint16_t bda_page_start = 0x4E;

std::string numbered(const std::string& dir, int n, const char* ext) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d.%s", n, ext);
    return (std::filesystem::path(dir) / name).string();
}

} // namespace

std::string snap_text() {
    const uint16_t page = pc::peekw(bda_segment, bda_page_start);
    int cols = pc::peek(bda_segment, bda_columns);
    if (cols < 1 || cols > text_cols) cols = text_cols;
    // Byte 0 of a cell is its character, byte 1 its attribute. With 40 columns, row 1, column 2
    // lies at page + (1 * 40 + 2) * 2 = page + 84, and columns 40 to 79 read as spaces with
    // attribute 0, so lines stay 80 wide.
    auto cell = [&](int row, int col, int byte) -> uint8_t {
        if (col >= cols) return byte == 0 ? ' ' : 0;
        const auto offset = static_cast<uint16_t>(page + (row * cols + col) * 2 + byte);
        return pc::peek(text_segment, offset);
    };
    std::string out;
    // Up to three UTF-8 bytes a character: 25 * 241 + 25 * 161 = 10050 bytes.
    out.reserve(text_rows * (text_cols * 3 + 1) + text_rows * (text_cols * 2 + 1));
    for (int row = 0; row < text_rows; ++row) {
        for (int col = 0; col < text_cols; ++col) append_utf8(out, cp437_to_unicode(cell(row, col, 0)));
        out.push_back('\n');
    }
    static constexpr char hex[] = "0123456789abcdef";
    for (int row = 0; row < text_rows; ++row) {
        for (int col = 0; col < text_cols; ++col) {
            const uint8_t a = cell(row, col, 1);
            out.push_back(hex[a >> 4]);
            out.push_back(hex[a & 15]);
        }
        out.push_back('\n');
    }
    return out;
}

bool snap_dir_prepare(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path path(dir);
    if (fs::is_directory(path, ec)) return true;
    if (fs::exists(path, ec)) {
        error = "--snap-dir=" + dir + " is not a folder";
        return false;
    }
    fs::path normal = path.lexically_normal();
    // Otherwise the parent of "a/b/" would be "a/b", the very folder still to be made.
    if (!normal.has_filename()) normal = normal.parent_path();   // "DIR/"
    fs::path parent = normal.parent_path();
    if (parent.empty()) parent = ".";
    if (!fs::is_directory(parent, ec)) {
        error = "--snap-dir=" + dir + ": the folder " + parent.string() +
                " does not exist (only the last folder of the path is made)";
        return false;
    }
    // create_directory also returns false for a folder that already exists, so one that appeared
    // since the first check still counts as success.
    if (!fs::create_directory(path, ec) && !fs::is_directory(path)) {
        error = "--snap-dir=" + dir + ": cannot make the folder (" + ec.message() + ")";
        return false;
    }
    return true;
}

SnapWriter::SnapWriter(std::string dir) : dir_(std::move(dir)) {}

bool SnapWriter::snap() {
    if (dir_.empty()) return true;
    // Taken before anything is written, so a failed snap uses up its number.
    const int n = next_++;
    std::error_code ec;
    std::filesystem::create_directory(dir_, ec);   // the folder itself, never its parents
    pc::Frame frame;
    pc::video_render(frame, true);
    const std::string png = numbered(dir_, n, "png");
    if (!png_write(png, frame)) {
        std::fprintf(stderr, "nestplan: cannot write the snap %s\n", png.c_str());
        return false;
    }
    if (pc::video_text_mode()) {
        const std::string txt = numbered(dir_, n, "txt");
        std::ofstream out(txt, std::ios::binary | std::ios::trunc);
        out << snap_text();
        // Flushing here brings out a failed open or a full disk while it can still be reported.
        if (!out.flush()) {
            std::fprintf(stderr, "nestplan: cannot write the snap %s\n", txt.c_str());
            return false;
        }
    }
    return true;
}

void SnapWriter::final_snap() {
    if (final_done_) return;
    // Set before the attempt, so a failed final snap is not tried again.
    final_done_ = true;
    snap();
}

} // namespace host
