// The display effects of screen pictures: the routines behind the effect numbers.
#pragma once
#include <cstdint>

namespace display {

// What an effect draws and where: `height` rows of `row_bytes` bytes from `rows`, to the
// screen from row `top` and byte column `left`.
struct EffectJob {
    const uint8_t* rows = nullptr;
    int row_bytes = 0;
    int height = 0;
    int left = 0;
    int top = 0;
};

// True when `effect` names a drawing routine (the others report error 11).
bool scp_effect_assigned(int effect);
// Runs display effect `effect` with pace value `pace`: 0, or -1 after error 11.
int scp_effect_run(const EffectJob& job, int pace, int effect);

} // namespace display
