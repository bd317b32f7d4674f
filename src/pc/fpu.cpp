#include "pc/fpu.h"

#include "pc/dos_critical.h"
#include "pc/machine.h"

#include <cmath>
#include <unistd.h>

// WebAssembly has no floating-point flags or traps: there the faults are only checked.
#if !defined(__EMSCRIPTEN__)
#define PC_FPU_FLAGS 1
#include <fenv.h>
#include <signal.h>
#endif

#if defined(PC_FPU_FLAGS) && defined(__x86_64__)
#include <xmmintrin.h>
#define PC_FPU_MXCSR 1
#endif

// With flags, the three C exceptions trap through fenv (glibc's feenableexcept, which
// sets both the x87 and the SSE masks). The denormal operand is no C exception: on
// x86-64 it traps through the SSE control register, where double and float arithmetic
// runs. Elsewhere the denormal operand is neither trapped nor reported, and without glibc
// nothing traps (the flags of the three C exceptions are still reported).

namespace pc {

namespace {

#ifdef PC_FPU_FLAGS
constexpr int trapped = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;
#endif

#ifdef PC_FPU_MXCSR
constexpr unsigned mxcsr_denormal_flag = 1u << 1;
constexpr unsigned mxcsr_denormal_mask = 1u << 8;
constexpr unsigned mxcsr_all_flags = 0x3F;
#endif

struct Fpu {
    bool armed = false;
    void (*cleanup)() = nullptr;
#ifdef PC_FPU_FLAGS
    bool checks = false;            // faults found by checking instead of the flags
    bool handler_installed = false;
    struct sigaction previous {};
#else
    bool checks = true;
#endif
    unsigned checked_faults = 0;    // the flags of the checking way
    bool checked_traps = false;     // a checked fault ends the program
};
Fpu fpu;

// The end of the program on a trapped fault, as the run-time library's handler went
// through DOS: the message through the machine's console, the run's cleanup, status 1.
[[noreturn]] void floating_point_error() {
    static constexpr char message[] = "Floating Point Error\r\n";
    try {
        machine_host();
        dos::console_write(reinterpret_cast<const uint8_t*>(message), sizeof message - 1);
    } catch (...) {
        // No machine to write through: the message goes straight out, LF-ended.
        const ssize_t written = write(STDOUT_FILENO, "Floating Point Error\n", 21);
        (void)written;
    }
    fpu.checked_traps = false;
    try {
        if (fpu.cleanup) fpu.cleanup();
    } catch (...) {
    }
    _exit(1);
}

void checked_fault(unsigned fault) {
    fpu.checked_faults |= fault;
    if (fpu.checked_traps) floating_point_error();
}

#ifdef PC_FPU_FLAGS
// The fault is synchronous, raised by our own arithmetic, and the handler starts with a
// fresh floating-point state (all traps masked), so it may go through the machine.
// Returning would re-run the faulting instruction.
void on_floating_point_fault(int) { floating_point_error(); }
#endif

int enabled_traps() {
#if defined(PC_FPU_FLAGS) && defined(__GLIBC__)
    const int e = fegetexcept();
    return e < 0 ? 0 : e;
#else
    return 0;
#endif
}

void enable_traps(int excepts) {
#if defined(PC_FPU_FLAGS) && defined(__GLIBC__)
    if (excepts) feenableexcept(excepts);
#else
    (void)excepts;
#endif
}

void disable_traps(int excepts) {
#if defined(PC_FPU_FLAGS) && defined(__GLIBC__)
    if (excepts) fedisableexcept(excepts);
#else
    (void)excepts;
#endif
}

bool denormal_trap_armed() {
#ifdef PC_FPU_MXCSR
    return !(_mm_getcsr() & mxcsr_denormal_mask);
#else
    return false;
#endif
}

void set_denormal_trap(bool armed) {
#ifdef PC_FPU_MXCSR
    const unsigned csr = _mm_getcsr();
    _mm_setcsr(armed ? csr & ~mxcsr_denormal_mask : csr | mxcsr_denormal_mask);
#else
    (void)armed;
#endif
}

// Sets flags again without trapping (the caller has masked the traps).
void raise_flags(unsigned faults) {
    if (fpu.checks) {
        fpu.checked_faults |= faults;
        return;
    }
#ifdef PC_FPU_FLAGS
    int excepts = 0;
    if (faults & fpu_invalid) excepts |= FE_INVALID;
    if (faults & fpu_zero_divide) excepts |= FE_DIVBYZERO;
    if (faults & fpu_overflow) excepts |= FE_OVERFLOW;
    if (excepts) feraiseexcept(excepts);
#endif
#ifdef PC_FPU_MXCSR
    if (faults & fpu_denormal) _mm_setcsr(_mm_getcsr() | mxcsr_denormal_flag);
#endif
}

} // namespace

void fpu_arm_traps() {
    // A flag left from before would trap at the next x87 instruction.
    fpu_clear_faults();
    fpu.armed = true;
    if (fpu.checks) {
        fpu.checked_traps = true;
        return;
    }
#ifdef PC_FPU_FLAGS
    if (!fpu.handler_installed) {
        struct sigaction action {};
        action.sa_handler = on_floating_point_fault;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        sigaction(SIGFPE, &action, &fpu.previous);
        fpu.handler_installed = true;
    }
    enable_traps(trapped);
    set_denormal_trap(true);
#endif
}

void fpu_disarm_traps() {
    fpu.checked_traps = false;
#ifdef PC_FPU_FLAGS
    disable_traps(trapped);
    set_denormal_trap(false);
    if (fpu.handler_installed) {
        sigaction(SIGFPE, &fpu.previous, nullptr);
        fpu.handler_installed = false;
    }
#endif
    fpu.armed = false;
}

bool fpu_traps_armed() { return fpu.armed; }

void fpu_set_fatal_cleanup(void (*cleanup)()) { fpu.cleanup = cleanup; }

bool fpu_checks_results() { return fpu.checks; }

void fpu_set_checks_results(bool on) {
#ifdef PC_FPU_FLAGS
    const bool was_armed = fpu.armed;
    fpu_disarm_traps();
    fpu_clear_faults();
    fpu.checks = on;
    if (was_armed) fpu_arm_traps();
#else
    (void)on;   // checking is the only way here
#endif
}

void fpu_note_result(double v) {
    if (!fpu.checks) return;
    if (std::isnan(v)) checked_fault(fpu_invalid);
    else if (std::isinf(v)) checked_fault(fpu_overflow);
}

double fpu_operand(float v) {
    if (fpu.checks && std::fpclassify(v) == FP_SUBNORMAL) checked_fault(fpu_denormal);
    return static_cast<double>(v);
}

double fpu_operand(double v) {
    if (fpu.checks && std::fpclassify(v) == FP_SUBNORMAL) checked_fault(fpu_denormal);
    return v;
}

FpuQuiet::FpuQuiet()
    : saved_traps_(enabled_traps()), saved_denormal_(denormal_trap_armed()),
      saved_faults_(fpu_faults()), saved_checked_(fpu.checked_traps) {
    disable_traps(saved_traps_);
    set_denormal_trap(false);
    fpu.checked_traps = false;
    fpu_clear_faults();
}

FpuQuiet::~FpuQuiet() {
    if (saved_traps_ || saved_denormal_ || saved_checked_) {
        // Unmasking over a raised flag would trap on the next x87 instruction.
        fpu_clear_faults();
    } else {
        raise_flags(saved_faults_);
    }
    enable_traps(saved_traps_);
    set_denormal_trap(saved_denormal_);
    fpu.checked_traps = saved_checked_;
}

unsigned fpu_faults() {
    if (fpu.checks) return fpu.checked_faults;
    unsigned faults = 0;
#ifdef PC_FPU_FLAGS
    const int raised = fetestexcept(trapped);
    if (raised & FE_INVALID) faults |= fpu_invalid;
    if (raised & FE_DIVBYZERO) faults |= fpu_zero_divide;
    if (raised & FE_OVERFLOW) faults |= fpu_overflow;
#endif
#ifdef PC_FPU_MXCSR
    if (_mm_getcsr() & mxcsr_denormal_flag) faults |= fpu_denormal;
#endif
    return faults;
}

void fpu_clear_faults() {
    fpu.checked_faults = 0;
#ifdef PC_FPU_FLAGS
    feclearexcept(FE_ALL_EXCEPT);
#endif
#ifdef PC_FPU_MXCSR
    _mm_setcsr(_mm_getcsr() & ~mxcsr_all_flags);
#endif
}

} // namespace pc
