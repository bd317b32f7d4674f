/*
 * Chooses a directory to start in and makes it the current one. enter_start_directory accepts a
 * single name, asks documents_directory for the first candidate that passes is_directory, and
 * changes to it. The candidates come from a child process, then the environment, then the user
 * database.
 */
#include "host/start_dir.h"

#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace host {

namespace {

bool is_directory(const std::string& path) {
    std::error_code ec;
    // Relative paths are refused, as they would depend on the directory the process happens to be
    // in.
    return !path.empty() && path.front() == '/' && std::filesystem::is_directory(path, ec);
}

// The first line that `xdg-user-dir DOCUMENTS` prints; empty when it cannot be run or
// says nothing.
std::string ask_xdg_user_dir() {
    int out[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy that dup2 makes on its
    // standard output lacks the flag and survives.
    if (::pipe2(out, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char tool[] = "xdg-user-dir", which[] = "DOCUMENTS";
    char* args[] = {tool, which, nullptr};
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, tool, &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    if (spawned == 0) {
        char buf[512];
        // The read ends at 0 once no write end is open, which is why the parent closed its own
        // first. The limit is tested before each read, so text can reach 4095 + 512 = 4607 bytes.
        while (text.size() < 4096) {
            const ssize_t n = ::read(out[0], buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            text.append(buf, static_cast<std::size_t>(n));
        }
    }
    ::close(out[0]);
    if (spawned != 0) return {};
    int status = 0;
    // Collects the child so that it does not stay a zombie, waiting again when a signal
    // interrupts.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Output of a tool that failed or was killed is dropped, even if it printed a line.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    const std::size_t end = text.find('\n');
    if (end != std::string::npos) text.resize(end);
    return text;
}

} // namespace

std::string documents_directory() {
    if (std::string documents = ask_xdg_user_dir(); is_directory(documents)) return documents;
    if (const char* home = std::getenv("HOME"); home && is_directory(home)) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && is_directory(pw->pw_dir)) return pw->pw_dir;
    return {};
}

bool enter_start_directory(const std::string& where, std::string& error) {
    if (where != "documents") {
        error = "no such start directory: " + where;
        return false;
    }
    const std::string dir = documents_directory();
    if (dir.empty()) {
        error = "there is neither a documents nor a home directory to start in";
        return false;
    }
    if (::chdir(dir.c_str()) != 0) {
        error = "cannot start in " + dir + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace host
