#include "hub/host/HubDeviceUuid.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/fake/FaultyDurableFiles.h"
#include "tests/support/FakeLogSink.h"
#include "tests/support/FixedRandom.h"
#include "tests/support/TempDir.h"

namespace ZyrTest {
namespace {

using ZyrSc::DeviceUuid;

TEST(DeviceUuidTest, TextForm) {
    const DeviceUuid uuid = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                             0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    EXPECT_EQ(ZyrSc::FormatUuid(uuid), "00112233-4455-6677-8899-aabbccddeeff");
    EXPECT_EQ(ZyrSc::ParseUuid("00112233-4455-6677-8899-AABBCCDDEEFF"), uuid);
    for (const char* refused : {"", "00112233-4455-6677-8899-aabbccddeef", "00112233-4455-6677-8899-aabbccddeeff0",
                                "001122334-455-6677-8899-aabbccddeeff", "00112233-4455-6677-8899-aabbccddeefg",
                                "00112233 4455 6677 8899 aabbccddeeff"}) {
        EXPECT_EQ(ZyrSc::ParseUuid(refused), std::nullopt) << refused;
    }
}

TEST(DeviceUuidTest, MadeOnceAtRandomThenKept) {
    TempDir folder;
    ZyrPlatform::FaultyDurableFiles files;
    FakeLogSink log;
    FixedRandom random;
    const DeviceUuid made = ZyrSc::LoadDeviceUuid(folder.Path().string(), files, random.Source(), log);
    EXPECT_EQ(ZyrSc::FormatUuid(made), "ffffffff-ffff-4fff-bfff-f2ffffffffff")
        << "a random UUID (version 4) whose VMAC is a random local unicast one";
    const std::string path = folder.File(ZyrSc::kDeviceUuidFileName);
    EXPECT_EQ(ReadWholeFile(path), ZyrSc::FormatUuid(made) + "\n");
    EXPECT_EQ(log.Text(), "[INFO] BACnet/SC device UUID " + ZyrSc::FormatUuid(made) + " made for this hub, kept in \"" +
                              path + "\"\n");

    log.Clear();
    random.value = 0x01;
    EXPECT_EQ(ZyrSc::LoadDeviceUuid(folder.Path().string(), files, random.Source(), log), made);
    EXPECT_EQ(random.calls, 1) << "the kept one is used from then on";
    EXPECT_EQ(log.Text(), "");
}

// A hub started before its certificates keeps its own UUID all the same: the
// folder is made for it, owner-only, as for the keys it will hold.
TEST(DeviceUuidTest, AMissingFolderIsMadeForTheUuid) {
    TempDir folder;
    const std::string certDir = folder.File("certs/of/the/hub");
    ZyrPlatform::FaultyDurableFiles files;
    FakeLogSink log;
    FixedRandom random;
    const DeviceUuid made = ZyrSc::LoadDeviceUuid(certDir, files, random.Source(), log);
    EXPECT_NE(made, ZyrSc::kBuiltInDeviceUuid);
    EXPECT_EQ(ReadWholeFile(certDir + "/" + ZyrSc::kDeviceUuidFileName), ZyrSc::FormatUuid(made) + "\n");
    EXPECT_EQ(std::filesystem::status(certDir).permissions(), std::filesystem::perms::owner_all);
    EXPECT_EQ(std::filesystem::status(folder.File("certs")).permissions(), std::filesystem::perms::owner_all);
    EXPECT_EQ(
        log.Lines(ZyrSc::kLogInfo).rfind("made the certificate folder \"" + certDir + "\", for its owner alone\n", 0),
        0u);

    // Where no folder can be made, the built-in UUID, with the reason.
    const std::string underAFile = folder.Write("plain", "") + "/certs";
    log.Clear();
    EXPECT_EQ(ZyrSc::LoadDeviceUuid(underAFile, files, random.Source(), log), ZyrSc::kBuiltInDeviceUuid);
    EXPECT_NE(log.Lines(ZyrSc::kLogWarning).find("could not keep the BACnet/SC device UUID in \"" + underAFile),
              std::string::npos);
}

TEST(DeviceUuidTest, AFileWithoutAUuidIsReplaced) {
    TempDir folder;
    const std::string path = folder.Write(ZyrSc::kDeviceUuidFileName, "not a uuid\n");
    ZyrPlatform::FaultyDurableFiles files;
    FakeLogSink log;
    FixedRandom random;
    const DeviceUuid made = ZyrSc::LoadDeviceUuid(folder.Path().string(), files, random.Source(), log);
    EXPECT_NE(made, ZyrSc::kBuiltInDeviceUuid);
    EXPECT_EQ(ReadWholeFile(path), ZyrSc::FormatUuid(made) + "\n");
    EXPECT_EQ(log.Lines(ZyrSc::kLogWarning),
              "\"" + path + "\" holds no UUID; a new BACnet/SC device UUID replaces it\n");
}

TEST(DeviceUuidTest, TheBuiltInUuidOnlyWhenNoneCanBeKept) {
    TempDir folder;
    const std::string path = folder.File(ZyrSc::kDeviceUuidFileName);
    ZyrPlatform::FaultyDurableFiles files;
    files.failWritesTo.insert(path);
    FakeLogSink log;
    FixedRandom random;
    EXPECT_EQ(ZyrSc::LoadDeviceUuid(folder.Path().string(), files, random.Source(), log), ZyrSc::kBuiltInDeviceUuid);
    EXPECT_EQ(log.Lines(ZyrSc::kLogWarning),
              "could not keep the BACnet/SC device UUID in \"" + path +
                  "\" (injected write failure); using the built-in one b5e2c6a4-2f1d-4c9e-9a37-12d4e8f0c6b1, which "
                  "every hub that has none of its own shares\n");

    log.Clear();
    random.works = false;
    EXPECT_EQ(ZyrSc::LoadDeviceUuid(folder.Path().string(), files, random.Source(), log), ZyrSc::kBuiltInDeviceUuid);
    EXPECT_NE(log.Lines(ZyrSc::kLogWarning).find("could not make a BACnet/SC device UUID"), std::string::npos);
}

}  // namespace
}  // namespace ZyrTest
