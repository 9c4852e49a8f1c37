#include "hub/runtime/LwsLogEmitter.h"

#include <gtest/gtest.h>
#include <libwebsockets.h>

#include "tests/support/CaptureOutput.h"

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

}  // namespace
}  // namespace ZyrSc
