/*
 * Checks that SIGPIPE is ignored in this process but still kills a started shell.
 */
#include "platform/BrokenPipes.h"

#include <gtest/gtest.h>

#include <csignal>

#include "platform/posix/ChildProcess.h"

namespace ZyrPlatform {
namespace {

TEST(BrokenPipesTest, IgnoredInTheProcessButNotInTheProgramsItStarts) {
    IgnoreBrokenPipes();
    struct sigaction current {};
    ASSERT_EQ(sigaction(SIGPIPE, nullptr, &current), 0);
    EXPECT_EQ(current.sa_handler, SIG_IGN);

    int error = 0;
    // An ignored signal stays ignored across exec, so the child needs its default action restored.
    EXPECT_EQ(RunAndWait({"/bin/sh", "-c", "kill -PIPE $$"}, error), 128 + SIGPIPE)
        << "the signal ends the child as it would without the hub";
}

}  // namespace
}  // namespace ZyrPlatform
