/*
 * Runs ReserveConnections against a fake open-file limit and checks what it asks for, where the
 * limit ends up and which line it logs. A row gives the starting limits, and the expected level,
 * warning or info, is worked out from the limit reached.
 */
#include "platform/fake/FakeOpenFileLimit.h"
#include "tests/support/ScTransportTestBed.h"

#include <gtest/gtest.h>

namespace ZyrTest {
namespace {

struct OpenFilesCase {
    std::uint64_t current;
    std::uint64_t hard;
    std::uint32_t connections;
    std::uint64_t after;
    const char* line;  // the log line's start; WARNING when the limit falls short
};

TEST(TransportOpenFiles, RaisesTheLimitForTheConnectionsAndSaysWhenItFallsShort) {
    // The spare is 64 files: 10000 + 64 = 10064 wanted, and a limit of 4096 leaves 4096 - 64 =
    // 4032. A limit already above the wanted value is not lowered, and 32 files, fewer than the
    // spare, give 0 and no wrapped difference.
    const OpenFilesCase cases[] = {
        {1024, 20000, 10000, 10064, "BACnet/SC: room for 10000 connections (open-file limit 10064)"},
        {30000, 30000, 10000, 30000, "BACnet/SC: room for 10000 connections (open-file limit 30000)"},
        {1024, 4096, 10000, 4096,
         "BACnet/SC: the open-file limit is 4096 here - room for about 4032 of the 10000 connections configured; "
         "raise the hard limit (ulimit -Hn, or LimitNOFILE= of the service)"},
        {16, 32, 100, 32, "BACnet/SC: the open-file limit is 32 here - room for about 0 of the 100 connections"},
    };
    for (const auto& c : cases) {
        ScTransportTestBed bed;
        ZyrPlatform::FakeOpenFileLimit limit;
        limit.current = c.current;
        limit.hard = c.hard;
        bed.transport.ReserveConnections(c.connections, limit);
        EXPECT_EQ(limit.lastWanted, c.connections + ZyrSc::ScTransport::kSpareOpenFiles);
        EXPECT_EQ(limit.current, c.after);
        const bool warns = c.after < c.connections + ZyrSc::ScTransport::kSpareOpenFiles;
        const std::string lines = bed.log.Lines(warns ? ZyrSc::kLogWarning : ZyrSc::kLogInfo);
        EXPECT_NE(lines.find(c.line), std::string::npos) << lines;
    }
}

}  // namespace
}  // namespace ZyrTest
