#include "hub/certs/CertStaging.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "hub/certs/CertBacnetValues.h"
#include "hub/certs/CertSlots.h"
#include "tests/support/CertFolderBed.h"

namespace ZyrTest {
namespace {

using namespace ZyrSc::CertBacnet;

constexpr std::uint32_t kDevice = CertFolderBed::kDevice;

struct Staging : ::testing::Test {
    CertFolderBed bed;
    std::uint32_t code = kErrorNone;

    // AtomicReadFile of up to `count` octets; nullopt when the callback refuses.
    std::optional<std::string> ReadFile(std::uint32_t instance, std::int32_t start, std::uint32_t count = 2048,
                                        bool* endOfFile = nullptr, std::uint32_t device = kDevice) {
        std::vector<std::uint8_t> buffer(2048);
        std::uint32_t returned = 0;
        bool eof = false;
        if (!bed.callbacks.OnAtomicReadFile(device, instance, start, count, buffer.data(), &returned, 2048, &eof,
                                            &bed.admin, &code)) {
            return std::nullopt;
        }
        if (endOfFile != nullptr) {
            *endOfFile = eof;
        }
        return std::string(buffer.begin(), buffer.begin() + returned);
    }
    bool Write(std::uint32_t instance, std::int32_t start, const std::string& data, std::int32_t* actual = nullptr,
               std::uint32_t device = kDevice) {
        std::int32_t ignored = -7;
        code = kErrorNone;
        return bed.callbacks.OnAtomicWriteFile(
            device, instance, start, reinterpret_cast<const std::uint8_t*>(data.data()),
            static_cast<std::uint32_t>(data.size()), actual != nullptr ? actual : &ignored, &bed.admin, &code);
    }
    bool WriteSize(std::uint32_t instance, std::uint32_t size, std::uint16_t type = kObjectTypeFile,
                   std::uint32_t property = kPropertyFileSize) {
        code = kErrorNone;
        return bed.callbacks.OnWriteFileSize(kDevice, type, instance, property, size, false, 0, 16, &bed.admin, &code);
    }
    std::string Slot(std::uint32_t instance) const { return bed.Staged().ReadSlotText(instance); }
};

TEST_F(Staging, SlotTwoShowsSlotOneUntilItHasAFileOfItsOwn) {
    const std::string ca = bed.ca.CertPem();
    bool eof = false;
    EXPECT_EQ(ReadFile(kFileIssuer2, 0, 2048, &eof), ca);
    EXPECT_TRUE(eof);
    std::uint32_t size3 = 0, size4 = 0;
    std::int64_t time3 = 0, time4 = 0;
    ASSERT_TRUE(bed.staging.ModificationTime(kFileIssuer1, size3, time3));
    ASSERT_TRUE(bed.staging.ModificationTime(kFileIssuer2, size4, time4));
    EXPECT_EQ(size4, ca.size());
    EXPECT_EQ(size3, size4);
    EXPECT_EQ(time3, time4);
    const auto written = std::chrono::file_clock::to_sys(std::filesystem::last_write_time(bed.paths.issuerCertificate1));
    EXPECT_EQ(time3, std::chrono::duration_cast<std::chrono::seconds>(written.time_since_epoch()).count());

    const auto& other = bed.pki.MakeRoot("other");
    bed.Put(bed.paths.issuerCertificate2, other.CertPem());
    EXPECT_EQ(ReadFile(kFileIssuer2, 0), other.CertPem());

    std::uint32_t size = 0;
    std::int64_t time = 0;
    EXPECT_FALSE(bed.staging.ModificationTime(kFileSigningRequest, size, time)) << "no CSR file yet";
    EXPECT_FALSE(ReadFile(kFileSigningRequest, 0)) << "nothing to read";
}

TEST_F(Staging, ReadsAreBoundedByTheContents) {
    const std::string ca = bed.ca.CertPem();
    bool eof = true;
    EXPECT_EQ(ReadFile(kFileIssuer1, 10, 20, &eof), ca.substr(10, 20));
    EXPECT_FALSE(eof);
    EXPECT_EQ(ReadFile(kFileIssuer1, static_cast<std::int32_t>(ca.size()), 20, &eof), "");
    EXPECT_TRUE(eof) << "a read at the length is the end of the file";
    EXPECT_FALSE(ReadFile(kFileIssuer1, static_cast<std::int32_t>(ca.size()) + 1));
    EXPECT_FALSE(ReadFile(kFileIssuer1, 0, 20, nullptr, kDevice + 1)) << "another device";
    EXPECT_FALSE(ReadFile(5, 0)) << "no certificate File object";
    EXPECT_EQ(code, kErrorNone) << "the read callback leaves the error code alone";
}

TEST_F(Staging, TheFirstWriteStartsFromWhatReadersSaw) {
    const std::string ca = bed.ca.CertPem();
    ASSERT_GT(ca.size(), 10u);
    std::int32_t actual = -7;
    ASSERT_TRUE(Write(kFileIssuer2, 0, "0123456789", &actual));
    EXPECT_EQ(actual, 0);
    EXPECT_EQ(Slot(kFileIssuer2), "0123456789" + ca.substr(10));
    EXPECT_EQ(Slot(kFileIssuer1), ca) << "slot 1 is not touched";
    EXPECT_EQ(bed.log.Lines(ZyrSc::kLogInfo),
              "AtomicWriteFile File 4: 10 octets staged at 0 by the test writer - applied on ReinitializeDevice "
              "ACTIVATE_CHANGES\n");

    ASSERT_TRUE(WriteSize(kFileIssuer2, 10));
    EXPECT_EQ(Slot(kFileIssuer2), "0123456789");
    std::uint32_t size = 0;
    std::int64_t time = 0;
    ASSERT_TRUE(bed.Staged().ModificationTime(kFileIssuer2, size, time));
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(time, ZyrPlatform::UnixSeconds(bed.clock.unix100ns));
    EXPECT_FALSE(CertFolderBed::Exists(bed.paths.issuerCertificate2)) << "nothing reaches the disk";
    EXPECT_EQ(CertFolderBed::Read(bed.paths.issuerCertificate1), ca);
}

TEST_F(Staging, WritePositionsAndLimits) {
    ASSERT_TRUE(WriteSize(kFileOperational, 0));
    ASSERT_TRUE(WriteSize(kFileOperational, 4));
    ASSERT_EQ(Slot(kFileOperational), std::string(4, '\0')) << "a larger size fills with zeros";
    struct Case {
        const char* name;
        std::int32_t start;
        std::string data;
        bool ok;
        std::uint32_t code;
        std::int32_t actual;
        std::string after;
    } cases[] = {
        {"-1 appends", -1, "ab", true, kErrorNone, 4, std::string(4, '\0') + "ab"},
        {"at the length appends", 6, "cd", true, kErrorNone, 6, std::string(4, '\0') + "abcd"},
        {"inside overwrites, never shortens", 1, "X", true, kErrorNone, 1, std::string(1, '\0') + "X" +
                                                                             std::string(2, '\0') + "abcd"},
        {"past the length", 9, "e", false, kErrorInvalidFileStartPosition, -7, ""},
        {"below -1", -2, "e", false, kErrorInvalidFileStartPosition, -7, ""},
    };
    std::string expected;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::int32_t actual = -7;
        EXPECT_EQ(Write(kFileOperational, c.start, c.data, &actual), c.ok);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(actual, c.actual);
        if (c.ok) {
            expected = c.after;
        }
        EXPECT_EQ(Slot(kFileOperational), expected) << "a refused write changes nothing";
    }
    EXPECT_EQ(bed.log.Lines(ZyrSc::kLogWarning),
              "AtomicWriteFile File 1 at 9 (1 octets): REJECTED (error code 11)\n"
              "AtomicWriteFile File 1 at -2 (1 octets): REJECTED (error code 11)\n");

