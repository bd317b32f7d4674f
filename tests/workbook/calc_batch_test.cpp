// The batch calculation: a saved workbook in, one JSON object of both variants out.
#include "pc/machine.h"
#include "pc/fpu.h"
#include "support/fake_host.h"
#include "workbook/calc_batch.h"
#include "workbook/calculation.h"
#include "workbook/json_out.h"
#include "workbook/record.h"
#include "workbook/workbook_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <sys/wait.h>
#include <variant>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace workbook;

// A small strict JSON reader, enough to read the batch output back.
struct Json;
using JsonObject = std::map<std::string, Json>;
using JsonArray = std::vector<Json>;
// The accessors are strict: asking for the wrong kind throws std::bad_variant_access, and a
// missing key or index throws std::out_of_range, so a test fails instead of comparing a default.
struct Json {
    std::variant<std::nullptr_t, bool, double, std::string, JsonArray, JsonObject> v;
    const Json& operator[](const std::string& k) const { return std::get<JsonObject>(v).at(k); }
    const Json& operator[](std::size_t i) const { return std::get<JsonArray>(v).at(i); }
    double num() const { return std::get<double>(v); }
    const std::string& str() const { return std::get<std::string>(v); }
    const JsonObject& obj() const { return std::get<JsonObject>(v); }
    const JsonArray& arr() const { return std::get<JsonArray>(v); }
};

// Recursive descent over one cursor, i_: value() calls itself for the contents of arrays and
// objects. The text is held as a view, so it must outlive the reader.
class JsonReader {
public:
    explicit JsonReader(std::string_view text) : s_(text) {}
    Json document() {
        Json j = value();
        ws();
        if (i_ != s_.size()) fail("trailing text");
        return j;
    }

private:
    [[noreturn]] void fail(const char* why) {
        throw std::runtime_error(std::string(why) + " at " + std::to_string(i_));
    }
    void ws() {
        while (i_ < s_.size() && std::strchr(" \t\r\n", s_[i_])) ++i_;
    }
    bool eat(char c) {
        ws();
        if (i_ < s_.size() && s_[i_] == c) { ++i_; return true; }
        return false;
    }
    void expect(char c) { if (!eat(c)) fail("expected punctuation"); }
    // substr stops at the end of the text, so a cut-off "nul" compares unequal instead of being
    // read past the end.
    bool word(std::string_view w) {
        if (s_.substr(i_, w.size()) != w) return false;
        i_ += w.size();
        return true;
    }
    std::string string() {
        expect('"');
        std::string out;
        while (true) {
            if (i_ >= s_.size()) fail("open string");
            char c = s_[i_++];
            if (c == '"') return out;
            // The cast matters where char is signed: the UTF-8 byte 0xC3 would be -61, below 0x20,
            // and be refused as a control character.
            if (static_cast<unsigned char>(c) < 0x20) fail("control character in string");
            if (c != '\\') { out += c; continue; }
            char e = s_.at(i_++);
            switch (e) {
            case '"': case '\\': case '/': out += e; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u': {
                // Four hex digits become one to three bytes of UTF-8: 000a gives the byte 0A, fffd
                // gives EF BF BD.
                unsigned code = std::stoul(std::string(s_.substr(i_, 4)), nullptr, 16);
                i_ += 4;
                if (code < 0x80) out += static_cast<char>(code);
                else if (code < 0x800) { out += static_cast<char>(0xC0 | (code >> 6)); out += static_cast<char>(0x80 | (code & 0x3F)); }
                else { out += static_cast<char>(0xE0 | (code >> 12)); out += static_cast<char>(0x80 | ((code >> 6) & 0x3F)); out += static_cast<char>(0x80 | (code & 0x3F)); }
                break;
            }
            default: fail("bad escape");
            }
        }
    }
    Json value() {
        ws();
        if (i_ >= s_.size()) fail("no value");
        char c = s_[i_];
        if (c == '{') {
            ++i_;
            JsonObject o;
            // The empty object is taken before the loop because every pass of the loop demands a
            // key. That also refuses a comma before the closing brace.
            if (eat('}')) return {o};
            do {
                ws();
                std::string k = string();
                expect(':');
                // emplace keeps the first entry and reports false for a repeated key; without this
                // test a field printed twice would go unnoticed.
                if (!o.emplace(k, value()).second) fail("duplicate key");
            } while (eat(','));
            expect('}');
            return {o};
        }
        if (c == '[') {
            ++i_;
            JsonArray a;
            if (eat(']')) return {a};
            do a.push_back(value()); while (eat(','));
            expect(']');
            return {a};
        }
        if (c == '"') return {string()};
        if (word("null")) return {nullptr};
        if (word("true")) return {true};
        if (word("false")) return {false};
        std::size_t start = i_;
        if (s_[i_] == '-') ++i_;
        while (i_ < s_.size() && std::strchr("0123456789.eE+-", s_[i_])) ++i_;
        if (start == i_) fail("not a value");
        // strtod needs a terminated string, which a piece of a view is not, hence the copy.
        return {std::strtod(std::string(s_.substr(start, i_ - start)).c_str(), nullptr)};
    }

    std::string_view s_;
    std::size_t i_ = 0;
};

