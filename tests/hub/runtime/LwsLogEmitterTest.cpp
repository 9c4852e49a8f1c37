#include "hub/runtime/LwsLogEmitter.h"

#include <gtest/gtest.h>
#include <libwebsockets.h>

#include <chrono>

#include "platform/fake/FakeClock.h"
#include "tests/support/CaptureOutput.h"
#include "tests/support/FakeLogSink.h"

namespace ZyrSc {
namespace {

using ZyrTest::CaptureOutput;

// The library's lines are DEBUG lines, not written by default, whatever
// the library calls them: the hub says what matters in its own words.
TEST(LwsLogEmitterTest, TheLibrarysLinesAreNotWritten) {
    RegisterLwsLogEmitter();
    const ZyrTest::CapturedOutput written = CaptureOutput([] {
        for (const int level : {LLL_ERR, LLL_WARN, LLL_NOTICE, LLL_ERR | LLL_WARN}) {
            OnLwsLog(level, "ERROR on binding fd 13 to port 4443 (-1 98)\n");
        }
        OnLwsLog(LLL_ERR, nullptr);
        lwsl_err("init server failed\n");
        lwsl_warn("from the library\n");
    });
    EXPECT_EQ(written.out + written.err, "");
}

// While the process has no open files left the library fails to accept on
// every pass: the first failure is one line in the operator's words, the
// later ones one line a minute with their count; other accept errors and
// other lines are the library's, at DEBUG.
TEST(LwsLogEmitterTest, AcceptsFailedForWantOfFilesAreOneLineAMinute) {
    ZyrPlatform::FakeClock clock;
    ZyrTest::FakeLogSink log;
    AcceptFailureLines failures(log, clock);
    SetLwsAcceptFailureLines(&failures);
    const ZyrTest::CapturedOutput passed = CaptureOutput([&] {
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
    EXPECT_EQ(passed.out + passed.err, "");
    EXPECT_EQ(log.Lines(kLogWarning),
              "cannot accept a connection: the hub has no open files left (its open-file limit is reached); raise the "
              "limit (ulimit -n, or LimitNOFILE= of the service)\n"
              "cannot accept connections: the hub has no open files left - 2000 accepts failed in the last 61 s; raise "
              "the open-file limit (ulimit -n, or LimitNOFILE= of the service)\n");
}

}  // namespace
}  // namespace ZyrSc
