// The PC's screen as terminal cells: 80 x 25 text as characters in the 16 text colours,
// graphics as braille dots scaled to the terminal; and the escape sequences
// that bring a terminal from one picture to the next, redrawing only what changed.
#pragma once
#include "pc/video.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host {

enum class TermColours { basic16, xterm256, truecolor };

// A terminal larger than this is drawn in its top left corner: no picture of these cells
// needs more, and a size the terminal reports (up to 65535 x 65535) never becomes a
// picture of billions of cells.
constexpr int max_picture_cols = 1000, max_picture_rows = 500;

struct TermCell {
    char32_t ch = U' ';
    uint32_t fg = 0xAAAAAA;   // 0xRRGGBB
    uint32_t bg = 0x000000;
    friend bool operator==(const TermCell&, const TermCell&) = default;
};

// A picture drawn over the cells (sixel graphics): its top left cell, its size in pixels
// and the size of a cell, and its pixels row by row (0xRRGGBB).
struct TermImage {
    int col = 0, row = 0;
    int width = 0, height = 0;
    int cell_width = 0, cell_height = 0;
    std::vector<uint32_t> pixels;
    friend bool operator==(const TermImage&, const TermImage&) = default;
};

struct TermPicture {
    int cols = 0, rows = 0;
    std::vector<TermCell> cells;   // row by row
    TermImage image;               // none when its width is 0
    bool cursor_shown = false;     // the text cursor, when the screen is in text mode
    int cursor_col = 0, cursor_row = 0;
    friend bool operator==(const TermPicture&, const TermPicture&) = default;
};

// The 16 colours of the text attribute (CGA/EGA/VGA defaults), 0xRRGGBB.
uint32_t text_colour(int index);

// The text screen (the BIOS page shown at B800h), placed in the middle of a terminal of
// `cols` x `rows` (at least 80 x 25). Every picture is at most max_picture_cols x
// max_picture_rows.
TermPicture picture_from_text(int cols, int rows);
// A rendered graphics frame shrunk into the terminal at the 4:3 shape of the monitor
// (each cell 2 x 4 braille dots in two colours).
TermPicture picture_from_frame(const pc::Frame& frame, int cols, int rows);
// What a terminal that draws sixel pictures knows of itself: its cell in pixels, the
// largest picture it takes (0: no limit said) and its colour registers.
struct SixelTerminal {
    int cell_width = 0, cell_height = 0;
    int max_width = 0, max_height = 0;
    int registers = 16;
};
// A rendered graphics frame as a sixel picture at the 4:3 shape of the monitor, as large
// as the terminal's cells allow above its last row, centred on whole cells.
TermPicture picture_sixel(const pc::Frame& frame, int cols, int rows, const SixelTerminal& terminal);
// What the terminal shows when it is smaller than 80 x 25.
TermPicture picture_too_small(int cols, int rows);

// Escapes that turn `before` into `after` on the terminal (`before` empty or of another
// size or kind: the whole screen is drawn). Of a sixel picture only the bands of cell rows
// that changed are sent again, in at most `registers` colours.
std::string picture_update(const TermPicture& before, const TermPicture& after, TermColours colours,
                           int registers = 16);

// A sixel picture of the pixel rows [y0, y1) of `image` (drawn where the cursor stands;
// pixels below y1 in its last band are left as they were).
std::string sixel_encode(const TermImage& image, int y0, int y1, int registers);

// The nearest colour of the xterm 256-colour cube and grey ramp, and of the 16 basic ones.
int xterm256_index(uint32_t rgb);
int basic16_index(uint32_t rgb);

} // namespace host
