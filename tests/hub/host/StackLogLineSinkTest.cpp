#include "hub/host/StackLogLineSink.h"

#include <gtest/gtest.h>

#include <string>

#include "stack/api/BACnetStackConstants.h"
#include "tests/support/FakeLogSink.h"

namespace ZyrTest {
namespace {

namespace Constants = ZyrBACnetStack::BACnetStackConstants;

// A stack line is a line of the stack's at the level its own level names,
// with its message alone but for control bytes: the C++ names and the
// source file it comes from are for a DEBUG line, never written by default.
TEST(StackLogLineSink, TheStacksLinesBecomeItsLogLines) {
    struct Case {
        std::uint8_t level;
        std::string line;
        std::string logged;
    };
    const std::string site = "::ZyrBACnetStack::BACnetTag::Decode() in file: stack/encoding/BACnetTag.cpp(9) - ";
    const Case cases[] = {
        {Constants::kLogLineError, site + "Error: bad tag", "[ERROR] stack: bad tag\n"},
        {Constants::kLogLineFyi, site + "FYI: up", "[INFO] stack: up\n"},
        {Constants::kLogLineDebug, site + "DEBUG: never", ""},
        {7, site + "other", "[INFO] stack: other\n"},
        {Constants::kLogLineError, site + "Error: details=[a\nb] - (x) - Error: y",
         "[ERROR] stack: details=[a\\x0ab] - (x) - Error: y\n"},
        // Not of the stack's shape: as it stands.
        {Constants::kLogLineFyi, "::Scope() in file: cut short", "[INFO] stack: ::Scope() in file: cut short\n"},
        {Constants::kLogLineFyi, "plain words", "[INFO] stack: plain words\n"},
    };
    for (const Case& c : cases) {
        FakeLogSink log;
        ZyrSc::WriteStackLogLine(&log, c.level, c.line.c_str(), static_cast<std::uint32_t>(c.line.size()));
        EXPECT_EQ(log.Text(), c.logged) << c.line;
    }
}

// While the stack processes a received message, its errors are about that
// message, a peer's: no errors of the hub. Its notices stay what they are.
TEST(StackLogLineSink, WhatTheStackCallsAnErrorWhileServingAPeerIsNoErrorOfTheHub) {
    const std::string line = "::ZyrBACnetStack::P::Process() in file: stack/services/P.cpp(108) - Error: refused";
    FakeLogSink log;
    bool processing = false;
    ZyrSc::StackLogLineContext context{log, [&processing] { return processing; }};
    for (const bool received : {false, true}) {
        processing = received;
        ZyrSc::WriteStackLogLineInContext(&context, Constants::kLogLineError, line.c_str(),
                                          static_cast<std::uint32_t>(line.size()));
    }
    const std::string fyi = "::ZyrBACnetStack::P::Process() in file: stack/services/P.cpp(9) - FYI: noted";
    ZyrSc::WriteStackLogLineInContext(&context, Constants::kLogLineFyi, fyi.c_str(),
                                      static_cast<std::uint32_t>(fyi.size()));
    EXPECT_EQ(log.Text(), "[ERROR] stack: refused\n[INFO] stack: refused\n[INFO] stack: noted\n");
}

}  // namespace
}  // namespace ZyrTest
