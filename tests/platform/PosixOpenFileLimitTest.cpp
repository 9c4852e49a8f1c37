/*
 * Asks the process for an open-file limit of 1, then for its hard limit, checking each answer and
 * the second also against getrlimit.
 */
#include "platform/OpenFileLimit.h"

#include <sys/resource.h>

#include <gtest/gtest.h>

namespace {

TEST(PosixOpenFileLimit, RaisesTheSoftLimitWithinTheHardOneAndNeverLowersIt) {
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    ZyrPlatform::OpenFileLimit& limit = ZyrPlatform::ProcessOpenFileLimit();
    EXPECT_EQ(limit.RaiseTo(1), before.rlim_cur) << "a smaller wish lowers nothing";
    // A soft limit already at the hard one leaves no raise to check.
    if (before.rlim_cur < before.rlim_max && before.rlim_max != RLIM_INFINITY) {
        EXPECT_EQ(limit.RaiseTo(before.rlim_max), before.rlim_max);
        rlimit after{};
        ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &after), 0);
        EXPECT_EQ(after.rlim_cur, before.rlim_max);
    }
}

}  // namespace
