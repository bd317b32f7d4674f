// An installation, as `cmake --install` (and so the Debian package) makes it: the program
// finds its data set in share/nestplan from any directory, and the desktop entry, icon and
// manual page are in place.
#include "support/file_text.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

int run(const std::string& cmd) {
    const int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

using test_support::slurp;

TEST(Install, TheInstalledProgramRunsFromAnyDirectory) {
    const fs::path root = fs::temp_directory_path() / ("nestplan-install-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path prefix = root / "usr", home = root / "home";
    fs::create_directories(home);
    ASSERT_EQ(run("cmake --install '" + std::string(NESTPLAN_BUILD_DIR) + "' --prefix '" + prefix.string() +
                  "' >'" + (root / "install.log").string() + "' 2>&1"),
              0)
        << slurp(root / "install.log");
    for (const char* file : {"bin/nestplan", "share/nestplan/calvo.glb", "share/nestplan/calvo.res",
                             "share/nestplan/calvo2.res", "share/nestplan/console8x16.psf",
                             "share/applications/nestplan.desktop",
                             "share/metainfo/example.nestplan.Nestplan.metainfo.xml",
                             "share/icons/hicolor/128x128/apps/nestplan.png", "share/man/man1/nestplan.1.gz",
                             "share/doc/nestplan/copyright", "share/doc/nestplan/changelog.gz"})
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    // From a directory without data files, to the main menu and out.
    EXPECT_EQ(run("cd '" + home.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" + (prefix / "bin/nestplan").string() +
                  "' --host=headless -N2 --keys=esc --trace=trace.txt >/dev/null 2>&1"),
              0);
    EXPECT_NE(slurp(home / "trace.txt").find("end 27"), std::string::npos) << slurp(home / "trace.txt");
    const std::string desktop = slurp(prefix / "share/applications/nestplan.desktop");
    EXPECT_NE(desktop.find("Exec="), std::string::npos);
    EXPECT_NE(desktop.find("Icon=nestplan"), std::string::npos);
    fs::remove_all(root);
}

} // namespace
