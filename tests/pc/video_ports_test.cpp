#include "video_fixture.h"

namespace {

using namespace video_test;

class VideoPorts : public Machine {};

// The system's controller test: index 0Fh, write 66h, read it back.
bool controller_answers(uint16_t port) {
    pc::outp(port, 0x0F);
    const uint8_t old = pc::inp(port + 1);
    pc::outp(port + 1, 0x66);
    const bool present = pc::inp(port + 1) == 0x66;
    pc::outp(port + 1, old);
    return present;
}

TEST_F(VideoPorts, ControllerPresentOnlyWhereTheCardIs) {
    struct Case {
        Adapter adapter;
        bool colour, mono;
    };
    const Case cases[] = {
        {Adapter::vga, true, false},     {Adapter::mcga, true, false}, {Adapter::ega, true, false},
        {Adapter::ega_mono, false, true}, {Adapter::cga, true, false}, {Adapter::mda, false, true},
        {Adapter::hercules, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(adapter_name(c.adapter));
        boot(c.adapter);
        EXPECT_EQ(controller_answers(0x3D4), c.colour);
        EXPECT_EQ(controller_answers(0x3B4), c.mono);
        EXPECT_EQ(pc::video_owns_port(0x3DA), c.colour);
        EXPECT_EQ(pc::video_owns_port(0x3BA), c.mono);
        if (!c.colour) {
            EXPECT_EQ(pc::inp(0x3D5), 0xFF);
        }
        if (!c.mono) {
            EXPECT_EQ(pc::inp(0x3B5), 0xFF);
        }
    }
}

TEST_F(VideoPorts, StatusFollowsTheBeam) {
    // Vertical retrace in the first 1.2 ms of each 1/60 s frame; bit 0 set with it.
    host.now = 0;
    EXPECT_EQ(pc::inp(0x3DA) & 0x09, 0x09);
    host.now = 1199;
    EXPECT_EQ(pc::inp(0x3DA) & 0x08, 0x08);
    host.now = 1201;
    EXPECT_EQ(pc::inp(0x3DA) & 0x08, 0x00);
    host.now = 16667;   // the next frame
    EXPECT_EQ(pc::inp(0x3DA) & 0x08, 0x08);

    // Bit 0 toggles at the line rate between the retraces: count the rising edges of a
    // frame's visible part, sampled every microsecond.
    int rises = 0;
    uint8_t last = 1;
    for (uint64_t t = 1300; t < 16600; ++t) {
        host.now = t;
        pc::video_port_out(0x3D4, 0);   // breaks the polling streak: a plain sample
        const uint8_t b = pc::inp(0x3DA) & 1;
        if (b && !last) ++rises;
        last = b;
    }
    EXPECT_NEAR(rises, 240, 3);   // 15.7 kHz over 15.3 ms
}

TEST_F(VideoPorts, PollingForTheRetraceIsCheap) {
    host.now = 2000;
    int reads = 0;
    while (!(pc::inp(0x3DA) & 0x08)) ++reads;
    EXPECT_EQ(host.now, 16667u);   // the first microsecond of the next frame's retrace
    EXPECT_LT(reads, 3 * 2 * 262);   // a few reads per edge of the beam, not a spin
    EXPECT_EQ(host.retraces, 1);

    // Waiting for the end of the retrace takes a few reads too.
    reads = 0;
    while (pc::inp(0x3DA) & 0x08) ++reads;
    EXPECT_LE(reads, 3);
    EXPECT_EQ(host.now, 16667u + 1200u);
    EXPECT_EQ(host.retraces, 1);
}

TEST_F(VideoPorts, BeamPerReadEndsEveryWaitAtTheNextRead) {
    for (Adapter a : {Adapter::vga, Adapter::hercules}) {
        SCOPED_TRACE(adapter_name(a));
        pc::Config c;
        c.adapter = a;
        c.beam_per_read = true;
        test_support::fresh_machine(host, c);
        const uint16_t port = a == Adapter::hercules ? 0x3BA : 0x3DA;
        host.now = 2000;
        host.retraces = 0;
        // The waits of the system in turn: out of the retrace, into it, along a line.
        int reads = 0;
        for (int wait = 0; wait < 3; ++wait) {
            while (pc::inp(port) & 0x08) ++reads;
            while (!(pc::inp(port) & 0x08)) ++reads;
            while (pc::inp(port) & 0x01) ++reads;
            while (!(pc::inp(port) & 0x01)) ++reads;
        }
        EXPECT_LE(reads, 3 * 4);
        EXPECT_EQ(host.now, 2000u);   // the clock stays where the host keeps it
        EXPECT_GE(host.retraces, 3);
        if (a == Adapter::hercules) {
            EXPECT_EQ(pc::inp(port) & 0x70, 0x70);
        }
    }
}

TEST_F(VideoPorts, ReadsBetweenWritesDoNotMoveTime) {
    // A per-cell test during the retrace: each read after a write of screen memory
    // sees the same moment.
    host.now = 100;
    for (int i = 0; i < 80; ++i) {
        EXPECT_TRUE(pc::inp(0x3DA) & 0x08);
        pc::poke(0xB800, static_cast<uint16_t>(i * 2), 'x');
    }
    EXPECT_EQ(host.now, 100u);
    // One more read straight after a read that ended a wait sees the same state.
    host.now = 2000;
    while (!(pc::inp(0x3DA) & 0x08)) {
    }
    EXPECT_TRUE(pc::inp(0x3DA) & 0x08);
    EXPECT_EQ(host.now, 16667u);
}

TEST_F(VideoPorts, HerculesVerticalSyncBitTogglesAndMdaStays) {
    for (Adapter a : {Adapter::hercules, Adapter::mda}) {
        SCOPED_TRACE(adapter_name(a));
        boot(a);
        const uint8_t first = pc::inp(0x3BA) & 0x80;
        bool changed = false;
        for (int i = 0; i < 0x8000 && !changed; ++i) changed = (pc::inp(0x3BA) & 0x80) != first;
        EXPECT_EQ(changed, a == Adapter::hercules);
    }
}

TEST_F(VideoPorts, StatusReadResetsTheAttributeFlipFlop) {
    pc::outp(0x3C0, 0x02);   // index, then a read of 3DAh: the next write is an index again
    pc::inp(0x3DA);
    pc::outp(0x3C0, 0x03);
    pc::outp(0x3C0, 0x3C);   // data of register 3
    pc::outp(0x3C0, 0x23);
    EXPECT_EQ(pc::inp(0x3C1), 0x3C);
    pc::inp(0x3DA);
    pc::outp(0x3C0, 0x22);
    EXPECT_EQ(pc::inp(0x3C1), 0x02);   // register 2 untouched
}

TEST_F(VideoPorts, DacIndexAndAutoIncrement) {
    pc::outp(0x3C8, 10);
    for (uint8_t v : {1, 2, 3, 4, 5, 0x7F}) pc::outp(0x3C9, v);
    pc::outp(0x3C7, 10);
    EXPECT_EQ(pc::inp(0x3C7), 3);
    uint8_t got[6];
    for (auto& g : got) g = pc::inp(0x3C9);
    EXPECT_EQ(got[0], 1);
    EXPECT_EQ(got[2], 3);
    EXPECT_EQ(got[3], 4);
    EXPECT_EQ(got[5], 0x3F);   // six bits
    EXPECT_EQ(pc::inp(0x3C8), 12);
}

TEST_F(VideoPorts, ChangesCountWhatTheFrameShows) {
    const uint64_t before = pc::video_changes();
    pc::poke(0xB800, 0, pc::peek(0xB800, 0));   // the same value: nothing changes
    EXPECT_EQ(pc::video_changes(), before);
    pc::poke(0xB800, 0, 'Q');
    EXPECT_GT(pc::video_changes(), before);
    const uint64_t mid = pc::video_changes();
    pc::outp(0x3C8, 1);
    pc::outp(0x3C9, 9);
    pc::outp(0x3C9, 9);
    pc::outp(0x3C9, 9);
    EXPECT_GT(pc::video_changes(), mid);
}

} // namespace
