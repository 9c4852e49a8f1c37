#include "hub/host/StackLogLineSink.h"

#include <gtest/gtest.h>

#include <string>

#include "stack/api/BACnetStackConstants.h"
#include "tests/support/FakeLogSink.h"

namespace ZyrTest {
namespace {

namespace Constants = ZyrBACnetStack::BACnetStackConstants;

// A stack line is a line of the stack's, its text as it stands but for
// control bytes, at the level its own level names.
TEST(StackLogLineSink, TheStacksLinesBecomeItsLogLines) {
    struct Case {
        std::uint8_t level;
        std::string line;
        std::string logged;
    };
    const std::string site = "::ZyrBACnetStack::BACnetTag::Decode() in file: stack/encoding/BACnetTag.cpp(9) - ";
    const Case cases[] = {
        {Constants::kLogLineError, site + "Error: bad tag", "[ERROR] stack: " + site + "Error: bad tag\n"},
        {Constants::kLogLineFyi, site + "FYI: up", "[INFO] stack: " + site + "FYI: up\n"},
        {Constants::kLogLineDebug, site + "DEBUG: never", ""},
        {7, site + "other", "[INFO] stack: " + site + "other\n"},
        {Constants::kLogLineError, site + "Error: details=[a\nb]",
         "[ERROR] stack: " + site + "Error: details=[a\\x0ab]\n"},
    };
    for (const Case& c : cases) {
        FakeLogSink log;
        ZyrSc::WriteStackLogLine(&log, c.level, c.line.c_str(), static_cast<std::uint32_t>(c.line.size()));
        EXPECT_EQ(log.Text(), c.logged) << c.line;
    }
}

}  // namespace
}  // namespace ZyrTest
