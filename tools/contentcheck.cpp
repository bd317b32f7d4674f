// The content check: the compiled data set holds every name of the manifest, and its
// resource files are within their limits, as the program's own loaders see them; then
// every text node that a screen shows fits the place the screen gives it (fit_check.h).
//
//   contentcheck --manifest=MANIFEST --data=DIR [--sources=FILE.res=SRC,SRC...]... [--stamp=FILE]
//                [--unchecked]
// The sources of a resource file name the lines in the fit check's messages; without
// them only the names and limits are checked. The stamp file is written when everything
// passes, for the build to depend on. --unchecked lists the nodes that no screen's
// place is known for.
#include "common/fit_check.h"
#include "common/host_files.h"
#include "common/manifest.h"

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    std::string manifest_path, data_dir, stamp;
    std::map<std::string, std::vector<std::string>> source_paths;
    bool bad = false, list_unchecked = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--unchecked") {
            list_unchecked = true;
        } else if (a.rfind("--sources=", 0) == 0) {
            const std::string v = a.substr(10);
            const std::size_t eq = v.find('=');
            if (eq == std::string::npos) bad = true;
            std::istringstream list(v.substr(eq + 1));
            for (std::string path; std::getline(list, path, ',');)
                if (!path.empty()) source_paths[v.substr(0, eq)].push_back(path);
        } else if (a.rfind("--manifest=", 0) == 0) manifest_path = a.substr(11);
        else if (a.rfind("--data=", 0) == 0) data_dir = a.substr(7);
        else if (a.rfind("--stamp=", 0) == 0) stamp = a.substr(8);
        else {
            manifest_path.clear();
            break;
        }
    }
    if (bad || manifest_path.empty() || data_dir.empty()) {
        std::fputs("usage: contentcheck --manifest=MANIFEST --data=DIR [--sources=FILE.res=SRC,SRC...]... "
                   "[--stamp=FILE] [--unchecked]\n",
                   stderr);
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
    if (problems.empty() && !source_paths.empty()) {
        std::map<std::string, std::vector<tools::ResSource>> sources;
        for (const auto& [file, paths] : source_paths)
            for (const std::string& path : paths) {
                const auto source = tools::read_file_text(path);
                if (!source) {
                    problems.push_back("cannot read " + path);
                    continue;
                }
                sources[file].push_back({path, *source});
            }
        if (problems.empty()) problems = tools::fit_check(data_dir, sources, tools::fit_rules());
        if (list_unchecked)
            for (const std::string& n : tools::unchecked_nodes(sources, tools::fit_rules()))
                std::printf("unchecked: %s\n", n.c_str());
    }
    for (const std::string& p : problems) std::fprintf(stderr, "contentcheck: %s\n", p.c_str());
    if (!problems.empty()) return 1;
    if (!stamp.empty() && !tools::write_file_bytes(stamp, {'o', 'k', '\n'})) {
        std::fprintf(stderr, "contentcheck: cannot write %s\n", stamp.c_str());
        return 1;
    }
    return 0;
}
