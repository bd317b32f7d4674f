// The floating-point unit: invalid operation, denormal operand, division by zero and
// overflow are faults; underflow and inexact are not.
#pragma once

namespace pc {

enum FpuFault : unsigned {
    fpu_invalid = 1, fpu_denormal = 2, fpu_zero_divide = 4, fpu_overflow = 8,
};

// Arms the traps: from now on a fault outside an FpuQuiet stretch prints
// "Floating Point Error" and ends the program with exit status 1.
void fpu_arm_traps();
void fpu_disarm_traps();   // tests
bool fpu_traps_armed();

// While one lives, faults do not trap; they only raise flags that fpu_faults() reports.
class FpuQuiet {
public:
    FpuQuiet();
    ~FpuQuiet();
    FpuQuiet(const FpuQuiet&) = delete;
    FpuQuiet& operator=(const FpuQuiet&) = delete;
};

// The fault flags raised since the quiet stretch began (or since the last clear).
unsigned fpu_faults();
void fpu_clear_faults();

// Makes sure `v` has been computed before anything after this call (use it on a step's
// result before asking fpu_faults()).
inline double fpu_settle(double v) {
    asm volatile("" : "+x"(v) : : "memory");
    return v;
}
inline float fpu_settle(float v) {
    asm volatile("" : "+x"(v) : : "memory");
    return v;
}

} // namespace pc
