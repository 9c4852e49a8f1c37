#include "platform/SystemIdentity.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ZyrTest {
namespace {

// The names this build gives its platform, and the shell's words: plain
// where they can be, quoted so that the shell gives back the text itself.
TEST(SystemIdentity, NamesThisBuildsPlatformAndQuotesShellWords) {
    const std::string system = ZyrPlatform::BuildSystemName();
    const std::string path = ZyrPlatform::BuildPlatformPath();
    std::vector<std::pair<std::string, std::string>> words;
    if (system == "Windows") {
        EXPECT_EQ(path, "win32/x64");
        words = {{"C:\\hub\\bacnet-sc-hub.exe", "C:\\hub\\bacnet-sc-hub.exe"},
                 {"C:\\Program Files\\Hub\\bacnet-sc-hub.exe", "\"C:\\Program Files\\Hub\\bacnet-sc-hub.exe\""},
                 {"a&b", "\"a&b\""},
                 {"", "\"\""}};
    } else {
        EXPECT_EQ(system, "Linux");
        EXPECT_EQ(path.rfind("linux/", 0), 0U) << path;
        EXPECT_EQ(ZyrPlatform::RunningSystemText().rfind("Linux ", 0), 0U) << ZyrPlatform::RunningSystemText();
        words = {{"/opt/hub/bacnet-sc-hub", "/opt/hub/bacnet-sc-hub"},
                 {"/srv/my hub/certs", "'/srv/my hub/certs'"},
                 {"it's", "'it'\\''s'"},
                 {"$HOME;rm", "'$HOME;rm'"},
                 {"", "''"}};
    }
    for (const auto& [word, shell] : words) {
        EXPECT_EQ(ZyrPlatform::ShellWord(word), shell) << word;
    }
}

}  // namespace
}  // namespace ZyrTest
