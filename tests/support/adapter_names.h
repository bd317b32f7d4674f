// The name of each video adapter set-up, for test cases run over all of them.
#pragma once
#include "pc/machine.h"

namespace test_support {

inline const char* adapter_name(pc::Adapter a) {
    switch (a) {
    case pc::Adapter::vga: return "vga";
    case pc::Adapter::mcga: return "mcga";
    case pc::Adapter::ega: return "ega";
    case pc::Adapter::ega_mono: return "ega_mono";
    case pc::Adapter::cga: return "cga";
    case pc::Adapter::mda: return "mda";
    case pc::Adapter::hercules: return "hercules";
    }
    return "?";
}

} // namespace test_support
