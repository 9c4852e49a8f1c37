#include "hub/certs/CertFileWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/TempDir.h"

namespace ZyrTest {
namespace {

// A move the system refuses (the target is a folder) is told with the
// system's reason, and its temporary stays for the caller to remove.
TEST(CertFileWriterTest, AMoveTheSystemRefusesSaysWhy) {
    TempDir dir;
    const std::string target = dir.File("opr-hub.pem");
    std::filesystem::create_directory(target);
    ZyrSc::CertFileWriter writer(ZyrPlatform::ProcessDurableFiles());
    std::string message;
    ASSERT_TRUE(writer.WriteTempFile(target, "certificate", ZyrPlatform::FileAccess::Default, message)) << message;
    EXPECT_FALSE(writer.ReplaceFile(target, message));
    const std::string told = "could not replace \"" + target + "\": ";
    ASSERT_EQ(message.substr(0, told.size()), told);
    EXPECT_GT(message.size(), told.size()) << "the reason";
    EXPECT_EQ(ReadWholeFile(ZyrSc::CertFileWriter::TempPathOf(target)), "certificate");
}

}  // namespace
}  // namespace ZyrTest
