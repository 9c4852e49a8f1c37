#include <gtest/gtest.h>

#include <atomic>
#include <csignal>

#include "platform/NetworkAdapters.h"
#include "platform/StopSignals.h"

namespace ZyrPlatform {
namespace {

std::atomic<int> g_stops{0};
void CountStop() { ++g_stops; }

TEST(PosixStopSignalsTest, InterruptAndTerminationCallTheHandler) {
    struct sigaction interruptBefore {}, terminateBefore {};
    sigaction(SIGINT, nullptr, &interruptBefore);
    sigaction(SIGTERM, nullptr, &terminateBefore);
    ProcessStopSignals().Install(CountStop);
    raise(SIGINT);
    raise(SIGTERM);
    EXPECT_EQ(g_stops.load(), 2);
    // Handled once: the next signal of each kind would end the process.
    struct sigaction now {};
    sigaction(SIGINT, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    sigaction(SIGINT, &interruptBefore, nullptr);
    sigaction(SIGTERM, &terminateBefore, nullptr);
}

TEST(PosixNetworkAdaptersTest, TheLoopbackIsNeverListed) {
    for (const AdapterAddress& adapter : ProcessNetworkAdapters().ListIPv4()) {
        EXPECT_FALSE(adapter.name.empty());
        EXPECT_NE(adapter.address[0], 127) << adapter.name;
    }
}

}  // namespace
}  // namespace ZyrPlatform
