// A start directory whose path is longer than the system takes cannot be drive C:: the
// program says so once and ends before any screen, instead of a "Not ready" box and a
// data file it cannot find.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(StartDirectory, APathTooLongIsSaidOnceAndEndsTheRun) {
    const fs::path top = fs::temp_directory_path() / ("np-long-" + std::to_string(::getpid()));
    const std::string step(200, 'd');
    const int depth = PATH_MAX / 200 + 2;
    fs::create_directories(top);
    const fs::path err_file = top / "err.txt";

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // One folder at a time: each step is short, the whole path is not.
        if (::chdir(top.c_str()) != 0) ::_exit(100);
        for (int i = 0; i < depth; ++i)
            if (::mkdir(step.c_str(), 0700) != 0 && errno != EEXIST) ::_exit(101);
            else if (::chdir(step.c_str()) != 0) ::_exit(102);
        const int fd = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) ::_exit(103);
        ::dup2(fd, STDERR_FILENO);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDIN_FILENO);
        ::execl(NESTPLAN_BINARY, NESTPLAN_BINARY, "--host=headless", "--keys=space", static_cast<char*>(nullptr));
        ::_exit(104);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    std::ifstream in(err_file);
    const std::string err{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(WEXITSTATUS(status), 1) << err;
    const std::string said = "the start directory's path is too long";
    EXPECT_NE(err.find(said), std::string::npos) << err;
    EXPECT_EQ(err.find(said), err.rfind(said)) << "said once";
    EXPECT_EQ(err.find("calvo.glb"), std::string::npos) << err;

    // remove_all would meet the same limit from the top: take the folders down from below.
    std::error_code ec;
    fs::path deepest = top;
    for (int i = 0; i < depth; ++i) deepest /= step;
    const pid_t cleaner = ::fork();
    if (cleaner == 0) {
        if (::chdir(top.c_str()) != 0) ::_exit(1);
        for (int i = 0; i < depth; ++i)
            if (::chdir(step.c_str()) != 0) break;
        for (int i = 0; i < depth; ++i) {
            if (::chdir("..") != 0) ::_exit(1);
            ::rmdir(step.c_str());
        }
        ::_exit(0);
    }
    ::waitpid(cleaner, &status, 0);
    fs::remove_all(top, ec);
}

} // namespace
