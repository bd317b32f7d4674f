// The adapter's I/O ports and the beam that the status ports report. The beam follows
// the host's clock: 60 frames a second, the first 1.2 ms of each in vertical retrace,
// 262 lines of about 63.6 us whose last quarter is horizontal retrace.
#include "pc/host_link.h"
#include "pc/video.h"
#include "pc/video_device.h"

namespace pc {

namespace {
// Beam positions are kept in units of 1/60 us, so that a frame is exactly 1e6 units.
constexpr uint64_t units_per_us = 60;
constexpr uint64_t frame_units = 1'000'000;
constexpr uint64_t vretrace_units = 72'000;   // 1.2 ms
constexpr uint64_t lines_per_frame = 262;
// Horizontal retrace occupies the last quarter of each line.

constexpr uint64_t ceil_div(uint64_t a, uint64_t b) { return (a + b - 1) / b; }

// First unit of line `line`, and of its horizontal retrace.
constexpr uint64_t line_start(uint64_t line) { return ceil_div(line * frame_units, lines_per_frame); }
constexpr uint64_t hretrace_start(uint64_t line) {
    return ceil_div((4 * line + 3) * frame_units, 4 * lines_per_frame);
}

uint8_t status_bits(uint64_t p) {
    if (p < vretrace_units) return 0x09;
    const uint64_t line = p * lines_per_frame / frame_units;
    return p >= hretrace_start(line) ? 0x01 : 0x00;
}

uint8_t status_port_value(uint16_t port, uint8_t bits) {
    const Adapter a = video_device().adapter;
    if (port == 0x3DA) return bits;
    if (a == Adapter::hercules) return static_cast<uint8_t>(0x70 | ((bits & 0x08) ? 0x00 : 0x80) | bits);
    return static_cast<uint8_t>(0xF0 | bits);
}

uint8_t status_value(uint16_t port, uint64_t t) { return status_port_value(port, beam_status(t)); }

// The beam that moves per read: in vertical (and so horizontal) retrace at every other
// read, out of it at the next.
uint8_t status_read_per_read(uint16_t port) {
    auto& d = video_device();
    const bool retrace = (d.beam_reads++ & 1) == 0;
    if (retrace) machine_host().retrace();
    if (adapter_has_attr(d.adapter)) d.attr_data_next = false;
    return status_port_value(port, retrace ? 0x09 : 0x00);
}

// A read of the status port. When the program reads it a third time in a row with
// nothing else in between and nothing has changed, it is polling: let the time pass to
// the next edge of the beam, so the loop sleeps instead of spinning. (A single repeat
// is let through: a wait that ends on an edge is often followed by a read of its own.)
uint8_t status_read(uint16_t port) {
    if (machine_config().beam_per_read) return status_read_per_read(port);
    auto& d = video_device();
    host::Host& h = machine_host();
    uint64_t t = h.now_us();
    uint8_t v = status_value(port, t);
    const bool same = d.polling && d.last_status_port == port && v == d.last_status_value;
    d.status_repeats = same ? d.status_repeats + 1 : 0;
    if (d.status_repeats >= 2) {
        h.wait_until(beam_next_edge(t));
        t = h.now_us();
        v = status_value(port, t);
        d.status_repeats = 0;
    }
    if ((beam_status(t) & 0x08) && beam_frame(t) != d.last_retrace_frame) {
        d.last_retrace_frame = beam_frame(t);
        h.retrace();
    }
    d.polling = true;
    d.last_status_port = port;
    d.last_status_value = v;
    if (adapter_has_attr(d.adapter)) d.attr_data_next = false;   // resets the attribute flip-flop
    return v;
}

void attr_write(uint8_t value) {
    auto& d = video_device();
    if (!d.attr_data_next) {
        if ((d.attr_index & 0x20) != (value & 0x20)) video_touch(d);
        d.attr_index = value & 0x3F;
    } else {
        const uint8_t index = d.attr_index & 0x1F;
        if (index < d.attr.size()) {
            const uint8_t v = index < 16 ? (value & 0x3F) : value;
            if (d.attr[index] != v) video_touch(d);
            d.attr[index] = v;
        }
    }
    d.attr_data_next = !d.attr_data_next;
}

void dac_data_write(uint8_t value) {
    auto& d = video_device();
    d.dac_latch[d.dac_write_step++] = value & 0x3F;
    if (d.dac_write_step == 3) {
        d.dac[d.dac_write_index++] = Rgb6{d.dac_latch[0], d.dac_latch[1], d.dac_latch[2]};
        d.dac_write_step = 0;
        video_touch(d);
    }
}

uint8_t dac_data_read() {
    auto& d = video_device();
    const uint8_t v = d.dac[d.dac_read_index][d.dac_read_step++];
    if (d.dac_read_step == 3) {
        d.dac_read_step = 0;
        ++d.dac_read_index;
    }
    return v;
}
} // namespace

uint64_t beam_frame(uint64_t t_us) { return t_us * units_per_us / frame_units; }

uint8_t beam_status(uint64_t t_us) { return status_bits(t_us * units_per_us % frame_units); }

uint64_t beam_next_edge(uint64_t t_us) {
    const uint64_t u = t_us * units_per_us;
    const uint64_t frame = u / frame_units;
    const uint64_t p = u % frame_units;
    uint64_t next;
    if (p < vretrace_units) {
        next = vretrace_units;
    } else {
        const uint64_t line = p * lines_per_frame / frame_units;
        const uint64_t h = hretrace_start(line);
        next = p < h ? h : line_start(line + 1);
        if (next > frame_units) next = frame_units;
    }
    uint64_t t = ceil_div(frame * frame_units + next, units_per_us);
    if (t <= t_us) t = t_us + 1;
    return t;
}

void crtc_write(uint8_t index, uint8_t value) {
    auto& d = video_device();
    index &= 0x1F;
    if (d.crtc[index] != value) {
        d.crtc[index] = value;
        video_touch(d);
    }
}

bool video_owns_port(uint16_t port) {
    const Adapter a = video_device().adapter;
    const bool mono = adapter_is_mono(a);
    switch (port) {
    case 0x3D4: case 0x3D5: case 0x3DA: return !mono;
    case 0x3B4: case 0x3B5: case 0x3BA: return mono;
    case 0x3B8: return a == Adapter::mda || a == Adapter::hercules;
    case 0x3D8: case 0x3D9: return adapter_has_cga_regs(a);
    case 0x3C0: case 0x3C1: return adapter_has_attr(a);
    case 0x3C6: case 0x3C7: case 0x3C8: case 0x3C9: return adapter_has_dac(a);
    default: return false;
    }
}

int video_status_in(uint16_t port) {
    const bool mono = adapter_is_mono(video_device().adapter);
    if (port != (mono ? 0x3BA : 0x3DA)) return -1;
    return status_read(port);
}

uint8_t video_port_in(uint16_t port) {
    auto& d = video_device();
    if (port == 0x3DA || port == 0x3BA) return status_read(port);
    video_not_polling(d);
    switch (port) {
    case 0x3D4: case 0x3B4: return d.crtc_index;
    case 0x3D5: case 0x3B5: return d.crtc[d.crtc_index];
    case 0x3D8: case 0x3B8: return d.mode_control;
    case 0x3D9: return d.colour_select;
    case 0x3C0: return d.attr_index;
    case 0x3C1: return (d.attr_index & 0x1F) < d.attr.size() ? d.attr[d.attr_index & 0x1F] : 0xFF;
    case 0x3C6: return d.pel_mask;
    case 0x3C7: return d.dac_reading ? 0x03 : 0x00;
    case 0x3C8: return d.dac_write_index;
    case 0x3C9: return dac_data_read();
    default: return 0xFF;
    }
}

void video_port_out(uint16_t port, uint8_t value) {
    auto& d = video_device();
    video_not_polling(d);
    switch (port) {
    case 0x3D4: case 0x3B4: d.crtc_index = value & 0x1F; break;
    case 0x3D5: case 0x3B5: crtc_write(d.crtc_index, value); break;
    case 0x3D8: case 0x3B8:
        if (d.mode_control != value) video_touch(d);
        d.mode_control = value;
        break;
    case 0x3D9:
        if (d.colour_select != value) video_touch(d);
        d.colour_select = value;
        break;
    case 0x3C0: attr_write(value); break;
    case 0x3C6:
        d.pel_mask = value;
        video_touch(d);
        break;
    case 0x3C7:
        d.dac_read_index = value;
        d.dac_read_step = 0;
        d.dac_reading = true;
        break;
    case 0x3C8:
        d.dac_write_index = value;
        d.dac_write_step = 0;
        d.dac_reading = false;
        break;
    case 0x3C9: dac_data_write(value); break;
    default: break;
    }
}

} // namespace pc
