/*
 * Checks how ReserveOpenFiles splits the process's open-file limit between BACnet/SC connections
 * and the web server, with a fake limit so that no real one changes.
 */
#include "hub/runtime/OpenFileReserve.h"

#include <gtest/gtest.h>

#include "platform/fake/FakeOpenFileLimit.h"
#include "tests/support/FakeLogSink.h"

namespace ZyrSc {
namespace {

// BACnet/SC keeps its connections and the hub's own files; the web server
// has what is left, 256 at most and 32 at least, and a limit that cannot
// hold both is the one warning, naming the limit to raise to.
TEST(OpenFileReserve, TheWebServerHasWhatBacnetScLeaves) {
    // The first two numbers are the limits before the call; limit, web, level and line are what
    // must come of it, and line is only the start of the logged text.
    struct Case {
        std::uint64_t current;
        std::uint64_t hard;
        std::uint32_t scConnections;
        std::uint64_t limit;
        std::size_t web;
        std::int32_t level;
        const char* line;
    };
    // 10000 connections want 10000 + 64 + 256 = 10320. A current limit of 30000 is left as it is,
    // not lowered. A hard limit of 10200 leaves 10200 - 10064 = 136 for the web; 10080 would leave
    // 16, so the web keeps its 32 and the devices get 10080 - 64 - 32 = 9984.
    const Case cases[] = {
        {1024, 20000, 10000, 10320, 256, kLogInfo,
         "open files: room for 10000 BACnet/SC connections and 256 web connections (open-file limit 10320)"},
        {30000, 30000, 10000, 30000, 256, kLogInfo,
         "open files: room for 10000 BACnet/SC connections and 256 web connections (open-file limit 30000)"},
        {1024, 10200, 10000, 10200, 136, kLogInfo,
         "open files: room for 10000 BACnet/SC connections and 136 web connections (open-file limit 10200)"},
        {1024, 10080, 10000, 10080, 32, kLogWarning,
         "open files: the open-file limit is 10080 here - it cannot hold the 10000 BACnet/SC connections configured "
         "beside the web server's 32: room for about 9984 devices; raise the hard limit to 10320 (ulimit -Hn, or "
         "LimitNOFILE= of the service)"},
        {16, 32, 100, 32, 32, kLogWarning,
         "open files: the open-file limit is 32 here - it cannot hold the 100 BACnet/SC connections configured beside "
         "the web server's 32: room for about 0 devices; raise the hard limit to 420"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ZyrTest::FakeLogSink log;
        ZyrPlatform::FakeOpenFileLimit limit;
        limit.current = c.current;
        limit.hard = c.hard;
        const OpenFileReserve reserve = ReserveOpenFiles(c.scConnections, limit, log);
        // The full sum is asked for even where the hard limit then cuts it short.
        EXPECT_EQ(limit.lastWanted, c.scConnections + 64U + 256U);
        EXPECT_EQ(reserve.limit, c.limit);
        EXPECT_EQ(limit.current, c.limit);
        EXPECT_EQ(reserve.webConnections, c.web);
        // An assertion, not an expectation, because the lines below index the entry.
        ASSERT_EQ(log.entries.size(), 1U) << log.Text();
        EXPECT_EQ(log.entries[0].level, c.level);
        EXPECT_EQ(log.entries[0].text.rfind(c.line, 0), 0U) << log.entries[0].text;
    }
}

}  // namespace
}  // namespace ZyrSc
