#include "hub/runtime/LwsLogEmitter.h"

#include <gtest/gtest.h>
#include <libwebsockets.h>

#include "platform/fake/FakeClock.h"
#include "tests/support/CaptureOutput.h"
#include "tests/support/FakeLogSink.h"

namespace ZyrSc {
namespace {

using CapturedLine = ZyrTest::CapturedOutput;
using ZyrTest::CaptureOutput;

TEST(LwsLogEmitterTest, LibwebsocketsLinesAreBridgedWithPrefix) {
    struct Case {
        int lwsLevel;
        const char* text;
        const char* expected;  // after the time stamp; null for no line
        bool toStderr;
    };
    const Case cases[] = {
        {LLL_NOTICE, "hello\r\n", "[INFO] lws: hello\n", false},
        {LLL_NOTICE, "\n", nullptr, false},
        {LLL_NOTICE, nullptr, nullptr, false},
        {LLL_WARN, "careful\n", "[WARNING] lws: careful\n", true},
        {LLL_ERR, "broken", "[ERROR] lws: broken\n", true},
        {LLL_ERR | LLL_WARN, "both", "[ERROR] lws: both\n", true},
        {LLL_INFO, "info", "[INFO] lws: info\n", false},
    };
    for (const Case& c : cases) {
        const CapturedLine line = CaptureOutput([&] { OnLwsLog(c.lwsLevel, c.text); });
        if (c.expected == nullptr) {
            EXPECT_EQ(line.out + line.err, "");
            continue;
        }
        const std::string& written = c.toStderr ? line.err : line.out;
        ASSERT_GE(written.size(), 21u);
        EXPECT_EQ(written.substr(21), c.expected);
    }
}

TEST(LwsLogEmitterTest, RepeatedLinesOfOneFunctionAreSummarised) {
    ZyrPlatform::FakeClock clock;
    ZyrTest::FakeLogSink summaries;
    LogRepeatLimiter lines(clock, summaries);
    SetLwsLogLimiter(&lines);
    const CapturedLine written = CaptureOutput([] {
        for (int i = 0; i < 12; ++i) {
            OnLwsLog(LLL_NOTICE, "lws_tls_server_accept: client cert CN 'device'\n");
        }
        OnLwsLog(LLL_NOTICE, "another_function: once\n");
    });
    SetLwsLogLimiter(nullptr);
    std::size_t accepts = 0;
    for (std::size_t at = written.out.find("lws_tls_server_accept"); at != std::string::npos;
         at = written.out.find("lws_tls_server_accept", at + 1)) {
        ++accepts;
    }
    EXPECT_EQ(accepts, LogRepeatLimiter::kDefaultBurst);
    EXPECT_NE(written.out.find("[INFO] lws: another_function: once\n"), std::string::npos);
    clock.Advance(std::chrono::seconds(10));
    lines.Flush();
    EXPECT_EQ(summaries.Lines(kLogInfo),
              "log: 7 more \"lws\" line(s) from lws_tls_server_accept left out in the last 10 s\n");
}

// While the process has no open files left the library fails to accept on
// every pass: the first failure is one line in the operator's words, the
// later ones one line a minute with their count; other accept errors and
// other lines pass as they are.
TEST(LwsLogEmitterTest, AcceptsFailedForWantOfFilesAreOneLineAMinute) {
    ZyrPlatform::FakeClock clock;
    ZyrTest::FakeLogSink log;
    AcceptFailureLines failures(log, clock);
    SetLwsAcceptFailureLines(&failures);
    const CapturedLine passed = CaptureOutput([&] {
        for (int i = 0; i < 1000; ++i) {
            OnLwsLog(LLL_ERR, "accept: errno 24\n");
            OnLwsLog(LLL_ERR, "accept: errno 23\n");
        }
        OnLwsLog(LLL_ERR, "accept: errno 104\n");
        OnLwsLog(LLL_ERR, "accept: errno 24 or so\n");
        clock.Advance(std::chrono::seconds(61));
        OnLwsLog(LLL_ERR, "accept: errno 24\n");
        OnLwsLog(LLL_ERR, "accept: errno 24\n");
    });
    SetLwsAcceptFailureLines(nullptr);
    EXPECT_EQ(passed.out, "");
    EXPECT_NE(passed.err.find("[ERROR] lws: accept: errno 104\n"), std::string::npos) << passed.err;
    EXPECT_NE(passed.err.find("[ERROR] lws: accept: errno 24 or so\n"), std::string::npos) << passed.err;
    EXPECT_EQ(passed.err.find("errno 23"), std::string::npos) << passed.err;
    EXPECT_EQ(log.Lines(kLogWarning),
              "cannot accept a connection: the hub has no open files left (its open-file limit is reached); raise the "
              "limit (ulimit -n, or LimitNOFILE= of the service)\n"
              "cannot accept connections: the hub has no open files left - 2000 accepts failed in the last 61 s; raise "
              "the open-file limit (ulimit -n, or LimitNOFILE= of the service)\n");
}

// The library's warnings and errors are the operator's business; its
// notices, about its own workings, are not.
TEST(LwsLogEmitterTest, EmitterIsInstalledInLibwebsocketsForWarningsAndErrors) {
    RegisterLwsLogEmitter();
    const CapturedLine line = CaptureOutput([] { lwsl_warn("from the library\n"); });
    ASSERT_GE(line.err.size(), 21u);
    EXPECT_EQ(line.err.substr(21), "[WARNING] lws: from the library\n");
    const CapturedLine quiet = CaptureOutput([] {
        lwsl_notice("elops_io_ev: fd 12\n");
        lwsl_info("not in the mask\n");
    });
    EXPECT_EQ(quiet.out + quiet.err, "");
}

TEST(LwsLogEmitterTest, ControlBytesOfTheLibrarysTextAreEscaped) {
    const CapturedLine line = CaptureOutput([] { OnLwsLog(LLL_WARN, "a\rb\x1b[31m\n"); });
    EXPECT_EQ(line.err.substr(21), "[WARNING] lws: a\\x0db\\x1b[31m\n");
}

}  // namespace
}  // namespace ZyrSc
