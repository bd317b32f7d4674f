// Graphics screens as sixel pictures, for terminals that draw them (xterm as a VT340,
// mlterm, foot, WezTerm ...): the frame scaled to the terminal's cells, and the DCS
// strings that draw it.
#include "host/terminal_screen.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

namespace host {

namespace {

// A picture this large is as sharp as anyone can see on a terminal; beyond it only the
// bytes to send grow.
constexpr int max_image_width = 1600, max_image_height = 1200;
constexpr int max_registers = 256;

int distance(uint32_t a, uint32_t b) {
    const int dr = int(a >> 16 & 255) - int(b >> 16 & 255);
    const int dg = int(a >> 8 & 255) - int(b >> 8 & 255);
    const int db = int(a & 255) - int(b & 255);
    return dr * dr + dg * dg + db * db;
}

int percent(uint32_t v) { return static_cast<int>((v * 100 + 127) / 255); }

// One sixel character `c` `count` times, with the repeat introducer when shorter.
void append_run(std::string& out, char c, int count) {
    if (count >= 4) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "!%d%c", count, c);
        out += buf;
    } else {
        out.append(static_cast<std::size_t>(count), c);
    }
}

} // namespace

TermPicture picture_sixel(const pc::Frame& frame, int cols, int rows, const SixelTerminal& terminal) {
    TermPicture p;
    p.cols = std::clamp(cols, 1, max_picture_cols);
    p.rows = std::clamp(rows, 1, max_picture_rows);
    p.cells.assign(static_cast<std::size_t>(p.cols) * static_cast<std::size_t>(p.rows), TermCell{U' ', 0, 0});
    const int cw = terminal.cell_width, ch = terminal.cell_height;
    if (frame.width <= 0 || frame.height <= 0 || cw <= 0 || ch <= 0 || p.rows < 2) return p;
    // The last row stays free: a picture that reaches it makes the terminal scroll.
    int area_w = static_cast<int>(std::min<long long>(1LL * p.cols * cw, max_image_width));
    int area_h = static_cast<int>(std::min<long long>(1LL * (p.rows - 1) * ch, max_image_height));
    if (terminal.max_width > 0) area_w = std::min(area_w, terminal.max_width);
    if (terminal.max_height > 0) area_h = std::min(area_h, terminal.max_height);
    const int w = std::min(area_w, area_h * 4 / 3);
    const int h = std::min(area_h, w * 3 / 4);
    if (w <= 0 || h <= 0) return p;
    TermImage& im = p.image;
    im.width = w;
    im.height = h;
    im.cell_width = cw;
    im.cell_height = ch;
    im.col = (p.cols * cw - w) / 2 / cw;
    im.row = ((p.rows - 1) * ch - h) / 2 / ch;
    im.pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // Each pixel of the picture shows the frame's pixel under its centre.
    std::vector<int> src_x(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x)
        src_x[static_cast<std::size_t>(x)] = static_cast<int>((2LL * x + 1) * frame.width / (2LL * w));
    for (int y = 0; y < h; ++y) {
        const int sy = static_cast<int>((2LL * y + 1) * frame.height / (2LL * h));
        const uint32_t* src = frame.pixels.data() + static_cast<std::size_t>(sy) * static_cast<std::size_t>(frame.width);
        uint32_t* dst = im.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        for (int x = 0; x < w; ++x) dst[x] = src[src_x[static_cast<std::size_t>(x)]];
    }
    return p;
}

std::string sixel_encode(const TermImage& image, int y0, int y1, int registers) {
    const int w = image.width;
    y0 = std::clamp(y0, 0, image.height);
    y1 = std::clamp(y1, y0, image.height);
    registers = std::clamp(registers, 2, max_registers);
    const auto at = [&](int x, int y) {
        return image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
    };
    // The colours of the band, the most used first; beyond the registers there are, a
    // colour is drawn in the nearest one that has a register.
    std::unordered_map<uint32_t, int> uses;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < w; ++x) ++uses[at(x, y)];
    std::vector<std::pair<uint32_t, int>> by_use(uses.begin(), uses.end());
    std::sort(by_use.begin(), by_use.end(), [](const auto& a, const auto& b) {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    const std::size_t kept = std::min(by_use.size(), static_cast<std::size_t>(registers));
    std::unordered_map<uint32_t, int> reg;
    for (std::size_t i = 0; i < by_use.size(); ++i) {
        int r = static_cast<int>(i);
        if (i >= kept) {
            r = 0;
            for (std::size_t k = 1; k < kept; ++k)
                if (distance(by_use[k].first, by_use[i].first) < distance(by_use[static_cast<std::size_t>(r)].first, by_use[i].first))
                    r = static_cast<int>(k);
        }
        reg[by_use[i].first] = r;
    }

    std::string out;
    char buf[64];
    // 1:1 pixels; pixels of no colour keep what is there; the size in raster attributes.
    std::snprintf(buf, sizeof buf, "\x1bP9;1;0q\"1;1;%d;%d", w, y1 - y0);
    out += buf;
    for (std::size_t k = 0; k < kept; ++k) {
        const uint32_t c = by_use[k].first;
        std::snprintf(buf, sizeof buf, "#%zu;2;%d;%d;%d", k, percent(c >> 16 & 255), percent(c >> 8 & 255),
                      percent(c & 255));
        out += buf;
    }
    std::vector<int> row_reg(static_cast<std::size_t>(w) * 6);
    std::vector<char> present(kept);
    for (int band = y0; band < y1; band += 6) {
        const int rows = std::min(6, y1 - band);
        std::fill(present.begin(), present.end(), 0);
        for (int dy = 0; dy < rows; ++dy)
            for (int x = 0; x < w; ++x) {
                const int r = reg[at(x, band + dy)];
                row_reg[static_cast<std::size_t>(dy) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] = r;
                present[static_cast<std::size_t>(r)] = 1;
            }
        bool first = true;
        for (std::size_t k = 0; k < kept; ++k) {
            if (!present[k]) continue;
            if (!first) out += '$';   // back to the band's start for the next colour
            first = false;
            std::snprintf(buf, sizeof buf, "#%zu", k);
            out += buf;
            char run_char = 0;
            int run = 0, blanks = 0;
            for (int x = 0; x < w; ++x) {
                int bits = 0;
                for (int dy = 0; dy < rows; ++dy)
                    if (row_reg[static_cast<std::size_t>(dy) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] ==
                        static_cast<int>(k))
                        bits |= 1 << dy;
                const char c = static_cast<char>(63 + bits);
                if (c == run_char) {
                    ++run;
                    continue;
                }
                if (run > 0) {
                    // Blank runs wait: at the end of the band they are left out.
                    if (run_char == '?') {
                        blanks += run;
                    } else {
                        append_run(out, '?', blanks);
                        blanks = 0;
                        append_run(out, run_char, run);
                    }
                }
                run_char = c;
                run = 1;
            }
            if (run > 0 && run_char != '?') {
                append_run(out, '?', blanks);
                append_run(out, run_char, run);
            }
        }
        if (band + 6 < y1) out += '-';
    }
    out += "\x1b\\";
    return out;
}

} // namespace host
