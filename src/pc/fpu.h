// The floating-point unit: invalid operation, denormal operand, division by zero and
// overflow are faults; underflow and inexact are not.
//
// Where the hardware raises flags and traps (x86-64, AArch64 with glibc), the faults are
// the hardware's own. Where it has neither (WebAssembly), the faults are found by
// checking: a step's settled result that is not a number is an invalid operation, an
// infinite one an overflow (a division by zero gives one too), and an operand taken in
// through fpu_operand that is denormal is a denormal operand. The calculation settles
// each step and takes its single-precision rates in through fpu_operand, so both ways
// give it the same outcome.
#pragma once

namespace pc {

enum FpuFault : unsigned {
    fpu_invalid = 1, fpu_denormal = 2, fpu_zero_divide = 4, fpu_overflow = 8,
};

// Arms the traps: from now on a fault outside an FpuQuiet stretch prints
// "Floating Point Error" through the DOS console (the screen and the host's console) and
// ends the program with exit status 1, after the cleanup below.
void fpu_arm_traps();
// What the run must do before such an end (close its trace, take its last snap); none
// by default. It runs with the traps quiet.
void fpu_set_fatal_cleanup(void (*cleanup)());
void fpu_disarm_traps();   // tests
bool fpu_traps_armed();

// While one lives, faults do not trap; they only raise flags that fpu_faults() reports.
// On leaving, the trap state before it comes back; when that state traps, the flags the
// stretch raised are cleared first, otherwise they are kept (an enclosing stretch sees them).
class FpuQuiet {
public:
    FpuQuiet();
    ~FpuQuiet();
    FpuQuiet(const FpuQuiet&) = delete;
    FpuQuiet& operator=(const FpuQuiet&) = delete;

private:
    int saved_traps_;        // fenv exceptions that trapped before
    bool saved_denormal_;    // the denormal-operand trap was armed before
    unsigned saved_faults_;  // fpu_faults() before
    bool saved_checked_;     // checked faults trapped before
};

// The fault flags raised since the quiet stretch began (or since the last clear).
unsigned fpu_faults();
void fpu_clear_faults();

// Whether faults are found by checking results rather than by the hardware's flags:
// always where there are no flags; on hardware with flags, tests may switch to checking
// (while the traps are disarmed) to compare the two ways.
bool fpu_checks_results();
void fpu_set_checks_results(bool on);

// A settled result, when faults are found by checking (see fpu_settle).
void fpu_note_result(double v);

// A value taken in as an operand: a denormal one is a denormal-operand fault (the
// hardware raises it when widening the value; checking looks at it here).
double fpu_operand(float v);
double fpu_operand(double v);

// Makes sure `v` has been computed before anything after this call (use it on a step's
// result before asking fpu_faults()).
// The empty asm takes the value in a floating-point register, so the operation that made
// it must have run; the memory clobber keeps later flag reads after it.
#if defined(__x86_64__) || defined(__SSE2_MATH__)
#define PC_FPU_REG "+x"
#elif defined(__aarch64__)
#define PC_FPU_REG "+w"
#endif
#ifdef PC_FPU_REG
inline double fpu_settle(double v) {
    asm volatile("" : PC_FPU_REG(v) : : "memory");
    fpu_note_result(v);
    return v;
}
inline float fpu_settle(float v) {
    asm volatile("" : PC_FPU_REG(v) : : "memory");
    fpu_note_result(v);
    return v;
}
#undef PC_FPU_REG
#else
inline double fpu_settle(double v) {
    volatile double t = v;
    fpu_note_result(t);
    return t;
}
inline float fpu_settle(float v) {
    volatile float t = v;
    fpu_note_result(t);
    return t;
}
#endif

} // namespace pc
