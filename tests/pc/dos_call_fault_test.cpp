// One injected failing DOS call: the calls are counted from the arming, the armed one
// fails with its error (a full disk as a short write, write protect and not ready
// through the critical-error handler), and every other call works as before.
#include "dos_fixture.h"

namespace dos = pc::dos;
using namespace dos_test;

namespace {

struct Seen {
    uint16_t error;
    uint16_t ax;
    std::string name;
};
std::vector<Seen> seen;
int answer = 3;

int handler(uint16_t error, uint16_t ax, const uint8_t* header) {
    seen.push_back({error, ax, std::string(reinterpret_cast<const char*>(header) + 10, 3)});
    return answer;
}

class DosCallFault : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        seen.clear();
        answer = 3;
        boot();
        dos::set_critical_handler(handler);
    }
};

TEST_F(DosCallFault, TheArmedCallFailsWithItsErrorAndOnlyIt) {
    const struct {
        pc::CallFault fault;
        uint16_t error;
        std::size_t handler_calls;
    } cases[] = {
        {pc::CallFault::not_found, dos::file_not_found, 0},
        {pc::CallFault::access_denied, dos::access_denied, 0},
        {pc::CallFault::disk_full, dos::access_denied, 0},
        {pc::CallFault::write_protect, dos::fail_on_int24, 1},
        {pc::CallFault::not_ready, dos::fail_on_int24, 1},
    };
    for (const auto& c : cases) {
        seen.clear();
        dos::set_call_fault(2, c.fault);
        uint16_t h = 0;
        EXPECT_EQ(dos::create("A.TXT", 0, h), dos::ok);   // call 1
        EXPECT_EQ(dos::close(h), c.error);                 // call 2: fails, the handle is freed all the same
        EXPECT_EQ(dos::close(h), dos::invalid_handle);
        EXPECT_EQ(dos::call_count(), 3u);
        EXPECT_STREQ(dos::call_fault_fired(), "close");
        EXPECT_EQ(seen.size(), c.handler_calls);
        EXPECT_EQ(dos::remove("A.TXT"), dos::ok);
    }
}

TEST_F(DosCallFault, AFullDiskWritesNothingAndSaysSoByTheCount) {
    uint16_t h = 0;
    ASSERT_EQ(dos::create("A.TXT", 0, h), dos::ok);
    dos::set_call_fault(1, pc::CallFault::disk_full);
    uint16_t done = 99;
    EXPECT_EQ(dos::write(h, "abc", 3, done), dos::ok);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(dos::write(h, "def", 3, done), dos::ok);
    EXPECT_EQ(done, 3);
    dos::close(h);
    EXPECT_EQ(read_host(c / "A.TXT"), "def");
}

// The handler hears of the drive or the device the call works on; a retry lets the
// call go on, so the fault costs nothing but the question.
TEST_F(DosCallFault, CriticalFaultsNameTheDriveOrTheDeviceAndARetryGoesOn) {
    answer = 1;
    dos::set_call_fault(1, pc::CallFault::not_ready);
    uint16_t h = 0;
    EXPECT_EQ(dos::create("A.TXT", 0, h), dos::ok);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].error, 2);
    EXPECT_EQ(seen[0].ax & 0x80FF, 2);        // a disk, drive C:
    EXPECT_EQ(seen[0].ax & 0x0100, 0x0100);   // writing

    answer = 3;
    dos::set_call_fault(1, pc::CallFault::write_protect);
    uint16_t done = 0;
    EXPECT_EQ(dos::write(dos::prn_handle, "x", 1, done), dos::fail_on_int24);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].error, 0);
    EXPECT_EQ(seen[1].ax & 0x8000, 0x8000);
    EXPECT_EQ(seen[1].name, "PRN");
    EXPECT_STREQ(dos::call_fault_fired(), "printer write");
    dos::close(h);
}

TEST_F(DosCallFault, TheMachinesConfigurationArmsItAtTheReset) {
    config.faults.dos_call = 1;
    config.faults.dos_call_fault = pc::CallFault::not_found;
    boot();
    dos::FindData dta{};
    EXPECT_EQ(dos::find_first("*.*", 0, dta), dos::file_not_found);
    EXPECT_STREQ(dos::call_fault_fired(), "find first");
    std::string dir;
    EXPECT_EQ(dos::current_directory(0, dir), dos::ok);
    EXPECT_EQ(dos::call_count(), 2u);
}

} // namespace
