// The content check: the compiled data set holds every name of the manifest, and its
// resource files are within their limits, as the program's own loaders see them.
//
//   contentcheck --manifest=MANIFEST --data=DIR [--stamp=FILE]
// The stamp file is written when everything is found, for the build to depend on.
#include "common/host_files.h"
#include "common/manifest.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    std::string manifest_path, data_dir, stamp;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--manifest=", 0) == 0) manifest_path = a.substr(11);
        else if (a.rfind("--data=", 0) == 0) data_dir = a.substr(7);
        else if (a.rfind("--stamp=", 0) == 0) stamp = a.substr(8);
        else {
            manifest_path.clear();
            break;
        }
    }
    if (manifest_path.empty() || data_dir.empty()) {
        std::fputs("usage: contentcheck --manifest=MANIFEST --data=DIR [--stamp=FILE]\n", stderr);
        return 2;
    }
    const auto text = tools::read_file_text(manifest_path);
    if (!text) {
        std::fprintf(stderr, "contentcheck: cannot read %s\n", manifest_path.c_str());
        return 1;
    }
    std::vector<std::string> problems;
    const auto manifest = tools::manifest_parse(*text, manifest_path, problems);
    if (problems.empty()) problems = tools::content_check(data_dir, manifest);
    for (const std::string& p : problems) std::fprintf(stderr, "contentcheck: %s\n", p.c_str());
    if (!problems.empty()) return 1;
    if (!stamp.empty() && !tools::write_file_bytes(stamp, {'o', 'k', '\n'})) {
        std::fprintf(stderr, "contentcheck: cannot write %s\n", stamp.c_str());
        return 1;
    }
    return 0;
}
