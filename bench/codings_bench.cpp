// In-process throughput of the picture codings: LZW decoding of compress -b12 streams
// into a warm buffer, and run-length coding of a 16,000-byte screen beside the time that
// only walking its tokens takes (and memcpy, for scale). With NESTPLAN_BENCH_STREAMS set
// to the folder that bench/lzw_compare.sh makes, the LZW decode is also timed on each of
// its streams (NAME and NAME.Z) and the run-length coding on its picture. The timing of
// whole processes beside gzip and compress is in bench/lzw_compare.sh.
// BM_RleDecodeOverWalk times the run-length decoder and the walk in pairs on the same
// streams: the synthetic screen, and the data set's own pictures (the coded streams of
// its cell pictures; its screen pictures' rows run-length coded), from NESTPLAN_BENCH_DATA
// or the build's data folder. Its decode/walk counter is the median ratio of the pairs.
#include "data/lzw.h"
#include "data/rle.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cctype>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <utility>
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

// The 60,000-byte input and its compress -b12 stream, made once.
struct Streams {
    Scratch scratch;
    Bytes input = mixed_input();
    Bytes small;
    bool ok = false;
    Streams() {
        if (std::system("command -v compress >/dev/null 2>&1") != 0) return;
        write_file(scratch.dir / "in", input);
        const std::string d = scratch.dir.string();
        if (std::system(("compress -c -b12 < " + d + "/in > " + d + "/in.Z").c_str()) != 0) return;
        small = read_file(scratch.dir / "in.Z");
        ok = !small.empty();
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

// A stream of the comparison's folder: the original and its .Z, decoded whole each time.
void lzw_decode_file(benchmark::State& state, const Bytes& original, const Bytes& stream) {
    Bytes out(original.size());
    for (auto _ : state) {
        const std::size_t n = data::lzw_decode(stream.data(), out.data(), stream.size(), out.size());
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
        if (n != original.size()) return state.SkipWithError("wrong length");
    }
    if (out != original) state.SkipWithError("wrong bytes");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * original.size()));
}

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

// The floor for rle_decode: the same tokens walked, their lengths added, nothing stored.
// Kept out of line like the decoder in its library, and laid out so that its common case
// (a literal byte) is straight-line code that falls through to the next token: only a
// count byte jumps. (Without the hint the compiler may send the literal out of the loop
// and back, which makes the walk slower than the decoder it is the floor of; and a walk
// without branches is slower still, each byte's address waiting on the byte before.)
[[gnu::noinline]] std::size_t rle_parse(const uint8_t* s, std::size_t count) {
    const uint8_t* const end = s + count;
    std::size_t out = 0;
    while (s < end) {
        const uint8_t b = *s++;
        if (b >= 0xC0) [[unlikely]] {
            if (s == end) break;   // a count without its value
            ++s;
            out += b & 0x3F;
            continue;
        }
        ++out;
    }
    return out;
}

void BM_RleParseScreen(benchmark::State& state) {
    const ScreenCodes& s = screen_codes();
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.coded.data());
        benchmark::DoNotOptimize(rle_parse(s.coded.data(), s.coded.size()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.raw.size()));
}
BENCHMARK(BM_RleParseScreen);

void rle_decode_picture(benchmark::State& state, const Bytes& raw) {
    Bytes coded(raw.size()), out(raw.size());
    coded.resize(data::rle_encode(raw.data(), coded.data(), raw.size()));
    if (coded.empty()) return state.SkipWithError("picture does not code");
    for (auto _ : state) {
        benchmark::DoNotOptimize(data::rle_decode(coded.data(), out.data(), coded.size(), out.size()));
        benchmark::ClobberMemory();
    }
    if (out != raw) state.SkipWithError("wrong bytes");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * raw.size()));
    state.counters["coded_bytes"] = static_cast<double>(coded.size());
}

