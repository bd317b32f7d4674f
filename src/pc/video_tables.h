// Colour tables of the adapters: the CGA's fixed RGBI colours, the EGA's 64 rgbRGB
// colours, the BIOS default DAC of the VGA and MCGA, and the BIOS palettes of each mode.
#pragma once
#include <array>
#include <cstdint>

namespace pc::video_tables {

using Rgb6 = std::array<uint8_t, 3>;

constexpr uint32_t rgb8(uint8_t r, uint8_t g, uint8_t b) {
    return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
}
// A 6-bit DAC intensity as 8 bits (63 -> 255, 42 -> AAh, 21 -> 55h).
constexpr uint8_t dac8(uint8_t v) {
    v &= 0x3F;
    return static_cast<uint8_t>((v << 2) | (v >> 4));
}
constexpr uint32_t rgb_of(const Rgb6& c) { return rgb8(dac8(c[0]), dac8(c[1]), dac8(c[2])); }

// IRGB colour 0..15 in 6-bit intensities, with the CGA monitor's brown for colour 6.
constexpr Rgb6 cga_colour6(int i) {
    const uint8_t hi = (i & 8) ? 21 : 0;
    Rgb6 c{static_cast<uint8_t>(((i & 4) ? 42 : 0) + hi), static_cast<uint8_t>(((i & 2) ? 42 : 0) + hi),
           static_cast<uint8_t>(((i & 1) ? 42 : 0) + hi)};
    if (i == 6) c[1] = 21;
    return c;
}
constexpr uint32_t cga_rgb(int i) { return rgb_of(cga_colour6(i & 15)); }

// An EGA palette register value (rgbRGB: bits 0-2 primary blue, green, red at 2/3,
// bits 3-5 secondary at 1/3) in 6-bit intensities.
constexpr Rgb6 ega_colour6(int v) {
    return Rgb6{static_cast<uint8_t>(((v & 0x04) ? 42 : 0) + ((v & 0x20) ? 21 : 0)),
                static_cast<uint8_t>(((v & 0x02) ? 42 : 0) + ((v & 0x10) ? 21 : 0)),
                static_cast<uint8_t>(((v & 0x01) ? 42 : 0) + ((v & 0x08) ? 21 : 0))};
}
// On a 200-line mode the display reads bit 4 as intensity and ignores bits 3 and 5.
constexpr int ega_200_line_colour(int v) { return (v & 7) | ((v & 0x10) >> 1); }

// The BIOS default 256-colour DAC: the 16 CGA colours, 16 greys, 216 colours in three
// brightness levels of three saturations and 24 hues, and 8 black entries.
constexpr std::array<Rgb6, 256> make_default_dac() {
    std::array<Rgb6, 256> t{};
    for (int i = 0; i < 16; ++i) t[i] = cga_colour6(i);
    constexpr uint8_t greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (int i = 0; i < 16; ++i) t[16 + i] = Rgb6{greys[i], greys[i], greys[i]};
    constexpr uint8_t steps[9][5] = {
        {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
    };
    int n = 32;
    for (const auto& s : steps) {
        const uint8_t lo = s[0], hi = s[4];
        for (int k = 0; k < 24; ++k) {
            Rgb6 c{};
            if (k <= 4) c = {s[k], lo, hi};
            else if (k <= 8) c = {hi, lo, s[8 - k]};
            else if (k <= 12) c = {hi, s[k - 8], lo};
            else if (k <= 16) c = {s[16 - k], hi, lo};
            else if (k <= 20) c = {lo, hi, s[k - 16]};
            else c = {lo, s[24 - k], hi};
            t[n++] = c;
        }
    }
    return t;   // 248..255 stay black
}
inline constexpr std::array<Rgb6, 256> default_dac = make_default_dac();

// The attribute palettes (16 registers and the overscan) the BIOS loads with each mode.
using Palette17 = std::array<uint8_t, 17>;
inline constexpr Palette17 text_palette = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39,
                                           0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x00};
inline constexpr Palette17 cga_graphics_palette = {0x00, 0x13, 0x15, 0x17, 0x02, 0x04, 0x06, 0x07, 0x10,
                                                   0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x00};
inline constexpr Palette17 mono_palette = {0x00, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x10,
                                           0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x00};
inline constexpr Palette17 identity_palette = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0};

} // namespace pc::video_tables
