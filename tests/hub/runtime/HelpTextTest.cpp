#include "hub/runtime/HelpText.h"

#include <gtest/gtest.h>

#include "common/VersionBanner.h"
#include "tests/support/CaptureOutput.h"

namespace ZyrSc {
namespace {

using ZyrTest::Argv;

const std::string kBanner =
    "Brenvik BACnet SC Hub v1.1.1\nZyr BACnet Stack version: 6.0.23.0\n"
    "Common helper (common/) version: 3.1.0\n";

class HelpTextTest : public testing::Test {
protected:
    void SetUp() override {
        ZyrCommon::SetStackApiVersionSource([] { return ZyrCommon::StackApiVersion{6, 0, 23, 0}; });
    }
    void TearDown() override { ZyrCommon::SetStackApiVersionSource(nullptr); }

    static std::pair<std::optional<int>, std::string> Answer(const std::vector<std::string>& args) {
        Argv argv(args);
        std::optional<int> code;
        const ZyrTest::CapturedOutput output =
            ZyrTest::CaptureOutput([&] { code = AnswerHelpOrVersion(argv.argc(), argv.argv()); });
        EXPECT_EQ(output.err, "");
        return {code, output.out};
    }
};

TEST_F(HelpTextTest, VersionPrintsTheBannerOnly) {
    const auto [code, out] = Answer({"--version"});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out, kBanner);
}

TEST_F(HelpTextTest, HelpWordsPrintBannerThenHelp) {
    for (const char* word : {"--help", "-h", "/?"}) {
        const auto [code, out] = Answer({"--sc-port", "1", word, "--version"});
        EXPECT_EQ(code, 0) << word;
        EXPECT_EQ(out.rfind(kBanner + "\nUsage: Brenvik-BACnet-SC-Hub [options]\n", 0), 0u) << word;
        for (const char* section :
             {"\nOptions:\n", "\nDevice and logging:\n", "\nNetwork adapter:\n",
              "\nBACnet/SC options (NM-SCH-B hub function):\n",
              "\nThis hub's certificate (CARI files in --sc-cert-dir; each runs, then exits):\n",
              "\nHTTP health/metrics + certificate upload (Tasks 3/4):\n", "\nConfig file:\n",
              "\nUpdates and feedback:\n", "\nConsole:\n"}) {
            EXPECT_NE(out.find(section), std::string::npos) << section;
        }
        EXPECT_NE(out.find("0..4194302 (default 260001)"), std::string::npos);
        EXPECT_NE(out.find("Port of the BACnet/SC hub function (default 4443)"), std::string::npos);
    }
}

TEST_F(HelpTextTest, OtherwiseNothing) {
    const auto [code, out] = Answer({"--sc-port", "--help"});  // --help as a value still counts
    EXPECT_EQ(code, 0);
    const auto [none, nothing] = Answer({"--xml"});
    EXPECT_FALSE(none.has_value());
    EXPECT_EQ(nothing, "");
}

}  // namespace
}  // namespace ZyrSc
