// Throughput of the picture codings: LZW decoding of compress -b12 streams beside gzip -d
// on the same stream, and run-length coding of a 16,000-byte screen beside memcpy.
#include "data/lzw.h"
#include "data/rle.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Bytes = std::vector<uint8_t>;

// Text, picture-like runs and patterns, and some noise: 60,000 bytes.
Bytes mixed_input() {
    static const char* const words[] = {"capital ", "needed ", "at ", "retirement ", "inflation ", "savings ",
                                        "periodic ", "withdrawal ", "tax-deferred ", "fund ", "return\r\n"};
    std::mt19937 random(42);
    Bytes out;
    while (out.size() < 30000)
        for (const char* p = words[random() % 11]; *p; ++p) out.push_back(static_cast<uint8_t>(*p));
    while (out.size() < 51000) {
        out.insert(out.end(), random() % 60 + 1, static_cast<uint8_t>(random() % 4 * 0x55));
        for (int n = random() % 20; n > 0; --n) out.push_back(static_cast<uint8_t>(n % 2 ? 0x33 : 0xCC));
    }
    while (out.size() < 60000) out.push_back(static_cast<uint8_t>(random()));
    out.resize(60000);
    return out;
}

// A CGA screen of 320 x 200 pixels at 2 bits: a background, framed boxes, a dithered band
// and text-like detail.
Bytes screen() {
    Bytes s(16000, 0x55);
    std::mt19937 random(3);
    for (int y = 0; y < 200; ++y) {
        uint8_t* row = s.data() + y * 80;
        if (y >= 20 && y < 60) std::memset(row + 5, 0xFF, 70);
        if (y >= 80 && y < 120)
            for (int x = 0; x < 80; ++x) row[x] = static_cast<uint8_t>((x + y) % 2 ? 0x66 : 0x99);
        if (y >= 140 && y < 190)
            for (int x = 10; x < 70; ++x) row[x] = static_cast<uint8_t>(random() % 3 ? 0x00 : random());
        row[0] = row[79] = 0xC3;
    }
    return s;
}

struct Scratch {
    std::filesystem::path dir;
    Scratch() {
        char pattern[] = "/tmp/np-bench-XXXXXX";
        dir = ::mkdtemp(pattern);
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

Bytes read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
void write_file(const std::filesystem::path& p, const Bytes& b) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// The streams, made once with compress -b12: the 60,000-byte input, and that input repeated
// to 50 MB or more as one stream for the comparison with gzip.
struct Streams {
    Scratch scratch;
    Bytes input = mixed_input();
    Bytes small, big;
    std::size_t big_size = 0;
    bool ok = false;
    Streams() {
        if (std::system("command -v compress >/dev/null 2>&1") != 0) return;
        write_file(scratch.dir / "in", input);
        const std::size_t copies = (50u * 1024 * 1024 + input.size() - 1) / input.size();
        {
            std::ofstream big_in(scratch.dir / "big", std::ios::binary);
            for (std::size_t i = 0; i < copies; ++i)
                big_in.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
        }
        big_size = copies * input.size();
        const std::string d = scratch.dir.string();
        if (std::system(("compress -c -b12 < " + d + "/in > " + d + "/in.Z").c_str()) != 0) return;
        if (std::system(("compress -c -b12 < " + d + "/big > " + d + "/big.Z").c_str()) != 0) return;
        std::filesystem::remove(scratch.dir / "big");
        small = read_file(scratch.dir / "in.Z");
        big = read_file(scratch.dir / "big.Z");
        ok = !small.empty() && !big.empty();
    }
};
Streams& streams() {
    static Streams s;
    return s;
}

void BM_LzwDecode60K(benchmark::State& state) {
    Streams& s = streams();
    if (!s.ok) return state.SkipWithError("compress is not installed");
    Bytes out(s.input.size());
    for (auto _ : state) {
        const std::size_t n = data::lzw_decode(s.small.data(), out.data(), s.small.size(), out.size());
        benchmark::DoNotOptimize(n);
        if (n != s.input.size()) return state.SkipWithError("wrong length");
    }
    if (out != s.input) state.SkipWithError("wrong bytes");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.input.size()));
}
BENCHMARK(BM_LzwDecode60K);

void BM_LzwDecode50M(benchmark::State& state) {
    Streams& s = streams();
    if (!s.ok) return state.SkipWithError("compress is not installed");
    Bytes out(s.big_size);
    for (auto _ : state) {
        const std::size_t n = data::lzw_decode(s.big.data(), out.data(), s.big.size(), out.size());
        benchmark::DoNotOptimize(n);
        if (n != s.big_size) return state.SkipWithError("wrong length");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.big_size));
}
BENCHMARK(BM_LzwDecode50M)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GzipDecode50M(benchmark::State& state) {
    Streams& s = streams();
    if (!s.ok) return state.SkipWithError("compress is not installed");
    if (std::system("command -v gzip >/dev/null 2>&1") != 0) return state.SkipWithError("gzip is not installed");
    const std::string command = "gzip -dc < " + (s.scratch.dir / "big.Z").string() + " > /dev/null";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) return state.SkipWithError("gzip failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.big_size));
}
BENCHMARK(BM_GzipDecode50M)->Unit(benchmark::kMillisecond)->UseRealTime();

struct ScreenCodes {
    Bytes raw = screen();
    Bytes coded;
    ScreenCodes() {
        coded.resize(raw.size());
        coded.resize(data::rle_encode(raw.data(), coded.data(), raw.size()));
    }
};
const ScreenCodes& screen_codes() {
    static ScreenCodes s;
    return s;
}

void BM_RleDecodeScreen(benchmark::State& state) {
    const ScreenCodes& s = screen_codes();
    if (s.coded.empty()) return state.SkipWithError("screen does not code");
    Bytes out(s.raw.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(data::rle_decode(s.coded.data(), out.data(), s.coded.size(), out.size()));
        benchmark::ClobberMemory();
    }
    if (out != s.raw) state.SkipWithError("wrong bytes");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.raw.size()));
    state.counters["coded_bytes"] = static_cast<double>(s.coded.size());
}
BENCHMARK(BM_RleDecodeScreen);

void BM_RleEncodeScreen(benchmark::State& state) {
    const ScreenCodes& s = screen_codes();
    Bytes out(s.raw.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(data::rle_encode(s.raw.data(), out.data(), s.raw.size()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.raw.size()));
}
BENCHMARK(BM_RleEncodeScreen);

void BM_MemcpyScreen(benchmark::State& state) {
    const ScreenCodes& s = screen_codes();
    Bytes out(s.raw.size());
    for (auto _ : state) {
        std::memcpy(out.data(), s.raw.data(), s.raw.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.raw.size()));
}
BENCHMARK(BM_MemcpyScreen);

} // namespace

BENCHMARK_MAIN();
