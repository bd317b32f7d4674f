// What a distribution checks of the package: the desktop entry and the AppStream
// metainfo validate, and the Debian package that CPack makes passes lintian without an
// error or a warning, with the console font inside and Depends worked out from the
// libraries the program links.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Ran {
    int status = -1;
    std::string out;   // standard output and error together
};

Ran run(const std::string& command) {
    Ran r;
    std::FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int raw = ::pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

bool have(const char* tool) { return run(std::string("command -v ") + tool).status == 0; }

const std::string source_dir = NESTPLAN_SOURCE_DIR;
const std::string build_dir = NESTPLAN_BUILD_DIR;

TEST(Package, TheDesktopEntryValidates) {
    if (!have("desktop-file-validate")) GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) is not installed";
    const Ran r = run("desktop-file-validate '" + source_dir + "/packaging/nestplan.desktop'");
    EXPECT_EQ(r.status, 0) << r.out;
    // Hints count too: a clean entry says nothing.
    EXPECT_EQ(r.out, "");
}

TEST(Package, TheAppStreamMetainfoValidates) {
    if (!have("appstreamcli")) GTEST_SKIP() << "appstreamcli (appstream) is not installed";
    const Ran r = run("appstreamcli validate --no-net --no-color '" + source_dir + "/packaging/nestplan.metainfo.xml'");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("W:"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("E:"), std::string::npos) << r.out;
}

TEST(Package, TheDebianPackageIsLintianClean) {
    if (!have("lintian")) GTEST_SKIP() << "lintian is not installed";
    if (!have("dpkg-shlibdeps") || !have("file")) GTEST_SKIP() << "dpkg-dev or file is not installed";
    const fs::path out = fs::temp_directory_path() / ("nestplan-package-" + std::to_string(::getpid()));
    fs::remove_all(out);
    fs::create_directories(out);
    // cpack first brings the build tree up to date (its preinstall step): in a tree that
    // is built, as when the tests run, that is a check of a few seconds.
    const Ran made = run("cpack -G DEB --config '" + build_dir + "/CPackConfig.cmake' -B '" + out.string() + "'");
    ASSERT_EQ(made.status, 0) << made.out;
    fs::path deb;
    for (const auto& e : fs::directory_iterator(out))
        if (e.path().extension() == ".deb") deb = e.path();
    ASSERT_FALSE(deb.empty()) << made.out;

    const Ran lint = run("lintian --no-cfg '" + deb.string() + "'");
    std::istringstream lines(lint.out);
    std::string line, bad;
    while (std::getline(lines, line))
        if (line.rfind("E: ", 0) == 0 || line.rfind("W: ", 0) == 0) bad += line + "\n";
    EXPECT_EQ(bad, "") << lint.out;

    const Ran depends = run("dpkg-deb -f '" + deb.string() + "' Depends");
    EXPECT_NE(depends.out.find("libsdl2"), std::string::npos) << depends.out;
    EXPECT_NE(depends.out.find("libpng"), std::string::npos) << depends.out;
    EXPECT_EQ(depends.out.find("console-data"), std::string::npos) << depends.out;
    // The program draws its text screens with the font of its own data set.
    const Ran contents = run("dpkg-deb -c '" + deb.string() + "'");
    EXPECT_NE(contents.out.find("./usr/share/nestplan/console8x16.psf"), std::string::npos) << contents.out;
    fs::remove_all(out);
}

} // namespace
