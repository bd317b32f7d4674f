// --start-in=documents: the documents directory as xdg-user-dir names it, else home.
#include "host/start_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the life of the object.
class EnvSet {
public:
    // The old value is copied before setenv, which may invalidate the pointer getenv returned. The
    // name is kept as a pointer only, so it must outlive the object, as a literal does.
    EnvSet(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    // A variable that was absent is removed again, since an empty value is not the same as none.
    ~EnvSet() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class StartDir : public ::testing::Test {
protected:
    // Declared first because the paths below are built from it, and members are initialised in
    // order of declaration.
    fs::path root = fs::temp_directory_path() / ("nestplan-start-dir-" + std::to_string(::getpid()));
    fs::path home = root / "home", docs = root / "home" / "Papers", tools = root / "bin";
    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(docs);
        fs::create_directories(tools);
    }
    void TearDown() override { fs::remove_all(root); }
    // An xdg-user-dir on PATH that runs `body` (a shell script).
    void tool(const std::string& body) {
        // The stream is a temporary, so the script is written and closed before it is made
        // executable and run.
        const fs::path p = tools / "xdg-user-dir";
        std::ofstream(p) << "#!/bin/sh\n" << body << "\n";
        fs::permissions(p, fs::perms::owner_all);
    }
};

TEST_F(StartDir, TheDocumentsDirectoryElseHome) {
    // The first script answers only when asked for DOCUMENTS, so it checks the argument as well.
    // "Papers" does exist under home but is refused for being relative, and a good path is ignored
    // when the tool exits with 1.
    const struct {
        const char* what;
        std::string script;   // empty: no xdg-user-dir at all
        fs::path expected;
    } cases[] = {
        {"names the documents directory", "[ \"$1\" = DOCUMENTS ] && echo '" + docs.string() + "'", docs},
        {"names one that is not there", "echo '" + (home / "Gone").string() + "'", home},
        {"names a relative path", "echo Papers", home},
        {"says nothing", "exit 0", home},
        {"fails", "echo '" + docs.string() + "'; exit 1", home},
        {"is missing", "", home},
    };
    const EnvSet h("HOME", home.string()), path("PATH", tools.string() + ":/usr/bin:/bin");
    for (const auto& c : cases) {
        // Removed for each row, or the script of the row before would still answer in the "is
        // missing" case.
        fs::remove(tools / "xdg-user-dir");
        if (!c.script.empty()) tool(c.script);
        EXPECT_EQ(host::documents_directory(), c.expected.string()) << "xdg-user-dir " << c.what;
    }
}

TEST_F(StartDir, ARunStartedInTheDocumentsDirectoryHasItAsDriveC) {
    // The command starts in root, so a relative trace path ends up in docs only if the program
    // changes directory before opening it.
    tool("echo '" + docs.string() + "'");
    // The trace's relative path and the print-out file are the documents directory's.
    const std::string command = "cd '" + root.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY HOME='" + home.string() +
                                "' PATH='" + tools.string() + ":/usr/bin:/bin' '" NESTPLAN_BINARY
                                "' --start-in=documents --host=headless -N2 --keys=esc --trace=trace.txt"
                                " >/dev/null 2>&1";
    // system returns a wait status, not the exit code, hence the macros. A failed cd also shows up
    // as a nonzero exit because of the &&.
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << command;
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    EXPECT_TRUE(fs::exists(docs / "trace.txt"));
    EXPECT_FALSE(fs::exists(root / "trace.txt"));
    std::string error;
    // Called in this process, but an unknown place name is refused with a message.
    EXPECT_FALSE(host::enter_start_directory("desktop", error));
    EXPECT_FALSE(error.empty());
}

} // namespace
