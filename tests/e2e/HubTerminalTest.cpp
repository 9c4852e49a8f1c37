// The hub in a terminal: its own key prompt, a key that stays locked, Ctrl+C
// and a terminal that closes, on a pseudo-terminal the test holds.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/HubTestBed.h"
#include "tests/support/TempDir.h"
#include "tests/support/TerminalProcess.h"
#include "tests/support/TestHttpExchange.h"

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;

const std::string kHub = ZYR_BINARY_DIR "/hub/bacnet-sc-hub";
const std::string kPrompt = "Enter its password (it is kept in memory only; try ";
const std::string kLocked = "is password protected and was not unlocked at start-up";
const std::string kStopped = "[INFO] hub: FYI: stopped.";

// Without a password that unlocks its key the hub runs without BACnet/SC,
// says on its status page that only a restart mends that, and nothing
// behind its back asks the terminal for the key's password: its keys and
// the stop signals work, and the terminal is as it was at the end.
TEST(HubTerminal, AKeyThatStaysLockedMakesNoTlsContextAndTheHubStillStops) {
    struct Case {
        const char* what;
        std::string config;  // the configuration file; none when empty
        int stopSignal;      // 0: the q key
    };
    const Case cases[] = {
        {"three wrong passwords at the prompt", "", 0},
        {"a wrong sc-key-password, then three at the prompt", "sc-key-password = wrong\n", SIGTERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HubTestBed bed(kHub);
        bed.EncryptPrivateKey("s3cret");
        std::vector<std::string> extra;
        if (!c.config.empty()) {
            extra = {"--config", bed.folder.Write("hub.conf", c.config)};
        }
        TerminalProcess hub;
        ASSERT_TRUE(hub.Start(kHub, bed.Arguments(extra), bed.folder.Path().string()));
        std::size_t from = 0;
        for (int attempt = 0; attempt < 3; ++attempt) {
            ASSERT_TRUE(hub.WaitForOutput(kPrompt, 20s, from)) << hub.Output();
            from = hub.Output().find(kPrompt, from) + kPrompt.size();
            ASSERT_TRUE(hub.WaitForEcho(false)) << "the password is not shown";
            hub.Type("wrong\r");
        }
        ASSERT_TRUE(hub.WaitForOutput(kLocked)) << hub.Output();
        EXPECT_EQ(hub.Output().find("PEM pass phrase"), std::string::npos) << hub.Output();
        if (c.stopSignal == 0) {
            // The status page's checklist says what the log says: a restart, not a retry, brings it back.
            ASSERT_TRUE(hub.WaitForOutput("status page: ")) << hub.Output();
            TestHttpTarget target;
            target.port = bed.httpPort;
            const TestHttpAnswer page = ExchangeHttp(target, HttpRequestText("GET", "/"));
            EXPECT_NE(page.body.find("set sc-key-password in the config file and restart it."), std::string::npos)
                << page.status << page.error;
            EXPECT_EQ(page.body.find("retries every"), std::string::npos);
        }
        if (c.stopSignal == 0) {
            hub.Type("q");
        } else {
            hub.Signal(c.stopSignal);
        }
        EXPECT_EQ(hub.WaitForExit(), std::optional<int>(69)) << "stopped while BACnet/SC could not listen";
        EXPECT_NE(hub.Output().find(kStopped), std::string::npos) << hub.Output();
        EXPECT_EQ(hub.Echoes(), std::optional<bool>(true));
    }
}

// The first Ctrl+C at the key prompt ends the prompt and the hub before
// anything else starts (no pages, no browser), with the status of a hub
// stopped while BACnet/SC could not listen, and the terminal shows what is
// typed again.
TEST(HubTerminal, CtrlCAtTheKeyPromptStopsTheHubWithTheTerminalAsItWas) {
    HubTestBed bed(kHub);
    bed.EncryptPrivateKey("s3cret");
    TerminalProcess hub;
    ASSERT_TRUE(hub.Start(kHub, bed.Arguments(), bed.folder.Path().string()));
    ASSERT_TRUE(hub.WaitForOutput(kPrompt)) << hub.Output();
    ASSERT_TRUE(hub.WaitForEcho(false));
    EXPECT_NE(hub.Output().find("try 1 of 3): "), std::string::npos) << hub.Output();
    hub.Type("\x03");
    EXPECT_EQ(hub.WaitForExit(), std::optional<int>(69));
    EXPECT_NE(hub.Output().find(kStopped), std::string::npos) << hub.Output();
    EXPECT_EQ(hub.Output().find("status page"), std::string::npos) << hub.Output();
    EXPECT_EQ(hub.Output().find("web browser"), std::string::npos) << hub.Output();
    EXPECT_EQ(hub.Echoes(), std::optional<bool>(true));
}

// A terminal that closes hangs the hub up: it stops as after q, and says so
// in its log file.
TEST(HubTerminal, AClosedTerminalStopsTheHubCleanly) {
    HubTestBed bed(kHub);
    TerminalProcess hub;
    ASSERT_TRUE(hub.Start(kHub, bed.Arguments({"--log-file", "hub.log"}), bed.folder.Path().string()));
    ASSERT_TRUE(hub.WaitForOutput("BACnet/SC: listening for WebSocket/TLS connections")) << hub.Output();
    hub.Close();
    EXPECT_EQ(hub.WaitForExit(), std::optional<int>(0));
    const std::string log = ReadWholeFile(bed.folder.File("hub.log"));
    ASSERT_GE(log.size(), kStopped.size() + 1);
    EXPECT_EQ(log.substr(log.size() - kStopped.size() - 1), kStopped + "\n") << log;
}

}  // namespace
}  // namespace ZyrTest
