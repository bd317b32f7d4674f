/*
 * Unpacks a frame's 32-bit pixels into 8-bit RGB rows and has libpng write them in one call; a
 * failure after the file is opened returns false and can leave a partial file behind.
 */
#include "host/png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <memory>
#include <vector>

namespace host {

bool png_write(const std::string& path, const pc::Frame& frame) {
    // Surplus pixels are ignored; too few would make the loop below read past the end.
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.pixels.size() < static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height))
        return false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Rows are built before the jump point, so that a longjmp leaves nothing to unwind.
    std::vector<uint8_t> rgb(static_cast<std::size_t>(frame.width) * frame.height * 3);
    for (std::size_t i = 0; i < static_cast<std::size_t>(frame.width) * frame.height; ++i) {
        // The top byte is dropped: 0x00AA5500 becomes AA, 55, 00.
        const uint32_t p = frame.pixels[i];
        rgb[i * 3] = static_cast<uint8_t>(p >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(p >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(p);
    }
    std::vector<png_bytep> rows(frame.height);
    for (int y = 0; y < frame.height; ++y) rows[y] = rgb.data() + static_cast<std::size_t>(y) * frame.width * 3;

    // libpng reports an error by jumping back here with a nonzero result; png and info must not be
    // reassigned after this point, or their values would be indeterminate.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width), static_cast<png_uint_32>(frame.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    // Released first so that the deleter does not close it again; buffered bytes may fail to be
    // written only now.
    return std::fclose(file.release()) == 0;
}

} // namespace host
