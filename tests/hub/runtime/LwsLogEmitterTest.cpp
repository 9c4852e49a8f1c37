#include "hub/runtime/LwsLogEmitter.h"

#include <gtest/gtest.h>
#include <libwebsockets.h>

#include "tests/support/CaptureOutput.h"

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
        ASSERT_GE(written.size(), 20u);
        EXPECT_EQ(written.substr(20), c.expected);
    }
}

TEST(LwsLogEmitterTest, EmitterIsInstalledInLibwebsockets) {
    RegisterLwsLogEmitter();
    const CapturedLine line = CaptureOutput([] { lwsl_notice("from the library\n"); });
    ASSERT_GE(line.out.size(), 20u);
    EXPECT_EQ(line.out.substr(20), "[INFO] lws: from the library\n");
    const CapturedLine debug = CaptureOutput([] { lwsl_info("not in the mask\n"); });
    EXPECT_EQ(debug.out + debug.err, "");
}

}  // namespace
}  // namespace ZyrSc
