/*
 * Checks how the command line becomes host::Options and how host::choose_host then picks a front
 * end from them. Arguments go through a local parse_options helper that builds a real argv, and
 * the tests look at either the filled options or the error text. Double-dash arguments belong to
 * the host and are checked strictly, while the rest go on to the DOS program in dos_args. The last
 * test fills Options by hand, since the choice depends on host, keys_given and two flags from the
 * caller.
 */
#include "host/host_select.h"
#include "host/options.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Options is empty exactly when the parser refused the arguments, and then error holds the
// message.
struct Parsed {
    std::optional<host::Options> options;
    std::string error;
};

// Takes the list by value so that the strings belong to this call and argv can point into them.
// The program name goes in first, because inserting later could move the strings and leave the
// pointers stale.
Parsed parse_options(std::vector<std::string> args) {
    args.insert(args.begin(), "nestplan");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    Parsed p;
    p.options = host::parse_options(static_cast<int>(argv.size()), argv.data(), p.error);
    return p;
}

} // namespace

TEST(Options, HostOptionsAreSplitFromTheDosCommandLineInOrder) {
    // Host options and DOS arguments are mixed on purpose: the four DOS ones must keep their
    // relative order. A single dash is enough to make an argument DOS's, and "a b" stays one
    // argument despite its space.
    const auto p = parse_options({"-V", "--host=headless", "foo", "--keys=enter f1", "-N12", "--mute", "a b"});
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_EQ(p.options->host, "headless");
    EXPECT_EQ(p.options->keys, "enter f1");
    EXPECT_TRUE(p.options->keys_given);
    EXPECT_TRUE(p.options->mute);
    EXPECT_EQ(p.options->dos_args, (std::vector<std::string>{"-V", "foo", "-N12", "a b"}));
}

TEST(Options, ALoneDoubleDashPassesTheRestToDos) {
    // The double dash itself is dropped, and --mute after it is handed on as text without muting
    // the host.
    const auto p = parse_options({"--scale=3", "--", "--mute", "-V"});
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_EQ(p.options->scale, 3);
    EXPECT_FALSE(p.options->mute);
    EXPECT_EQ(p.options->dos_args, (std::vector<std::string>{"--mute", "-V"}));
}

TEST(Options, ValuesOfTheHostAndTheMachine) {
    // A key file sets keys_given just as --keys does, so later code can ask one flag whether the
    // run is scripted.
    const auto p = parse_options({"--snap-dir=out/s", "--trace=t.txt", "--font=f.psf", "--data=/d", "--calc=x.clv",
                          "--fullscreen", "--adapter=ega-mono", "--memory=400", "--keys-file=k.txt"});
    ASSERT_TRUE(p.options) << p.error;
    const host::Options& o = *p.options;
    EXPECT_EQ(o.snap_dir, "out/s");
    EXPECT_EQ(o.trace_path, "t.txt");
    EXPECT_EQ(o.font_path, "f.psf");
    EXPECT_EQ(o.data_dir, "/d");
    EXPECT_EQ(o.calc_path, "x.clv");
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.machine.adapter, pc::Adapter::ega_mono);
    EXPECT_EQ(o.machine.memory_kb, 400);
    EXPECT_EQ(o.keys_file, "k.txt");
    EXPECT_TRUE(o.keys_given);
    EXPECT_TRUE(o.dos_args.empty());
}

TEST(Options, DefaultsLeaveTheMachineAsItPowersOn) {
    // An empty drive list stands for the default C:, and a file printer with no target for the
    // default print-out, so code using these options has to handle both being empty.
    const auto p = parse_options({});
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_TRUE(p.options->host.empty());
    EXPECT_FALSE(p.options->keys_given);
    EXPECT_EQ(p.options->machine.adapter, pc::Adapter::vga);
    EXPECT_TRUE(p.options->machine.drives.empty());   // C: is the current directory
    EXPECT_EQ(p.options->machine.printer.kind, pc::PrinterConfig::Kind::file);
    EXPECT_TRUE(p.options->machine.printer.target.empty());
}

TEST(Options, DrivesKeepCAsTheCurrentDirectoryUnlessNamed) {
    // Naming other drives without C puts the current directory in front as C:, giving three
    // entries for two options. Letters are stored in upper case, and ",ro" is cut from the path
    // and becomes the read_only flag.
    auto p = parse_options({"--drive=a=/tmp/floppy", "--drive=D=/srv/data,ro"});
    ASSERT_TRUE(p.options) << p.error;
    const auto& d = p.options->machine.drives;
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].letter, 'C');
    EXPECT_EQ(d[0].dir, std::filesystem::current_path().string());
    EXPECT_EQ(d[1].letter, 'A');
    EXPECT_EQ(d[1].dir, "/tmp/floppy");
    EXPECT_FALSE(d[1].read_only);
    EXPECT_EQ(d[2].letter, 'D');
    EXPECT_EQ(d[2].dir, "/srv/data");
    EXPECT_TRUE(d[2].read_only);

    // An explicit C: takes the place of the implied one, so there is one entry and not two with
    // the same letter.
    p = parse_options({"--drive=C=/home/me/plans"});
    ASSERT_TRUE(p.options) << p.error;
    ASSERT_EQ(p.options->machine.drives.size(), 1u);
    EXPECT_EQ(p.options->machine.drives[0].dir, "/home/me/plans");
}

