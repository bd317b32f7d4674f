// soak: drives the whole program from its start with random keys, weighted towards the
// keys the current screen accepts (the allowed key set), with F9, the global codes and
// any other key mixed in, for a given number of keystrokes and a fixed, printed seed.
// Each run of the program goes in a child process of its own (a fresh program every
// time); when the program ends (its closing screen, a node without a handler) the next
// run starts with the keys that are left. Drive C is a scratch directory, so whatever
// is saved goes there. A run goes wrong when the program ends in a way it did not choose,
// dies of a signal (a sanitizer's abort) or stops changing the screen; the soak then
// shows how to repeat it (its seed and run) and the keys typed last, and stops.
//
//   soak --data=DIR [--keys=N] [--seed=S] [--start=NODE]
//
// --start begins every run at that node (the program's -N), so that a soak can dwell in
// the workbook's questions (45), its results (89) or the spreadsheet (96).
#include "base/keyboard.h"
#include "frame/program.h"
#include "pc/dos_fallback.h"
#include "pc/host_link.h"
#include "pc/keyboard.h"
#include "pc/machine.h"
#include "pc/memory.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int exit_keys_used_up = 200;      // the run had typed its share of keys
constexpr int exit_hang = 201;              // no change on the screen for too long
constexpr int exit_internal = 202;          // an exception the program did not catch
constexpr uint64_t hang_virtual_us = 30ull * 60 * 1'000'000;   // half an hour without a key wait
constexpr int hang_keys = 600;              // keys in a row that change nothing on the screen

struct Keystroke {
    uint8_t character, scan;
    int code;
};

// Every key the soak types, by its key code.
std::vector<Keystroke> all_keys() {
    std::vector<Keystroke> keys;
    for (int c = 32; c < 127; ++c) keys.push_back({static_cast<uint8_t>(c), 0x1E, c});
    keys.push_back({13, 0x1C, 13});
    keys.push_back({27, 0x01, 27});
    keys.push_back({8, 0x0E, 8});
    keys.push_back({9, 0x0F, 9});
    for (int scan = 1; scan < ui::extended_key_count; ++scan)
        if (const int code = ui::extended_key_code(static_cast<uint8_t>(scan))) keys.push_back({0, static_cast<uint8_t>(scan), code});
    return keys;
}

std::string key_name(const Keystroke& k) {
    if (k.character > 32 && k.character < 127) return std::string(1, static_cast<char>(k.character));
    return "code" + std::to_string(k.code);
}

// What a run tells the soak through the pipe, one line each.
struct RunReport {
    int keys = 0;
    std::set<int> nodes;
    std::deque<std::string> last_keys;
    std::string last_trace;   // the last node the run left: "node N in P out R"
};

class SoakHost : public host::Host {
public:
    SoakHost(uint64_t seed, int budget) : rng_(seed), budget_(budget), keys_(all_keys()) {}
    RunReport report;

    uint64_t now_us() override { return now_; }
    void wait_until(uint64_t t) override { pass(t); }
    void wait_key() override { type(); }
    void idle(uint64_t until) override {
        // A program polling for a key gets one now and then, as from a user.
        if (++polls_ % 50 == 0) type();
        else pass(until > now_ ? until : now_ + 1000);
    }
    void speaker(bool, uint32_t) override {}
    void console_out(std::string_view) override {}
    void trace(std::string_view line) override {
        int node = 0;
        if (std::sscanf(std::string(line).c_str(), "node %d", &node) == 1) report.nodes.insert(node);
        if (line.starts_with("node ")) report.last_trace = line;
    }

private:
    void pass(uint64_t t) {
        if (t > now_) now_ = t;
        if (now_ - last_key_us_ > hang_virtual_us) pc::machine_exit(exit_hang);
    }
    uint32_t screen_hash() const {
        uint32_t h = 2166136261u;
        for (uint32_t i = 0; i < 0x4000; ++i) h = (h ^ pc::peek(0xB800, static_cast<uint16_t>(i))) * 16777619u;
        return h;
    }
    void type() {
        if (report.keys >= budget_) pc::machine_exit(exit_keys_used_up);
        const uint32_t h = screen_hash();
        unchanged_ = h == last_hash_ ? unchanged_ + 1 : 0;
        last_hash_ = h;
        if (unchanged_ > hang_keys) pc::machine_exit(exit_hang);
        const Keystroke k = choose();
        pc::keyboard_push(k.character, k.scan);
        ++report.keys;
        report.last_keys.push_back(key_name(k));
        if (report.last_keys.size() > 24) report.last_keys.pop_front();
        last_key_us_ = now_;
    }
    // Mostly a key the screen takes; then F9, a global code, Esc, Space or Enter (the
    // ways out of the boxes that read their keys themselves) or any key at all.
    Keystroke choose() {
        const int roll = static_cast<int>(rng_() % 100);
        if (roll < 62) {
            std::vector<Keystroke> allowed;
            for (const Keystroke& k : keys_)
                if (k.code < 256 && ui::key_set_has(k.code)) allowed.push_back(k);
            if (!allowed.empty()) return allowed[rng_() % allowed.size()];
        }
        if (roll < 70) return by_code(ui::key_f9);
        if (roll < 76)
            return by_code(ui::first_global_code +
                           static_cast<int>(rng_() % (ui::last_global_code - ui::first_global_code + 1)));
        if (roll < 79) return by_code(ui::key_esc);
        if (roll < 82) return by_code(ui::key_space);
        if (roll < 84) return by_code(ui::key_enter);
        return keys_[rng_() % keys_.size()];
    }
    Keystroke by_code(int code) const {
        for (const Keystroke& k : keys_)
            if (k.code == code) return k;
        return keys_.front();
    }