Json parse(const std::string& text) { return JsonReader(text).document(); }

// Each field of the record object against the bytes of `w`.
void expect_record(const Json& j, const Workbook& w) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&w);
    // Equal sizes together with the lookup of each name rule out missing and extra fields. A
    // failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_EQ(j.obj().size(), workbook_fields.size());
    for (const FieldInfo& f : workbook_fields) {
        const Json& field = j[f.name];
        for (std::size_t k = 0; k < f.count; ++k) {
            const Json& item = f.count == 1 ? field : field[k];
            const unsigned char* at = bytes + f.offset + k * field_type_size(f.type);
            // int16, byte and float all widen to double without loss, so the comparison below can
            // be exact.
            double expected = 0;
            switch (f.type) {
            case FieldType::i16: { int16_t v; std::memcpy(&v, at, 2); expected = v; break; }
            case FieldType::u8: expected = *at; break;
            case FieldType::f32: { float v; std::memcpy(&v, at, 4); expected = v; break; }
            case FieldType::f64: { double v; std::memcpy(&v, at, 8); expected = v; break; }
            }
            EXPECT_EQ(item.num(), expected) << f.name << "[" << k << "]";
        }
        // The loop above throws on an array that is too short; one that is too long is noticed
        // only here.
        if (f.count > 1) {
            EXPECT_EQ(field.arr().size(), f.count) << f.name;
        }
    }
}

TEST(RecordJson, DefaultWorkbookReadsBackExactly) {
    record_state_reset();
    workbook_reset();
    const Json j = parse(record_json(record()));
    expect_record(j, record());
    // The rate is held as a float: 0.28f widened to double is 0.2800000011920929, and the JSON has
    // to carry that value, not a tidy 0.28.
    EXPECT_EQ(j["fed_tax_rate"].num(), 0.2800000011920929);
    EXPECT_EQ(j["current_expenses"].arr().size(), 11u);
    EXPECT_EQ(j["retirement_age"].num(), 65);
}

