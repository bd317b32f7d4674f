// The content manifest: every node and archive member name that the screens look up,
// with the file it is looked up in, one per line:
//
//     calvo.res   ui_line_setup
//     calvo2.res  setup_txt_ui
//     calvo.glb   BIG16.SET
//
// Blank lines and lines that begin with "#" are comments. The content check loads the
// compiled data set with the program's own loaders and looks every name up.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

enum class ManifestKind { calvo_res, calvo2_res, archive_member };

struct ManifestEntry {
    ManifestKind kind;
    std::string name;
    std::string where;   // "manifest.txt:12", for the messages
};

// Parses the manifest text; malformed lines go to `errors` as "file:line: ...".
std::vector<ManifestEntry> manifest_parse(const std::string& text, const std::string& file,
                                          std::vector<std::string>& errors);

const char* manifest_kind_file(ManifestKind kind);   // "calvo.res", "calvo2.res", "calvo.glb"

// Checks the data set in the host directory `data_dir`: the archive opens with the
// program's loader; the two resource files, as the program loads them (archive member
// first, loose file otherwise), pass the assembler's checks; every manifest name is
// found. Returns the problems, each naming what is missing or wrong.
std::vector<std::string> content_check(const std::filesystem::path& data_dir,
                                       const std::vector<ManifestEntry>& manifest);

} // namespace tools