    ASSERT_TRUE(WriteSize(kFileIssuer1, 0));
    EXPECT_TRUE(Write(kFileIssuer1, 0, std::string(65536, 'a')));
    EXPECT_FALSE(Write(kFileIssuer1, 65536, "b"));
    EXPECT_EQ(code, kErrorFileFull);
    EXPECT_FALSE(Write(kFileIssuer1, 1, std::string(65536, 'c')));
    EXPECT_EQ(code, kErrorFileFull);
    EXPECT_EQ(Slot(kFileIssuer1), std::string(65536, 'a'));
}

TEST_F(Staging, FileSizeLimitsAndWhatTheCallbacksLeaveToTheStack) {
    EXPECT_FALSE(WriteSize(kFileIssuer1, 65537));
    EXPECT_EQ(code, kErrorValueOutOfRange);
    EXPECT_FALSE(bed.Staged().HasStagedChanges()) << "a size out of range stages nothing";
    EXPECT_TRUE(WriteSize(kFileIssuer1, 65536));
    EXPECT_EQ(Slot(kFileIssuer1).size(), 65536u);
    EXPECT_EQ(bed.log.Lines(ZyrSc::kLogInfo),
              "WriteProperty File 3 File_Size = 65536: staged by the test writer - applied on ReinitializeDevice "
              "ACTIVATE_CHANGES\n");

    struct Case {
        const char* name;
        std::uint32_t instance;
        std::uint16_t type;
        std::uint32_t property;
    } leftToTheStack[] = {
        {"File 2", kFileSigningRequest, kObjectTypeFile, kPropertyFileSize},
        {"another File object", 5, kObjectTypeFile, kPropertyFileSize},
        {"another property", kFileOperational, kObjectTypeFile, kPropertyFileSize + 1},
        {"another object type", kFileOperational, kObjectTypeFile + 1, kPropertyFileSize},
    };
    for (const auto& c : leftToTheStack) {
        EXPECT_FALSE(WriteSize(c.instance, 10, c.type, c.property)) << c.name;
        EXPECT_EQ(code, kErrorNone) << c.name;
    }
    EXPECT_FALSE(Write(kFileSigningRequest, 0, "x")) << "File 2 is read only";
    EXPECT_FALSE(Write(kFileOperational, 0, "x", nullptr, kDevice + 1)) << "another device";
    EXPECT_EQ(code, kErrorNone);
    EXPECT_EQ(bed.Staged().Staged().size(), 1u);
}

// Each writer stages and reads its own writes; a peer that has not proved
// the password stages nothing and reads the installed files.
TEST_F(Staging, StagedWritesBelongToTheirWriter) {
    const std::string ca = bed.ca.CertPem();
    ASSERT_TRUE(Write(kFileIssuer1, 0, "mine"));
    EXPECT_EQ(Slot(kFileIssuer1), "mine" + ca.substr(4));

    const ZyrSc::CertWriter other{"other", "another writer"};
    EXPECT_EQ(bed.callbacks.ViewOf(&other).ReadSlotText(kFileIssuer1), ca);
    EXPECT_EQ(bed.callbacks.ViewOf(nullptr).ReadSlotText(kFileIssuer1), ca);

    bed.log.Clear();
    std::int32_t start = 0;
    const std::uint8_t data[] = {'x'};
    code = kErrorNone;
    EXPECT_FALSE(bed.callbacks.OnAtomicWriteFile(kDevice, kFileIssuer1, 0, data, 1, &start, nullptr, &code));
    EXPECT_EQ(code, kErrorFileAccessDenied);
    code = kErrorNone;
    EXPECT_FALSE(bed.callbacks.OnWriteFileSize(kDevice, kObjectTypeFile, kFileIssuer1, kPropertyFileSize, 0, false, 0,
                                               16, nullptr, &code));
    EXPECT_EQ(code, kErrorFileAccessDenied);
    EXPECT_EQ(bed.log.Lines(ZyrSc::kLogWarning),
              "AtomicWriteFile File 3 at 0 (1 octets): REJECTED (no proof of the dcc-password from this peer)\n"
              "WriteProperty File 3 File_Size = 0: REJECTED (no proof of the dcc-password from this peer)\n");
    EXPECT_EQ(Slot(kFileIssuer1), "mine" + ca.substr(4));
    EXPECT_EQ(bed.staging.ReadSlotText(kFileIssuer1), ca) << "the installed view is never staged into";
}

TEST_F(Staging, WholeContentsAndDiscard) {
    std::uint32_t stageCode = kErrorNone;
    EXPECT_FALSE(bed.staging.StageFileContents(kFileIssuer1, std::string(70000, 'x'), stageCode));
    EXPECT_EQ(stageCode, kErrorFileFull);
    EXPECT_EQ(Slot(kFileIssuer1), "") << "left staged and empty";
    bed.staging.SetUsePendingKey(true);
    bed.staging.Discard();
    EXPECT_FALSE(bed.staging.HasStagedChanges());
    EXPECT_FALSE(bed.staging.UsePendingKey());
    EXPECT_EQ(Slot(kFileIssuer1), bed.ca.CertPem());
    EXPECT_FALSE(bed.staging.StageFileContents(9, "x", stageCode)) << "no certificate File object";
}

TEST_F(Staging, SlotNamesOfTheHttpApi) {
    EXPECT_EQ(ZyrSc::SlotToFileInstance("operational"), kFileOperational);
    EXPECT_EQ(ZyrSc::SlotToFileInstance("csr"), kFileSigningRequest);
    EXPECT_EQ(ZyrSc::SlotToFileInstance("issuer1"), kFileIssuer1);
    EXPECT_EQ(ZyrSc::SlotToFileInstance("issuer2"), kFileIssuer2);
    std::string shown;
    EXPECT_TRUE(ZyrSc::LookupCertificateSlot(bed.paths, "issuer2", shown));
    EXPECT_EQ(shown, "cert1/issuer/iss-2.pem") << "a known slot without a file yet";
    EXPECT_FALSE(ZyrSc::LookupCertificateSlot(bed.paths, "Issuer2", shown));
    EXPECT_EQ(shown, "");
}

}  // namespace
}  // namespace ZyrTest
