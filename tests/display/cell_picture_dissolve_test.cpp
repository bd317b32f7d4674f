// The random dissolve: every cell once, one pause after each, in an order seeded by the time.
#include "cell_picture_fixture.h"

#include <set>

using namespace display;
using namespace cell_test;

namespace {

class CellDissolve : public CellPictureTest {
protected:
    // The order in which the cells of a pattern record drawn at (x, y) came onto the
    // screen, as cell numbers; one entry per wait of the dissolve.
    std::vector<int> dissolve_order(int width, int height, int x, int y, int pause_ms) {
        CellRecord* r = pattern_record(0, 0, width, height);
        host.waits.clear();
        host.watching = true;
        tcp_dissolve(r, pause_ms, x, y);
        host.watching = false;
        tcp_kill(r);
        std::vector<int> order;
        std::set<int> seen;
        for (const Wait& w : host.waits) {
            int fresh = 0;
            for (int row = 0; row < height; ++row)
                for (int c = 0; c < width; ++c)
                    if (painted(w.screen, x, y, row, c) && seen.insert(row * width + c).second) {
                        order.push_back(row * width + c);
                        ++fresh;
                    }
            EXPECT_EQ(fresh, 1) << "one cell before each pause";
        }
        return order;
    }
};

} // namespace

TEST_F(CellDissolve, EveryCellOnceWithAPauseAfterEach) {
    const std::vector<int> order = dissolve_order(20, 6, 30, 10, 1);
    ASSERT_EQ(order.size(), 120u);
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 120u);
    for (const Wait& w : host.waits) EXPECT_EQ(w.length_us, 1000u);
    EXPECT_TRUE(shows_pattern(30, 10, 20, 6));
    // Drawn at the given place, not the record's own.
    EXPECT_EQ(char_at(0, 0), background_char);
    std::vector<int> identity(120);
    for (int i = 0; i < 120; ++i) identity[i] = i;
    EXPECT_NE(order, identity);
}

TEST_F(CellDissolve, TheOrderFollowsTheTime) {
    const std::vector<int> first = dissolve_order(10, 4, 0, 0, 1);
    fill_background();
    host.now += 5'000'000;   // another second on the clock, another seed
    const std::vector<int> second = dissolve_order(10, 4, 0, 0, 1);
    EXPECT_EQ(first.size(), 40u);
    EXPECT_EQ(second.size(), 40u);
    EXPECT_NE(first, second);
}

TEST_F(CellDissolve, SmallPicturesAndAKeyDoNotCutItShort) {
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        fill_background();
        host.keys.emplace_back(' ', 0x39);
        const std::vector<int> order = dissolve_order(n, 1, 2, 2, 100);
        EXPECT_EQ(order.size(), static_cast<std::size_t>(n));
        EXPECT_EQ(host.pauses(), n) << "a waiting key does not shorten the pauses";
        host.keys.clear();
    }
}

TEST_F(CellDissolve, NullOrEmptyRecordsDrawNothing) {
    EXPECT_EQ(tcp_dissolve(nullptr, 1, 0, 0), 0);
    CellRecord* r = tcp_make_buffer(0, 0, 0, 5);
    EXPECT_EQ(tcp_dissolve(r, 1, 0, 0), 0);
    tcp_kill(r);
    EXPECT_EQ(char_at(0, 0), background_char);
}

TEST_F(CellDissolve, AFailedCellmapEndsTheProgramWith255) {
    CellRecord* r = pattern_record(0, 0, 3, 3);
    tcp_fail_allocations_after(0);
    int status = -1;
    try {
        tcp_dissolve(r, 1, 0, 0);
    } catch (const pc::Exit& e) {
        status = e.status;
    }
    tcp_fail_allocations_after(-1);
    tcp_kill(r);
    EXPECT_EQ(status, 255);
    EXPECT_TRUE(console_has("ERROR in fmalloc of cellmap\r\n"));
}
