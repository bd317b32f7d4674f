// Decodes a ".Z" file to standard output with lzw_decode, as `compress -dc FILE` does, so
// that a whole process of ours can be timed beside gzip's and compress's on one file:
//
//   lzw_cat [--ordinary-pages] FILE.Z > FILE
//
// The file is mapped whole, decoded into one buffer and written out. The buffer is address
// space for the longest output the input could hold; only the pages written are touched.
// It asks for huge pages (fewer page faults as the output grows) unless --ordinary-pages
// is given, so that both can be timed: gzip and compress ask for none.
#include "data/lzw.h"
#include "pc/host_link.h"
#include "pc/machine.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The decoder's refusals go through the machine's standard error to ours.
class ErrorHost : public host::Host {
public:
    uint64_t now_us() override { return 0; }
    void wait_until(uint64_t) override {}
    void wait_key() override { pc::machine_exit(1); }
    void idle(uint64_t) override {}
    void speaker(bool, uint32_t) override {}
    void console_out(std::string_view bytes) override { std::fwrite(bytes.data(), 1, bytes.size(), stderr); }
};

// A code of at least 9 bits stands for at most one byte per table entry.
constexpr std::size_t longest_string = (1 << data::lzw_max_bits) - 256 + 1;

bool write_all(const uint8_t* p, std::size_t n) {
    while (n > 0) {
        const ssize_t done = ::write(1, p, n);
        if (done <= 0) return false;
        p += done;
        n -= static_cast<std::size_t>(done);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const bool huge_pages = !(argc == 3 && std::string_view(argv[1]) == "--ordinary-pages");
    if (argc != 2 && huge_pages) {
        std::fprintf(stderr, "usage: lzw_cat [--ordinary-pages] FILE.Z\n");
        return 2;
    }
    const char* const path = argv[argc - 1];
    const int fd = ::open(path, O_RDONLY);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        std::perror(path);
        return 1;
    }
    const std::size_t count = static_cast<std::size_t>(st.st_size);
    const void* mapped = count ? ::mmap(nullptr, count, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0) : nullptr;
    if (mapped == MAP_FAILED) {
        std::perror(path);
        return 1;
    }
    const uint8_t* in = static_cast<const uint8_t*>(mapped);

    std::size_t size = (count * 8 / 9 + 1) * longest_string;
    void* room;
    while ((room = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1,
                          0)) == MAP_FAILED) {
        if (size < 2) {
            std::perror("mmap");
            return 1;
        }
        size /= 2;
    }

    if (huge_pages) ::madvise(room, size, MADV_HUGEPAGE);

    ErrorHost host;
    pc::machine_attach_host(&host);
    pc::machine_reset(pc::Config{});
    uint8_t* out = static_cast<uint8_t*>(room);
    const std::size_t n = data::lzw_decode(in, out, count, size);
    if (n == 0 && count > 3) return 1;
    return write_all(out, n) ? 0 : 1;
}
