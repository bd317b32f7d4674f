// The title of the window and the terminal: where drive C: is, and for a few seconds
// after a notice, the notice.
#include "host/title.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(HostTitle, NamesDriveCAndShowsANoticeForAFewSeconds) {
    host::Options options;
    options.machine.drives.push_back({'A', "/media/floppy", false});
    options.machine.drives.push_back({'C', "/home/me/plans/./", false});
    host::HostTitle title(options);
    EXPECT_EQ(title.base(), "Calvora Nestplan for PCs - drive C: is /home/me/plans/");
    EXPECT_FALSE(title.due(0));

    const uint64_t t = 10'000'000;
    EXPECT_EQ(title.notice("printed to nestplan-print.txt", t),
              "Calvora Nestplan for PCs - printed to nestplan-print.txt");
    EXPECT_EQ(title.until_us(), t + host::HostTitle::notice_us);
    EXPECT_FALSE(title.due(t + host::HostTitle::notice_us - 1));
    EXPECT_EQ(title.due(t + host::HostTitle::notice_us), title.base());
    EXPECT_FALSE(title.due(t + host::HostTitle::notice_us + 1));   // once
}

TEST(HostTitle, WithoutADriveOptionDriveCIsTheStartDirectory) {
    EXPECT_EQ(host::drive_c_dir(host::Options{}), std::filesystem::current_path().string());
}

} // namespace