void rle_parse_picture(benchmark::State& state, const Bytes& raw) {
    Bytes coded(raw.size());
    coded.resize(data::rle_encode(raw.data(), coded.data(), raw.size()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(coded.data());
        benchmark::DoNotOptimize(rle_parse(coded.data(), coded.size()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * raw.size()));
}

// Run-length streams to decode and walk side by side, each with its destination's size.
struct RleSet {
    std::vector<Bytes> coded;
    std::vector<std::size_t> room;
    std::size_t decoded = 0;   // bytes all of them decode to
    void add(Bytes stream, std::size_t size) {
        if (stream.empty()) return;
        Bytes out(size);
        decoded += data::rle_decode(stream.data(), out.data(), stream.size(), size);
        coded.push_back(std::move(stream));
        room.push_back(size);
    }
};

uint16_t le16(const Bytes& b, std::size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

bool has_extension(const std::filesystem::path& p, const char* a, const char* b) {
    std::string e = p.extension().string();
    for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e == a || e == b;
}

// The data set's cell pictures: their coded character and attribute streams, as loading
// expands them into the 5,000-byte work buffer.
RleSet cell_picture_streams(const std::filesystem::path& dir) {
    RleSet set;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (has_extension(e.path(), ".tcp", ".tcl")) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        const Bytes f = read_file(path);
        if (f.size() < 32 || f[0] != 0xDE || f[1] != 0xAD) continue;
        for (const auto [coded, length, offset] : {std::array<int, 3>{16, 20, 22}, std::array<int, 3>{24, 28, 30}}) {
            const std::size_t at = le16(f, offset), n = le16(f, length);
            if (f[coded] != 1 || at + n > f.size()) continue;
            set.add(Bytes(f.begin() + static_cast<std::ptrdiff_t>(at), f.begin() + static_cast<std::ptrdiff_t>(at + n)), 5000);
        }
    }
    return set;
}

// The data set's screen pictures (stored LZW-coded): their rows run-length coded, as the
// program keeps a picture it codes itself.
RleSet screen_picture_rows(const std::filesystem::path& dir) {
    RleSet set;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (has_extension(e.path(), ".scp", ".scl")) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        const Bytes f = read_file(path);
        if (f.size() < 19 || f[1] != 'B' || f[2] != 'K' || f[3] != 'L') continue;
        const std::size_t area = std::size_t{le16(f, 11)} * le16(f, 13), length = le16(f, 17);
        if (area == 0 || area > 16000 || 19 + length > f.size()) continue;
        Bytes raw(area);
        if (f[15] == 'Z')
            data::lzw_decode(f.data() + 19, raw.data(), length, area);
        else if (f[15] == 'A' && length >= area)
            std::memcpy(raw.data(), f.data() + 19, area);
        else
            continue;
        Bytes coded(area);
        coded.resize(data::rle_encode(raw.data(), coded.data(), area));
        set.add(std::move(coded), area);
    }
    return set;
}

// Decode against the walk on the same streams, timed in pairs whose order turns each
// iteration; the counters are the medians of the two and of their ratio per pair.
void rle_decode_over_walk(benchmark::State& state, const RleSet* set) {
    if (set->coded.empty()) return state.SkipWithError("no streams");
    Bytes out(*std::max_element(set->room.begin(), set->room.end()));
    using clock = std::chrono::steady_clock;
    const auto walk = [&] {
        for (const Bytes& c : set->coded) {
            benchmark::DoNotOptimize(c.data());
            benchmark::DoNotOptimize(rle_parse(c.data(), c.size()));
        }
    };
    const auto decode = [&] {
        for (std::size_t i = 0; i < set->coded.size(); ++i) {
            benchmark::DoNotOptimize(data::rle_decode(set->coded[i].data(), out.data(), set->coded[i].size(), set->room[i]));
            benchmark::ClobberMemory();
        }
    };
    std::vector<double> walks, decodes, ratios;
    bool walk_first = true;
    for (auto _ : state) {
        const auto t0 = clock::now();
        walk_first ? walk() : decode();
        const auto t1 = clock::now();
        walk_first ? decode() : walk();
        const auto t2 = clock::now();
        const double a = std::chrono::duration<double, std::nano>(t1 - t0).count();
        const double b = std::chrono::duration<double, std::nano>(t2 - t1).count();
        walks.push_back(walk_first ? a : b);
        decodes.push_back(walk_first ? b : a);
        ratios.push_back(decodes.back() / walks.back());
        walk_first = !walk_first;
    }
    const auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    state.counters["streams"] = static_cast<double>(set->coded.size());
    state.counters["decoded_bytes"] = static_cast<double>(set->decoded);
    state.counters["walk_ns"] = median(walks);
    state.counters["decode_ns"] = median(decodes);
    state.counters["decode/walk"] = median(ratios);
}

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

// The streams of the comparison's folder, kept for the whole run.
std::vector<std::pair<Bytes, Bytes>> folder_streams;

void register_folder(const std::filesystem::path& dir) {
    folder_streams.reserve(8);
    for (const char* name : {"executables", "text", "zeros", "block-60k", "picture"}) {
        Bytes original = read_file(dir / name);
        Bytes stream = read_file(dir / (std::string(name) + ".Z"));
        if (original.empty() || stream.empty()) continue;
        folder_streams.emplace_back(std::move(original), std::move(stream));
        const auto& [o, z] = folder_streams.back();
        auto* b = benchmark::RegisterBenchmark((std::string("BM_LzwDecodeFile/") + name).c_str(), lzw_decode_file, o, z);
        if (o.size() > (1u << 20)) b->Unit(benchmark::kMillisecond);
        if (std::string(name) == "picture") {
            benchmark::RegisterBenchmark("BM_RleDecodePicture", rle_decode_picture, o);
            benchmark::RegisterBenchmark("BM_RleParsePicture", rle_parse_picture, o);
        }
    }
}

} // namespace

// The decode/walk pairs: the synthetic screen, and the data set's pictures (from
// NESTPLAN_BENCH_DATA, or the data folder of the build this program is in).
void register_decode_over_walk() {
    static RleSet synthetic, cells, screens;
    synthetic.add(screen_codes().coded, screen_codes().raw.size());
    benchmark::RegisterBenchmark("BM_RleDecodeOverWalk/synthetic_screen", rle_decode_over_walk, &synthetic);
    std::error_code error;
    std::filesystem::path dir;
    if (const char* d = std::getenv("NESTPLAN_BENCH_DATA"))
        dir = d;
    else
        dir = std::filesystem::canonical("/proc/self/exe", error).parent_path().parent_path() / "data";
    if (!std::filesystem::is_directory(dir, error)) return;
    cells = cell_picture_streams(dir);
    screens = screen_picture_rows(dir);
    benchmark::RegisterBenchmark("BM_RleDecodeOverWalk/data_set_cell_pictures", rle_decode_over_walk, &cells);
    benchmark::RegisterBenchmark("BM_RleDecodeOverWalk/data_set_screen_pictures", rle_decode_over_walk, &screens);
}

int main(int argc, char** argv) {
    if (const char* dir = std::getenv("NESTPLAN_BENCH_STREAMS")) register_folder(dir);
    register_decode_over_walk();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
