/*
 * Checks the DOS name rules on plain strings, without a machine or a drive. dos_name turns a
 * component given by a program into its 8.3 form and cuts what is too long, while
 * host_visible_name rejects a host name that would need cutting. name_template brings patterns and
 * names into one form, which template_matches compares. device_name picks out names that mean a
 * device and not a file.
 */
#include "pc/dos_names.h"

#include <gtest/gtest.h>

using namespace pc::dos;

TEST(DosNames, ShortFormOfAComponent) {
    struct Case { const char* in; const char* out; };   // out nullptr: refused
    const Case cases[] = {
        {"plan.clv", "PLAN.CLV"},
        {"Plan.Clv", "PLAN.CLV"},
        {"LONGFILENAME.CLVX", "LONGFILE.CLV"},   // both parts cut silently
        {"PLAN.", "PLAN"},
        {"PLAN", "PLAN"},
        {"A$_~!-#(1).{}", "A$_~!-#(.{}"},
        {".CLV", nullptr},
        {"A.B.C", nullptr},
        {"PL AN.CLV", nullptr},
        {"PLAN+.CLV", nullptr},
        {"PL\"AN", nullptr},
        {"A<B", nullptr},
        {"A|B", nullptr},
        {"PLAN*.CLV", nullptr},   // wildcards only in patterns
        {"\xE9T\xC9", nullptr},   // no code page for host names
        {"", nullptr},
    };
    for (const auto& c : cases) {
        auto got = dos_name(c.in);
        if (c.out) {
            // The check must end the test on failure, because the next line dereferences the
            // result.
            ASSERT_TRUE(got.has_value()) << c.in;
            EXPECT_EQ(*got, c.out) << c.in;
        } else {
            EXPECT_FALSE(got.has_value()) << c.in << " gave " << got.value_or("");
        }
    }
    // The second argument allows wildcards; without it they are refused, as for PLAN*.CLV above.
    EXPECT_EQ(dos_name("plan?.*", true).value_or(""), "PLAN?.*");
}

TEST(DosNames, HostNamesDosCanSee) {
    // A change of case alone does not hide a host name.
    EXPECT_EQ(host_visible_name("plan.clv").value_or(""), "PLAN.CLV");
    EXPECT_EQ(host_visible_name("README").value_or(""), "README");
    EXPECT_FALSE(host_visible_name("LongFileName.clv"));   // would need cutting
    EXPECT_FALSE(host_visible_name("plan.clvx"));
    EXPECT_FALSE(host_visible_name(".hidden"));
    EXPECT_FALSE(host_visible_name("plan."));              // DOS would drop the dot
    EXPECT_FALSE(host_visible_name("my file.txt"));
    EXPECT_FALSE(host_visible_name("a.b.c"));
}

TEST(DosNames, WildcardMatching) {
    struct Case { const char* pattern; const char* name; bool matches; };
    const Case cases[] = {
        {"*.CLV", "PLAN.CLV", true},
        {"*.CLV", "PLAN.TXT", false},
        {"*.CLV", "PLAN", false},
        {"*.clv", "PLAN.CLV", true},
        {"PLAN?.*", "PLAN1.CLV", true},
        {"PLAN?.*", "PLAN.CLV", true},      // "?" also matches the padding
        {"PLAN?.*", "PLAN12.CLV", false},
        {"PLAN.*", "PLAN", true},           // a name without extension
        {"PLAN.*", "PLANS.CLV", false},
        {"*.", "PLAN", true},               // only names without extension
        {"*.", "PLAN.CLV", false},
        {"*.*", "PLAN", true},
        {"*.*", "A.B", true},
        {"*", "PLAN", true},
        {"*", "PLAN.CLV", false},            // "*" alone has a blank extension
        {"P*N.CLV", "PLAN.CLV", true},       // after "*" the rest of the part is ignored
        {"P*N.CLV", "PXX.CLV", true},
        {"??AN.C?V", "PLAN.CLV", true},
        {"??AN.C?V", "PLAN.CXX", false},
        {"PLAN.CLV", "PLAN.CLV", true},
        {"PLAN.CLV", "PLAN.CL", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(template_matches(name_template(c.pattern), name_template(c.name)), c.matches)
            << c.pattern << " ~ " << c.name;
}

TEST(DosNames, DeviceNames) {
    EXPECT_EQ(device_name("PRN"), Device::printer);
    EXPECT_EQ(device_name("prn"), Device::printer);
    EXPECT_EQ(device_name("PRN:"), Device::printer);
    EXPECT_EQ(device_name("Lpt1"), Device::printer);
    EXPECT_EQ(device_name("PRN.TXT"), Device::printer);   // DOS ignores the extension
    EXPECT_EQ(device_name("NUL"), Device::nul);
    EXPECT_EQ(device_name("CON"), Device::console);
    EXPECT_EQ(device_name("AUX"), Device::aux);
    // The whole name before the dot must be equal; a device name as a mere beginning does not
    // count.
    EXPECT_EQ(device_name("PRNX"), Device::none);
    EXPECT_EQ(device_name("PLAN.CLV"), Device::none);
}
