/*
 * Checks that floating-point faults either end the program with a message, when traps are armed,
 * or are only recorded as flags, when they are disarmed or an FpuQuiet object is alive. Operations
 * run on volatile operands and pass through fpu_settle(), after which fpu_faults() is read. Flags
 * stay raised until fpu_clear_faults(), so tests clear them between operations whose faults must
 * be told apart. Cases that may end the process run in a child through EXPECT_EXIT.
 */
#include "pc/fpu.h"
#include "pc/machine.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Volatile operands: the compiler can neither fold the operation nor drop it.
volatile double zero = 0.0;
volatile double one = 1.0;
// Ten times this is 1e309, above the largest double of about 1.8e308.
volatile double huge = 1e308;
// Its square, 1e-600, is far below the smallest double and becomes zero.
volatile double tiny = 1e-300;
// Below the smallest normal double, about 2.2e-308, so merely using it as an operand is a denormal
// fault; the float below does the same against about 1.2e-38.
volatile double subnormal = 1e-310;
volatile float subnormal_f = 1e-40f;
volatile long double zero_x87 = 0.0L;

class Fpu : public ::testing::Test {
protected:
    void SetUp() override {
        pc::machine_attach_host(nullptr);   // the host of an earlier test is gone: the message goes straight out
        pc::fpu_clear_faults();
    }
    // Traps and flags outlive a test, and a trap left armed would end the whole test run at the
    // next fault.
    void TearDown() override {
        pc::fpu_disarm_traps();
        pc::fpu_clear_faults();
    }
};

// Death tests print through standard error; the fault message goes to standard output.
void stdout_to_stderr() { dup2(STDERR_FILENO, STDOUT_FILENO); }

TEST_F(Fpu, QuietStretchReportsEachFault) {
    struct Case {
        const char* what;
        double (*op)();
        unsigned fault;
    };
    const Case cases[] = {
        {"zero divide", [] { return one / zero; }, pc::fpu_zero_divide},
        {"invalid", [] { return zero / zero; }, pc::fpu_invalid},
        {"overflow", [] { return huge * 10.0; }, pc::fpu_overflow},
        {"denormal operand", [] { return subnormal * 2.0; }, pc::fpu_denormal},
        {"denormal float operand", [] { return double(subnormal_f * 2.0f); }, pc::fpu_denormal},
        {"underflow is no fault", [] { return tiny * tiny; }, 0u},
        {"inexact is no fault", [] { return one / 3.0; }, 0u},
    };
    // Armed once outside the loop: each case then shows that FpuQuiet holds the trap back, as a
    // fault would otherwise end the process here.
    pc::fpu_arm_traps();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pc::FpuQuiet quiet;
        EXPECT_EQ(pc::fpu_faults(), 0u);
        pc::fpu_settle(c.op());
        // An overflow also raises the processor's inexact flag, so equality, rather than a bit
        // test, shows that inexact and underflow are left out of the result.
        EXPECT_EQ(pc::fpu_faults(), c.fault);
        pc::fpu_clear_faults();
        EXPECT_EQ(pc::fpu_faults(), 0u);
    }
    EXPECT_TRUE(pc::fpu_traps_armed());
}

TEST_F(Fpu, SettleKeepsTheDivisionBeforeTheFlagRead) {
    pc::FpuQuiet quiet;
    const double r = pc::fpu_settle(one / zero);
    const unsigned faults = pc::fpu_faults();
    EXPECT_EQ(faults, unsigned{pc::fpu_zero_divide});
    // The quotient is infinity, so the masked division still delivers its value as well as its
    // flag.
    EXPECT_TRUE(r > 1e308);
}

TEST_F(Fpu, NestedQuietStretchKeepsFaultsForTheOuterOne) {
    pc::FpuQuiet outer;
    {
        pc::FpuQuiet inner;
        pc::fpu_settle(one / zero);
    }
    // The end of the inner stretch must not clear the flags, or code that calls something with its
    // own quiet stretch would lose its earlier faults.
    EXPECT_EQ(pc::fpu_faults(), unsigned{pc::fpu_zero_divide});
}

using FpuDeath = Fpu;

TEST_F(FpuDeath, ArmedFaultPrintsAndExitsOne) {
    struct Case {
        const char* what;
        double (*op)();
    };
    const Case cases[] = {
        {"zero divide", [] { return one / zero; }},
        {"invalid", [] { return zero / zero; }},
        {"overflow", [] { return huge * 10.0; }},
        {"denormal operand", [] { return subnormal * 2.0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The statement runs in a child process. Status 1 comes from the fault, while 7 can only
        // come from the _exit() after the operation, so it would mean that nothing trapped.
        EXPECT_EXIT(
            {
                stdout_to_stderr();
                pc::fpu_arm_traps();
                pc::fpu_settle(c.op());
                _exit(7);
            },
            ::testing::ExitedWithCode(1), "^Floating Point Error\n$");
    }
}

TEST_F(FpuDeath, UnderflowAndInexactDoNotTrap) {
    EXPECT_EXIT(
        {
            pc::fpu_arm_traps();
            pc::fpu_settle(tiny * tiny);
            pc::fpu_settle(one / 3.0);
            _exit(7);
        },
        ::testing::ExitedWithCode(7), "");
}

// The x87 unit reports an unmasked pending fault at its next instruction, not at the one that
// caused it. A flag left over from the quiet stretch would therefore strike in the later, harmless
// x87 multiplication, and the first child would not reach status 7.
TEST_F(FpuDeath, QuietStretchLeavesNoPendingTrapAndRestoresTheTraps) {
    // The quiet fault does not trap on the way out...
    EXPECT_EXIT(
        {
            pc::fpu_arm_traps();
            {
                pc::FpuQuiet quiet;
                pc::fpu_settle(one / zero);
                pc::fpu_settle(subnormal * 2.0);
                volatile long double x87_fault = 1.0L / zero_x87;  // raises the x87 flag
                (void)x87_fault;
            }
            pc::fpu_settle(one + one);
            long double x87 = static_cast<long double>(one) * 2.0L;  // an x87 instruction
            (void)pc::fpu_settle(static_cast<double>(x87));
            _exit(7);
        },
        ::testing::ExitedWithCode(7), "");
    // ...and the next fault outside it does.
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            pc::fpu_arm_traps();
            {
                pc::FpuQuiet quiet;
                pc::fpu_settle(one / zero);
            }
            pc::fpu_settle(one / zero);
            _exit(7);
        },
        ::testing::ExitedWithCode(1), "Floating Point Error");
    // A quiet stretch without any fault must restore the traps too, including the one for denormal
    // operands.
    EXPECT_EXIT(
        {
            stdout_to_stderr();
            pc::fpu_arm_traps();
            { pc::FpuQuiet quiet; }
            pc::fpu_settle(subnormal * 2.0);
            _exit(7);
        },
        ::testing::ExitedWithCode(1), "Floating Point Error");
}

TEST_F(Fpu, DisarmedFaultsOnlyRaiseFlags) {
    pc::fpu_arm_traps();
    pc::fpu_disarm_traps();
    EXPECT_FALSE(pc::fpu_traps_armed());
    pc::fpu_settle(one / zero);
    // Reaching this line at all shows that the division did not trap; the flag is still recorded.
    EXPECT_EQ(pc::fpu_faults(), unsigned{pc::fpu_zero_divide});
}

} // namespace