TEST(Options, PrinterDestinations) {
    struct Case {
        const char* arg;
        pc::PrinterConfig::Kind kind;
        const char* target;
    };
    // The word before the colon picks the kind and everything after it is kept as it stands, so
    // the pipe command retains its spaces and its own options.
    const Case cases[] = {
        {"--printer=none", pc::PrinterConfig::Kind::none, ""},
        {"--printer=file:out/prn.txt", pc::PrinterConfig::Kind::file, "out/prn.txt"},
        {"--printer=text:out/page.txt", pc::PrinterConfig::Kind::text, "out/page.txt"},
        {"--printer=pipe:lp -d office", pc::PrinterConfig::Kind::pipe, "lp -d office"},
    };
    for (const Case& c : cases) {
        const auto p = parse_options({c.arg});
        ASSERT_TRUE(p.options) << c.arg << ": " << p.error;
        EXPECT_EQ(p.options->machine.printer.kind, c.kind) << c.arg;
        EXPECT_EQ(p.options->machine.printer.target, c.target) << c.arg;
    }
}

TEST(Options, FaultsAddUp) {
    // Repeated faults accumulate instead of the last one winning. Write protection collects
    // letters in upper case without duplicates: a, C, A gives "AC". A dos_call of 0 means no call
    // is to fail, which is why dos-call:0 is refused further down.
    const auto p = parse_options({"--fault=printer-offline", "--fault=write-protect:a", "--fault=printer-paper",
                          "--fault=write-protect:C", "--fault=write-protect:A"});
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_TRUE(p.options->machine.faults.printer_offline);
    EXPECT_TRUE(p.options->machine.faults.printer_paper);
    EXPECT_EQ(p.options->machine.faults.write_protect, "AC");
    EXPECT_EQ(p.options->machine.faults.dos_call, 0u);
}

TEST(Options, ADosCallFaultNamesTheCallAndTheError) {
    // The text splits into the call number, 17, and the name of the error it reports.
    const auto p = parse_options({"--fault=dos-call:17:disk-full"});
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_EQ(p.options->machine.faults.dos_call, 17u);
    EXPECT_EQ(p.options->machine.faults.dos_call_fault, pc::CallFault::disk_full);
    const auto q = parse_options({"--fault=dos-call:1:not-ready"});
    ASSERT_TRUE(q.options) << q.error;
    EXPECT_EQ(q.options->machine.faults.dos_call_fault, pc::CallFault::not_ready);
}

TEST(Options, MalformedOptionsAreRefusedWithAMessage) {
    // Many rows sit just outside a limit or lack one part: memory 641, a drive with a letter but
    // no path, ",ro" with nothing before it. A switch such as --mute takes no value, and a number
    // with trailing letters such as 12k is refused whole.
    const char* bad[] = {
        "--bogus=1", "--bogus", "--host", "--host=window", "--host=", "--snap-dir=", "--mute=yes",
        "--help=1", "--scale=x", "--scale=17", "--scale=-1", "--memory=0", "--memory=641",
        "--memory=12k", "--adapter=svga", "--drive=C", "--drive=CC=/x", "--drive=1=/x",
        "--drive=D=", "--drive=D=,ro", "--printer=lpt1", "--printer=file:", "--printer=pipe:",
        "--fault=fire", "--fault=write-protect:", "--fault=write-protect:CD",
        "--fault=dos-call:0:not-found", "--fault=dos-call:5", "--fault=dos-call:x:not-found",
        "--fault=dos-call:3:on-fire", "--start-in=home", "--start-in=", "--version=yes",
    };
    // Each argument is parsed alone, so nothing else can be the cause of the refusal.
    for (const char* arg : bad) {
        const auto p = parse_options({arg});
        EXPECT_FALSE(p.options) << arg;
        EXPECT_FALSE(p.error.empty()) << arg;
    }
    // These pairs are valid singly and clash only together: D and d are the same drive, and a run
    // takes its keys from one source.
    EXPECT_FALSE(parse_options({"--drive=D=/a", "--drive=d=/b"}).options);
    EXPECT_FALSE(parse_options({"--keys=enter", "--keys-file=k"}).options);
}

TEST(Options, EmptyKeyScriptIsAScript) {
    // An empty script leaves keys empty just as no option would, so keys_given is the only sign
    // that a script was asked for.
    const auto p = parse_options({"--keys="});
    ASSERT_TRUE(p.options) << p.error;
    EXPECT_TRUE(p.options->keys_given);
    EXPECT_TRUE(p.options->keys.empty());
}

TEST(HostSelect, TheWindowWhenThereIsADisplayElseHeadlessWithANote) {
    // With default options both flags must be true for the window; either one false gives
    // headless.
    host::Options o;
    EXPECT_EQ(host::choose_host(o, true, true).kind, "sdl");
    EXPECT_TRUE(host::choose_host(o, true, true).notice.empty());

    const auto no_display = host::choose_host(o, true, false);
    EXPECT_EQ(no_display.kind, "headless");
    // The note has to mention --host= so that the user learns how to choose another front end.
    EXPECT_NE(no_display.notice.find("--host="), std::string::npos);
    EXPECT_EQ(host::choose_host(o, false, true).kind, "headless");

    o.keys_given = true;   // a scripted run is headless, and needs no note
    EXPECT_EQ(host::choose_host(o, true, true).kind, "headless");
    EXPECT_TRUE(host::choose_host(o, true, false).notice.empty());

    // keys_given is still set from above, so this also shows that a named host outranks the
    // headless choice for scripted runs.
    o.host = "terminal";
    EXPECT_EQ(host::choose_host(o, true, true).kind, "terminal");
}