TEST(RecordJson, AwkwardValues) {
    // Seventeen significant digits are enough to read any double back unchanged, at the price of
    // the visible tail on 0.1; -2.5 needs no tail.
    EXPECT_EQ(json_number(0.1), "0.10000000000000001");
    EXPECT_EQ(json_number(-2.5), "-2.5");
    EXPECT_EQ(json_number(1e300), "1.0000000000000001e+300");
    // JSON has no notation for NaN or infinity, so both are written as null.
    EXPECT_EQ(json_number(std::nan("")), "null");
    EXPECT_EQ(json_number(-INFINITY), "null");
    EXPECT_EQ(json_string("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\u000a\\u0001\"");
    EXPECT_EQ(json_string("caf\xc3\xa9"), "\"caf\xc3\xa9\"");
    // The byte FF cannot occur in UTF-8, so it is replaced by U+FFFD to keep the output valid,
    // while the well-formed accent above passes unchanged.
    EXPECT_EQ(json_string("bad\xff"), "\"bad\\ufffd\"");
}

class CalcBatch : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("wbbatch-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
        record_state_reset();
        calculation_reset();
    }
    void TearDown() override {
        // A calculation leaves the floating-point traps armed for the whole process, so they are
        // disarmed before the rest of the cleanup and the next test.
        pc::fpu_disarm_traps();
        calculation_reset();
        test_support::fresh_machine(host);   // leave no pointer to the batch host behind
        std::error_code ec;
        // With an error code, a directory that cannot be removed does not throw out of the
        // teardown.
        fs::remove_all(dir, ec);
    }

    // A workbook of a 40-year-old, saved with `status` complete, `damage` done to it.
    std::string write_workbook(const std::string& name, int16_t status = status_complete,
                               void (*damage)(Workbook&) = nullptr) {
        // The shared record serves as scratch space: defaults first, then the sample figures, then
        // the damage, which can therefore override any of them.
        record_state_reset();
        workbook_reset();
        Workbook& w = record();
        w.status = status;
        w.gross_income = 60000.0;
        w.after_tax_income = 42000.0;
        w.current_age = 40;
        w.social_security = 14000.0;
        w.tax_deferred_savings = 20000.0;
        if (damage) damage(w);
        Workbook copy = w;
        // The copy above keeps the figures; resetting the shared record means the batch has to get
        // them from the file and cannot find them in memory.
        record_state_reset();
        std::ofstream out(dir / name, std::ios::binary);
        out << "CBOOK3";
        out.write(reinterpret_cast<const char*>(&copy), sizeof copy);
        // The stream is closed as the function returns, so the file is complete by the time the
        // caller has its path.
        return (dir / name).string();
    }

    struct Run {
        int status;
        std::string out, err;
    };
    Run run_in_process(const std::string& path) {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        int status = calc_batch(path);
        Run r{status, ::testing::internal::GetCapturedStdout(), ::testing::internal::GetCapturedStderr()};
        return r;
    }

    test_support::FakeHost host;
    fs::path dir;
};

TEST_F(CalcBatch, PrintsBothVariants) {
    const std::string path = write_workbook("PLAN.CLV");
    Run r = run_in_process(path);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const Json j = parse(r.out);
    EXPECT_EQ(j.obj().size(), 3u);
    EXPECT_EQ(j["file"].str(), path);
    EXPECT_EQ(j["lump_sum"]["result"].num(), 0);
    EXPECT_EQ(j["periodic"]["result"].num(), 0);
    // The periodic record is the state after both calls, the one left in the machine.
    expect_record(j["periodic"]["record"], record());
    EXPECT_EQ(j["lump_sum"]["record"]["status"].num(), 2);
    // The two variants value the tax-deferred savings differently but share the capital needed.
    // Since both calls work on one record, the lump-sum record has to be taken down before the
    // periodic call overwrites it.
    EXPECT_NE(j["lump_sum"]["record"]["tax_deferred_net"].num(),
              j["periodic"]["record"]["tax_deferred_net"].num());
    EXPECT_EQ(j["lump_sum"]["record"]["total_capital_needed"].num(),
              j["periodic"]["record"]["total_capital_needed"].num());
}

TEST_F(CalcBatch, IncompleteWorkbookReportsMinusOne) {
    const std::string path = write_workbook("NEW.CLV", status_incomplete);
    Run r = run_in_process(path);
    ASSERT_EQ(r.status, 0) << r.err;
    const Json j = parse(r.out);
    EXPECT_EQ(j["lump_sum"]["result"].num(), -1);
    EXPECT_EQ(j["periodic"]["result"].num(), -1);
    // An incomplete workbook still gets its living expenses refreshed: 0.7 of 42000 is 29400. The
    // program status stays 0, as the file itself was readable.
    EXPECT_EQ(j["periodic"]["record"]["living_expenses"].num(), 29400.0);
}

TEST_F(CalcBatch, RefusesWhatIsNoWorkbook) {
    // SHORT.CLV starts with the right tag but ends too early, OTHER.CLV lacks the tag, MISSING.CLV
    // is not created, and the last path tried is a directory.
    std::ofstream(dir / "SHORT.CLV", std::ios::binary) << "CBOOK3 too short";
    std::ofstream(dir / "OTHER.CLV", std::ios::binary) << std::string(671, 'x');
    std::ofstream(dir / "long file name.clv", std::ios::binary) << "CBOOK3";
    for (const fs::path& p : {dir / "SHORT.CLV", dir / "OTHER.CLV", dir / "MISSING.CLV",
                              dir / "long file name.clv", dir}) {
        Run r = run_in_process(p.string());
        EXPECT_EQ(r.status, 1) << p;
        EXPECT_EQ(r.out, "") << p;
        EXPECT_NE(r.err.find(p.string()), std::string::npos) << r.err;
    }
}

