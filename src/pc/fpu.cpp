#include "pc/fpu.h"

#include "pc/dos_critical.h"
#include "pc/machine.h"

#include <fenv.h>
#include <signal.h>
#include <unistd.h>

#if defined(__x86_64__)
#include <xmmintrin.h>
#define PC_FPU_MXCSR 1
#endif

// The three C exceptions trap through fenv (glibc's feenableexcept, which sets both the
// x87 and the SSE masks). The denormal operand is no C exception: on x86-64 it traps
// through the SSE control register, where double and float arithmetic runs. Elsewhere
// the denormal operand is neither trapped nor reported, and without glibc nothing traps
// (the flags of the three C exceptions are still reported).

namespace pc {

namespace {

constexpr int trapped = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

#ifdef PC_FPU_MXCSR
constexpr unsigned mxcsr_denormal_flag = 1u << 1;
constexpr unsigned mxcsr_denormal_mask = 1u << 8;
constexpr unsigned mxcsr_all_flags = 0x3F;
#endif

struct Fpu {
    bool armed = false;
    void (*cleanup)() = nullptr;
    bool handler_installed = false;
    struct sigaction previous {};
};
Fpu fpu;

// The fault is synchronous, raised by our own arithmetic, and the handler starts with a
// fresh floating-point state (all traps masked), so it may go through the machine as the
// run-time library's handler went through DOS. Returning would re-run the faulting
// instruction.
void on_floating_point_fault(int) {
    static constexpr char message[] = "Floating Point Error\r\n";
    try {
        machine_host();
        dos::console_write(reinterpret_cast<const uint8_t*>(message), sizeof message - 1);
    } catch (...) {
        // No machine to write through: the message goes straight out, LF-ended.
        const ssize_t written = write(STDOUT_FILENO, "Floating Point Error\n", 21);
        (void)written;
    }
    try {
        if (fpu.cleanup) fpu.cleanup();
    } catch (...) {
    }
    _exit(1);
}

int enabled_traps() {
#ifdef __GLIBC__
    const int e = fegetexcept();
    return e < 0 ? 0 : e;
#else
    return 0;
#endif
}

void enable_traps(int excepts) {
#ifdef __GLIBC__
    if (excepts) feenableexcept(excepts);
#else
    (void)excepts;
#endif
}

void disable_traps(int excepts) {
#ifdef __GLIBC__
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
    int excepts = 0;
    if (faults & fpu_invalid) excepts |= FE_INVALID;
    if (faults & fpu_zero_divide) excepts |= FE_DIVBYZERO;
    if (faults & fpu_overflow) excepts |= FE_OVERFLOW;
    if (excepts) feraiseexcept(excepts);
#ifdef PC_FPU_MXCSR
    if (faults & fpu_denormal) _mm_setcsr(_mm_getcsr() | mxcsr_denormal_flag);
#endif
}

} // namespace

void fpu_arm_traps() {
    if (!fpu.handler_installed) {
        struct sigaction action {};
        action.sa_handler = on_floating_point_fault;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        sigaction(SIGFPE, &action, &fpu.previous);
        fpu.handler_installed = true;
    }
    // A flag left from before would trap at the next x87 instruction.
    fpu_clear_faults();
    enable_traps(trapped);
    set_denormal_trap(true);
    fpu.armed = true;
}

void fpu_disarm_traps() {
    disable_traps(trapped);
    set_denormal_trap(false);
    if (fpu.handler_installed) {
        sigaction(SIGFPE, &fpu.previous, nullptr);
        fpu.handler_installed = false;
    }
    fpu.armed = false;
}

bool fpu_traps_armed() { return fpu.armed; }

void fpu_set_fatal_cleanup(void (*cleanup)()) { fpu.cleanup = cleanup; }

FpuQuiet::FpuQuiet()
    : saved_traps_(enabled_traps()), saved_denormal_(denormal_trap_armed()),
      saved_faults_(fpu_faults()) {
    disable_traps(saved_traps_);
    set_denormal_trap(false);
    fpu_clear_faults();
}

FpuQuiet::~FpuQuiet() {
    if (saved_traps_ || saved_denormal_) {
        // Unmasking over a raised flag would trap on the next x87 instruction.
        fpu_clear_faults();
    } else {
        raise_flags(saved_faults_);
    }
    enable_traps(saved_traps_);
    set_denormal_trap(saved_denormal_);
}

unsigned fpu_faults() {
    const int raised = fetestexcept(trapped);
    unsigned faults = 0;
    if (raised & FE_INVALID) faults |= fpu_invalid;
    if (raised & FE_DIVBYZERO) faults |= fpu_zero_divide;
    if (raised & FE_OVERFLOW) faults |= fpu_overflow;
#ifdef PC_FPU_MXCSR
    if (_mm_getcsr() & mxcsr_denormal_flag) faults |= fpu_denormal;
#endif
    return faults;
}

void fpu_clear_faults() {
    feclearexcept(FE_ALL_EXCEPT);
#ifdef PC_FPU_MXCSR
    _mm_setcsr(_mm_getcsr() & ~mxcsr_all_flags);
#endif
}

} // namespace pc
