/*
 * Drives the keeper of the hub's BACnet/SC device UUID through its life over fake files, clock,
 * log and random octets. Start returns the UUID for the stack, either read from the certificate
 * folder or newly made; Kept tells whether it is on the disk; Tick is then called repeatedly and
 * returns true while the keeper still waits. Waiting is measured on the fake clock, so a test must
 * advance it by the retry interval before another attempt can happen. The files written and the
 * exact log lines are checked along with the return values.
 */
#include "hub/host/HubDeviceUuid.h"

#include "hub/host/DeviceUuidKeeper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "hub/certs/CertLayout.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FaultyDurableFiles.h"
#include "tests/support/FakeLogSink.h"
#include "tests/support/FixedRandom.h"
#include "tests/support/TempDir.h"

namespace ZyrTest {
namespace {

using ZyrSc::DeviceUuid;

// Formatting gives lower case while parsing takes upper case too. The refused texts are an empty
// one, one digit short, one digit long, a hyphen one place late at the right total length, a
// letter that is no hex digit, and spaces for hyphens.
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
    ZyrPlatform::FakeClock clock;
    FakeLogSink log;
    FixedRandom random;
    ZyrSc::DeviceUuidKeeper keeper(folder.Path().string(), files, random.Source(), clock, log);
    const DeviceUuid made = keeper.Start();
    // The random octets show as ff except where bits are forced: octet 6 becomes 4f for version 4,
    // octet 8 becomes bf for the variant bits 10, and octet 10, the first of the six VMAC octets,
    // becomes f2, whose low nibble 2 marks a local unicast address.
    EXPECT_EQ(ZyrSc::FormatUuid(made), "ffffffff-ffff-4fff-bfff-f2ffffffffff")
        << "a random UUID (version 4) whose VMAC is a random local unicast one";
    EXPECT_TRUE(keeper.Kept());
    // Nothing is left to wait for once the file is written, so the first tick already says stop.
    EXPECT_FALSE(keeper.Tick());
    const std::string path = folder.File(ZyrSc::kDeviceUuidFileName);
    EXPECT_EQ(ReadWholeFile(path), ZyrSc::FormatUuid(made) + "\n");
    EXPECT_EQ(log.Text(), "[INFO] BACnet/SC device UUID " + ZyrSc::FormatUuid(made) + " made for this hub, kept in \"" +
                              path + "\"\n");