    std::mt19937_64 rng_;
    int budget_;
    std::vector<Keystroke> keys_;
    uint64_t now_ = 0, last_key_us_ = 0;
    uint32_t last_hash_ = 0;
    int unchanged_ = 0;
    int polls_ = 0;
};

// One run of the program in this (child) process; the report goes to `fd`.
[[noreturn]] void child_run(uint64_t seed, int budget, const std::string& scratch, const std::string& data,
                            const std::vector<std::string>& dos_args, int fd) {
    SoakHost host(seed, budget);
    int status = 0;
    try {
        pc::machine_attach_host(&host);
        pc::Config config;
        config.drives = {{'C', scratch, false}};
        config.printer = {pc::PrinterConfig::Kind::none, ""};
        pc::machine_reset(config);
        pc::dos::set_fallback_dir(data);
        status = frame::program_main(dos_args);
    } catch (const pc::Exit& e) {
        status = e.status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soak: internal error: %s\n", e.what());
        status = exit_internal;
    }
    std::string text = "keys " + std::to_string(host.report.keys) + "\nnodes";
    for (int n : host.report.nodes) text += " " + std::to_string(n);
    text += "\nlast";
    for (const std::string& k : host.report.last_keys) text += " " + k;
    text += "\ntrace " + host.report.last_trace + "\n";
    if (write(fd, text.data(), text.size()) < 0) status = exit_internal;
    close(fd);
    std::fflush(nullptr);
    _exit(status);
}

RunReport parse_report(const std::string& text) {
    RunReport r;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        at = end == std::string::npos ? text.size() : end + 1;
        if (line.starts_with("keys ")) r.keys = std::atoi(line.c_str() + 5);
        else if (line.starts_with("nodes")) {
            std::size_t p = 5;
            while (p < line.size()) {
                char* stop = nullptr;
                const long v = std::strtol(line.c_str() + p, &stop, 10);
                if (stop == line.c_str() + p) break;
                r.nodes.insert(static_cast<int>(v));
                p = static_cast<std::size_t>(stop - line.c_str());
            }
        } else if (line.starts_with("trace ")) {
            r.last_trace = line.substr(6);
        } else if (line.starts_with("last")) {
            std::size_t p = 5;
            while (p < line.size()) {
                const std::size_t q = line.find(' ', p);
                r.last_keys.push_back(line.substr(p, q - p));
                p = q == std::string::npos ? line.size() : q + 1;
            }
        }
    }
    return r;
}

} // namespace

int main(int argc, char** argv) {
    long keys = 3000;
    unsigned long long seed = 1;
    std::string data;
    std::vector<std::string> dos_args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.starts_with("--keys=")) keys = std::atol(a.c_str() + 7);
        else if (a.starts_with("--seed=")) seed = std::strtoull(a.c_str() + 7, nullptr, 10);
        else if (a.starts_with("--data=")) data = a.substr(7);
        else if (a.starts_with("--start=")) dos_args = {"-N" + a.substr(8)};
        else {
            std::fprintf(stderr, "usage: soak --data=DIR [--keys=N] [--seed=S] [--start=NODE]\n");
            return 2;
        }
    }
    if (data.empty() || keys <= 0) {
        std::fprintf(stderr, "usage: soak --data=DIR [--keys=N] [--seed=S] [--start=NODE]\n");
        return 2;
    }
    char scratch_template[] = "/tmp/nestplan-soak-XXXXXX";
    const char* scratch = mkdtemp(scratch_template);
    if (!scratch) {
        std::perror("soak: scratch drive");
        return 1;
    }
    std::printf("soak: seed %llu, %ld keys, drive C %s\n", seed, keys, scratch);
    std::fflush(stdout);

    long typed = 0;
    int runs = 0;
    std::set<int> nodes;
    int failure = 0;
    while (typed < keys) {
        int fds[2];
        if (pipe(fds) != 0) return 1;
        const uint64_t run_seed = seed * 1000003u + static_cast<uint64_t>(runs);
        const pid_t child = fork();
        if (child < 0) return 1;
        if (child == 0) {
            close(fds[0]);
            child_run(run_seed, static_cast<int>(keys - typed), scratch, data, dos_args, fds[1]);
        }
        close(fds[1]);
        std::string text;
        char buffer[512];
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
        close(fds[0]);
        int wstatus = 0;
        waitpid(child, &wstatus, 0);
        ++runs;
        const RunReport r = parse_report(text);
        typed += r.keys;
        nodes.insert(r.nodes.begin(), r.nodes.end());
        const bool exited = WIFEXITED(wstatus);
        const int status = exited ? WEXITSTATUS(wstatus) : -1;
        // The program's own ends: 0 (its end, or a node without a handler); the soak's:
        // the keys of the run used up.
        if (exited && (status == 0 || status == exit_keys_used_up) && r.keys > 0) continue;
        std::printf("soak: FAILED in run %d (seed %llu): %s\n", runs, seed,
                    !exited ? ("signal " + std::to_string(WTERMSIG(wstatus))).c_str()
                    : status == exit_hang ? "a hang: no change on the screen"
                    : r.keys == 0 ? "the run read no key"
                                  : ("exit status " + std::to_string(status)).c_str());
        std::printf("soak: the last screen left: %s\n", r.last_trace.empty() ? "none" : r.last_trace.c_str());
        std::printf("soak: the last keys:");
        for (const std::string& k : r.last_keys) std::printf(" %s", k.c_str());
        std::printf("\n");
        failure = 1;
        break;
    }
    std::printf("soak: %ld keys in %d runs, nodes reached:", typed, runs);
    for (int n : nodes) std::printf(" %d", n);
    std::printf("\n");
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return failure;
}
