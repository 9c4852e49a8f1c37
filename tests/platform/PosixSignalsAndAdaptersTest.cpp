#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>

#include "platform/NetworkAdapters.h"
#include "platform/StopSignals.h"

namespace ZyrPlatform {
namespace {

std::atomic<int> g_stops{0};
void CountStop() { ++g_stops; }
std::atomic<int> g_hangUps{0};
void CountHangUp() {
    ++g_hangUps;
}

// The first of each stop signal calls the handler; the second has the
// signal's own effect. Every hang-up calls its handler.
TEST(PosixStopSignalsTest, TheFirstStopSignalCallsTheHandlerTheSecondEndsTheProcess) {
    EXPECT_EXIT(
        {
            ProcessStopSignals().Install(CountStop);
            ProcessStopSignals().InstallHangUp(CountHangUp);
            raise(SIGINT);
            raise(SIGTERM);
            raise(SIGHUP);
            raise(SIGHUP);
            if (g_stops.load() != 2 || g_hangUps.load() != 2) {
                std::_Exit(1);
            }
            raise(SIGTERM);
            std::_Exit(2);
        },
        testing::KilledBySignal(SIGTERM), "");
}

TEST(PosixNetworkAdaptersTest, TheLoopbackIsNeverListed) {
    for (const AdapterAddress& adapter : ProcessNetworkAdapters().ListIPv4()) {
        EXPECT_FALSE(adapter.name.empty());
        EXPECT_NE(adapter.address[0], 127) << adapter.name;
    }
}

}  // namespace
}  // namespace ZyrPlatform