    log.Clear();
    // Other octets from here on: had the second keeper made a UUID of its own, it would differ
    // from the first.
    random.value = 0x01;
    ZyrSc::DeviceUuidKeeper again(folder.Path().string(), files, random.Source(), clock, log);
    EXPECT_EQ(again.Start(), made);
    EXPECT_TRUE(again.Kept());
    // Both keepers share this source, so the one call is the first keeper's.
    EXPECT_EQ(random.calls, 1) << "the kept one is used from then on";
    EXPECT_EQ(log.Text(), "");
}

// A hub started before its certificates keeps its own UUID all the same: the
// folder is made for it, owner-only, as for the keys it will hold.
TEST(DeviceUuidTest, AMissingFolderIsMadeForTheUuid) {
    TempDir folder;
    // Three levels are missing, so the parents have to be made as well as the last folder.
    const std::string certDir = folder.File("certs/of/the/hub");
    ZyrPlatform::FaultyDurableFiles files;
    ZyrPlatform::FakeClock clock;
    FakeLogSink log;
    FixedRandom random;
    ZyrSc::DeviceUuidKeeper keeper(certDir, files, random.Source(), clock, log);
    const DeviceUuid made = keeper.Start();
    EXPECT_TRUE(keeper.Kept());
    EXPECT_EQ(ReadWholeFile(certDir + "/" + ZyrSc::kDeviceUuidFileName), ZyrSc::FormatUuid(made) + "\n");
    // Compared for equality, so any permission bit for the group or others fails the test; the
    // topmost new folder is held to the same rule below.
    EXPECT_EQ(std::filesystem::status(certDir).permissions(), std::filesystem::perms::owner_all);
    EXPECT_EQ(std::filesystem::status(folder.File("certs")).permissions(), std::filesystem::perms::owner_all);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test; the line about the new UUID may follow it.
    EXPECT_EQ(
        log.Lines(ZyrSc::kLogInfo).rfind("made the certificate folder \"" + certDir + "\", for its owner alone\n", 0),
        0u);
}

TEST(DeviceUuidTest, AFileWithoutAUuidIsReplaced) {
    TempDir folder;
    const std::string path = folder.Write(ZyrSc::kDeviceUuidFileName, "not a uuid\n");
    ZyrPlatform::FaultyDurableFiles files;
    ZyrPlatform::FakeClock clock;
    FakeLogSink log;
    FixedRandom random;
    ZyrSc::DeviceUuidKeeper keeper(folder.Path().string(), files, random.Source(), clock, log);
    const DeviceUuid made = keeper.Start();
    EXPECT_TRUE(keeper.Kept());
    // The built-in UUID is what Start returns when none can be made, so this shows that a random
    // one was really made.
    EXPECT_NE(made, ZyrSc::kBuiltInDeviceUuid);
    EXPECT_EQ(ReadWholeFile(path), ZyrSc::FormatUuid(made) + "\n");
    EXPECT_EQ(log.Lines(ZyrSc::kLogWarning),
              "\"" + path + "\" holds no UUID; a new BACnet/SC device UUID replaces it\n");
}

// Ticks the keeper until it stops waiting or `limit` has passed; true when it stopped.
bool TickUntilKept(ZyrSc::DeviceUuidKeeper& keeper, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    // The limit runs on real time, unlike the keeper's own retry interval, so a keeper that never
    // stops waiting ends the loop instead of hanging the test.
    const auto until = std::chrono::steady_clock::now() + limit;
    while (keeper.Tick()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // This says only that Tick stopped asking to be called; the callers check Kept themselves.
    return true;
}

// A UUID that cannot be kept is never presented: BACnet/SC waits, with one
// line saying why, and the UUID the stack was given at the start is kept
// once the folder can be written. A folder that cannot even be made (a file
// stands where it should be) is the same.
TEST(DeviceUuidTest, OneThatCannotBeKeptWaitsUntilTheFolderCanBeWritten) {
    TempDir folder;
    const std::string blocked = folder.File("plain");
    // In the first round the folder exists and the write of the file is made to fail; in the
    // second the folder would have to lie under a plain file, so it cannot be made at all.
    for (const std::string& certDir : {folder.Path().string(), blocked + "/certs"}) {
        SCOPED_TRACE(certDir);
        // Written anew in each round, because the end of a round removes it.
        folder.Write("plain", "");
        const std::string path = ZyrSc::CertLayout::JoinPath(certDir, ZyrSc::kDeviceUuidFileName);
        ZyrPlatform::FaultyDurableFiles files;
        files.failWritesTo.insert(path);
        ZyrPlatform::FakeClock clock;
        FakeLogSink log;
        FixedRandom random;
        ZyrSc::DeviceUuidKeeper keeper(certDir, files, random.Source(), clock, log);
        const DeviceUuid made = keeper.Start();
        // The UUID is random and already given out although it is not on the disk; the later
        // attempts must store this same one.
        EXPECT_NE(made, ZyrSc::kBuiltInDeviceUuid);
        EXPECT_FALSE(keeper.Kept());
        const std::string lines = log.Lines(ZyrSc::kLogError);
        // Only the text before and after the parenthesis is compared, since the reason inside
        // differs between the two rounds.
        EXPECT_EQ(lines.rfind("BACnet/SC stays off: the hub's device UUID cannot be kept in \"" + path + "\" (", 0), 0u)
            << lines;
        EXPECT_NE(lines.find(") - this device is UNREACHABLE over BACnet until that folder can be written (tried "
                             "again every 5 s)\n"),
                  std::string::npos)
            << lines;

        // Not yet time for another attempt; then one that fails again, quietly.
        const std::size_t steps = files.calls.size();
        EXPECT_TRUE(keeper.Tick());
        EXPECT_EQ(files.calls.size(), steps) << "no attempt before the retry interval";
        clock.Advance(std::chrono::nanoseconds(ZyrSc::DeviceUuidKeeper::kRetryNs));
        // The retry is due but still fails, so the keeper goes on waiting and the short limit runs
        // out. The single log entry afterwards is the one from Start.
        EXPECT_FALSE(TickUntilKept(keeper, std::chrono::milliseconds(200)));
        EXPECT_FALSE(keeper.Kept());
        EXPECT_EQ(log.entries.size(), 1u) << log.Text();

        // Both obstacles go, the failing write and the file in the folder's place, so one retry
        // interval later either round can succeed.
        files.failWritesTo.clear();
        std::filesystem::remove(blocked);
        clock.Advance(std::chrono::nanoseconds(ZyrSc::DeviceUuidKeeper::kRetryNs));
        ASSERT_TRUE(TickUntilKept(keeper));
        EXPECT_TRUE(keeper.Kept());
        EXPECT_EQ(ReadWholeFile(path), ZyrSc::FormatUuid(made) + "\n");
        EXPECT_NE(log.Lines(ZyrSc::kLogInfo)
                      .find("BACnet/SC device UUID " + ZyrSc::FormatUuid(made) + " made for this hub, kept in \"" +
                            path + "\" - BACnet/SC starts\n"),
                  std::string::npos)
            << log.Text();
        // Retries store the UUID made at the start; drawing again would give the disk another UUID
        // than the stack has.
        EXPECT_EQ(random.calls, 1);
    }
}

TEST(DeviceUuidTest, WithoutRandomOctetsBacnetScStaysOff) {
    TempDir folder;
    ZyrPlatform::FaultyDurableFiles files;
    ZyrPlatform::FakeClock clock;
    FakeLogSink log;
    FixedRandom random;
    random.works = false;
    ZyrSc::DeviceUuidKeeper keeper(folder.Path().string(), files, random.Source(), clock, log);
    // Start still has to return something, but Kept stays false, which is what keeps BACnet/SC
    // off.
    EXPECT_EQ(keeper.Start(), ZyrSc::kBuiltInDeviceUuid);
    EXPECT_FALSE(keeper.Kept());
    // Even with the retry interval over, the keeper must keep waiting while there are no random
    // octets.
    clock.Advance(std::chrono::nanoseconds(ZyrSc::DeviceUuidKeeper::kRetryNs));
    EXPECT_TRUE(keeper.Tick());
    EXPECT_FALSE(std::filesystem::exists(folder.File(ZyrSc::kDeviceUuidFileName))) << "the built-in UUID is never kept";
    EXPECT_NE(log.Lines(ZyrSc::kLogError).find("BACnet/SC stays off: the system gave no random octets"),
              std::string::npos);
}

}  // namespace
}  // namespace ZyrTest
