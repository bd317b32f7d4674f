// The desktop icon, drawn from the opening picture: a square around the nest and the
// setting sun, corrected for the monitor's tall pixels and scaled to the icon's size.
//
//   iconpng --size=N -o ICON.png PICTURE.scp X Y W
//
// W x (W * 5 / 6) pixels at X, Y of the picture as the program shows it become N x N.
#include "common/host_files.h"
#include "common/picture_source.h"
#include "display/screen_picture.h"
#include "base/video.h"
#include "host/png.h"
#include "pc/machine.h"
#include "pc/video.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int usage() {
    std::fputs("usage: iconpng --size=N -o ICON.png PICTURE.scp X Y W\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    int size = 0;
    std::string out;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--size=", 0) == 0) size = std::atoi(a.c_str() + 7);
        else if (a == "-o" && i + 1 < argc) out = argv[++i];
        else rest.push_back(a);
    }
    if (size < 16 || size > 1024 || out.empty() || rest.size() != 4) return usage();
    const int x0 = std::atoi(rest[1].c_str()), y0 = std::atoi(rest[2].c_str()), w = std::atoi(rest[3].c_str());
    // A 320 x 200 screen fills a 4:3 monitor: a pixel is 6/5 as tall as it is wide.
    const int h = w * 5 / 6;
    if (w < 1 || x0 < 0 || y0 < 0 || x0 + w > 320 || y0 + h > 200) return usage();

    const auto read = tools::read_file_bytes(rest[0]);
    if (!read) {
        std::fprintf(stderr, "iconpng: cannot read %s\n", rest[0].c_str());
        return 1;
    }
    tools::TempDir scratch;
    if (scratch.path().empty() || !tools::write_file_bytes(scratch.path() / "PICTURE.SCP", *read)) {
        std::fputs("iconpng: cannot make a scratch directory\n", stderr);
        return 1;
    }
    pc::Frame shown;
    {
        tools::PictureMachine machine(scratch.path(), false);
        try {
            display::video_set_mode(1);
            display::Picture* picture = display::scp_load("PICTURE.SCP");
            if (!picture || display::scp_disp(picture, 0, 0, 0, 0, 0) != 0) {
                std::fprintf(stderr, "iconpng: the program does not show %s\n", rest[0].c_str());
                display::scp_kill(picture);
                return 1;
            }
            display::scp_kill(picture);
            pc::video_render(shown, false);
        } catch (const pc::Exit& e) {
            std::fprintf(stderr, "iconpng: the program ended while showing the picture (%d)\n", e.status);
            return 1;
        }
    }
    pc::Frame icon;
    icon.width = icon.height = size;
    icon.pixels.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int sx = x0 + x * w / size, sy = y0 + y * h / size;
            icon.pixels[static_cast<std::size_t>(y * size + x)] =
                shown.pixels[static_cast<std::size_t>(sy * shown.width + sx)];
        }
    if (!host::png_write(out, icon)) {
        std::fprintf(stderr, "iconpng: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