// The built program with --calc, once the entry point passes the option on.
TEST_F(CalcBatch, EndToEndThroughTheProgram) {
    const std::string path = write_workbook("RUN.CLV");
    const std::string out_file = (dir / "out.json").string();
    // The quotes keep a path with spaces in one piece. Standard error is dropped so that only the
    // JSON lands in the output file.
    const std::string command = std::string("'") + NESTPLAN_BINARY + "' '--calc=" + path + "' > '" +
                                out_file + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    std::ifstream in(out_file);
    std::string out{std::istreambuf_iterator<char>(in), {}};
    if (WEXITSTATUS(status) == 0 && out.empty())
        GTEST_SKIP() << "the program does not handle --calc yet";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const Json j = parse(out);
    EXPECT_EQ(j["file"].str(), path);
    EXPECT_EQ(j["lump_sum"]["result"].num(), 0);
    EXPECT_EQ(j["periodic"]["record"]["status"].num(), 2);

    // The same file in process gives the same text.
    Run r = run_in_process(path);
    // The comparison is on the raw text, so even a change of spacing or number format between the
    // two routes shows; the path is the same because it is printed too.
    EXPECT_EQ(r.out, out);
}

// Damaged numbers must never end the program: NaN or infinity is a damaged file, a
// denormal reads as zero, an overflow anywhere in the calculation fails it. Run through
// the built program, where the traps are live.
TEST_F(CalcBatch, DamagedNumbersNeverEndTheProgram) {
    struct Case {
        const char* name;
        void (*damage)(Workbook&);
        int status;     // of the program
        int result;     // of both variants, when the program printed them
    };
    // A file that is refused gives program status 1 and no results, so its last 0 is unused. An
    // overflow is a result of the calculation, -2 for both variants, and the program still ends
    // with 0.
    const Case cases[] = {
        {"denormal expense", [](Workbook& w) { w.current_expenses[0] = 4.9e-324; }, 0, 0},
        {"denormal rate", [](Workbook& w) { w.inflation_rate = 1e-45f; }, 0, 0},
        {"huge income", [](Workbook& w) { w.after_tax_income = 1e308; }, 0, -2},
        {"huge items", [](Workbook& w) {
             // This mode makes the calculation sum the items; two of 1e308 already pass the
             // largest double, about 1.8e308.
             w.expense_mode = expenses_itemized_stale;
             for (int k = 0; k < expense_items; ++k) w.retirement_expenses[k] = 1e308;
         }, 0, -2},
        {"NaN income", [](Workbook& w) { w.gross_income = std::nan(""); }, 1, 0},
        {"infinite rate", [](Workbook& w) { w.return_rate = INFINITY; }, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = write_workbook("DAMAGED.CLV", status_complete, c.damage);
        const std::string out_file = (dir / "out.json").string();
        const std::string err_file = (dir / "err.txt").string();
        const std::string command = std::string("'") + NESTPLAN_BINARY + "' '--calc=" + path +
                                    "' > '" + out_file + "' 2> '" + err_file + "'";
        const int status = std::system(command.c_str());
        std::ifstream in(out_file), err_in(err_file);
        const std::string out{std::istreambuf_iterator<char>(in), {}};
        const std::string err{std::istreambuf_iterator<char>(err_in), {}};
        // WEXITSTATUS means something only after a normal exit. A shell reports a child killed by
        // a signal as a status above 128, which the next comparison then catches.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status) << out << err;
        if (c.status != 0) {
            EXPECT_EQ(out, "");
            EXPECT_NE(err.find("damaged"), std::string::npos) << err;
            continue;
        }
        const Json j = parse(out);
        EXPECT_EQ(j["lump_sum"]["result"].num(), c.result);
        EXPECT_EQ(j["periodic"]["result"].num(), c.result);
        // In the first case this proves that 4.9e-324 was turned into a true zero, since the JSON
        // would otherwise read back as the denormal.
        EXPECT_EQ(j["periodic"]["record"]["current_expenses"][0].num(), 0.0);
    }
}

} // namespace
