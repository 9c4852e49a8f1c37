/*
 * Tests WriteCariRequest, which packs the hub's stored signing request and a notes file into a
 * zip. One test goes through folders that must be refused and compares the exact message; the
 * other reads the written zip back and compares its folders, files and notes. Each works on
 * certificate folders of its own.
 */
#include "hub/certs/CariRequest.h"

#include <gtest/gtest.h>

#include <string>

#include "hub/certs/CertLayout.h"
#include "hub/certs/ZipReader.h"
#include "tests/support/CertToolBed.h"

namespace ZyrTest {
namespace {

// A fixed stamp, so that two archives of the same folder can be compared byte for byte.
constexpr ZyrSc::ZipTimestamp kStamp{};

// Expects a refusal and returns its message. The preset text shows that a refused call leaves the
// caller's archive string alone.
std::string RequestError(const ZyrSc::CertLayout::HubCertPaths& paths) {
    std::string archive = "untouched";
    std::string error;
    EXPECT_FALSE(ZyrSc::CertTool::WriteCariRequest(paths, kStamp, archive, error));
    EXPECT_EQ(archive, "untouched");
    return error;
}

TEST(CariRequestTest, OnlyACariFolderWithARequestMakesOne) {
    CertToolBed bed;
    EXPECT_EQ(RequestError(bed.Paths()),
              "the hub has no certificate signing request yet - run the hub once with --generate-csr");
    // A certificate in the request's place is well-formed PEM of the wrong kind, so the file's
    // presence is not enough.
    bed.Put("cert1/device-7/port-2/csr-hub.pem", bed.ca.CertPem());
    EXPECT_EQ(RequestError(bed.Paths()),
              "\"" + bed.PathOf("cert1/device-7/port-2/csr-hub.pem") + "\" is not a certificate signing request");

    CertToolBed flat;
    ASSERT_TRUE(flat.GenerateCsr());
    flat.Put("private-key.pem", "key");
    // The generated cert1 folder has to go, or its request would still be found. The text copied
    // next is the CA certificate put into the first bed, so the older layout is reported ahead of
    // what the file holds.
    std::filesystem::remove_all(flat.PathOf("cert1"));
    flat.Put("certificate-signing-request.pem", bed.Read("cert1/device-7/port-2/csr-hub.pem"));
    EXPECT_EQ(RequestError(flat.Paths()), "the certificate folder uses an older layout - run --migrate-certs first");
}

// The request goes as it is stored (DER too), under the port folder's name
// as the folder lists it; the notes name the device and port 2.
TEST(CariRequestTest, TheRequestGoesAsStoredUnderItsOwnFolder) {
    CertToolBed bed;
    ASSERT_TRUE(bed.GenerateCsr());
    // With a null pointer i2d_X509_REQ allocates the buffer itself, so the octets are copied out
    // before OPENSSL_free.
    unsigned char* der = nullptr;
    const int length = i2d_X509_REQ(bed.Request().get(), &der);
    const std::string derText(reinterpret_cast<const char*>(der), static_cast<std::size_t>(length));
    OPENSSL_free(der);
    // The device folder is renamed first; the second rename already uses its new name.
    std::filesystem::rename(bed.PathOf("cert1/device-7"), bed.PathOf("cert1/device-0000007"));
    std::filesystem::rename(bed.PathOf("cert1/device-0000007/port-2"), bed.PathOf("cert1/device-0000007/port-3"));
    bed.Put("cert1/device-0000007/port-3/csr-hub.pem", derText);

    std::string archive;
    std::string error;
    ASSERT_TRUE(ZyrSc::CertTool::WriteCariRequest(bed.Paths(), kStamp, archive, error)) << error;
    ZyrSc::ZipArchive zip;
    ASSERT_TRUE(ZyrSc::ZipReader(archive, zip, error)) << error;
    // The port's hub folder is listed although no file in the zip lies in it.
    EXPECT_EQ(zip.folders, (std::set<std::string>{"cert1", "cert1/device-0000007", "cert1/device-0000007/port-3",
                                                  "cert1/device-0000007/port-3/hub"}));
    // Exactly the request and the notes: the private key must not travel with them.
    ASSERT_EQ(zip.files.size(), 2u);
    EXPECT_EQ(zip.files["cert1/device-0000007/port-3/csr-hub.pem"], derText);
    EXPECT_NE(zip.files["cert1/request-notes.txt"].find("Sign cert1/device-7/port-2/csr-hub.pem. This port"),
              std::string::npos);
    EXPECT_EQ(zip.files["cert1/request-notes.txt"].find("%INSTANCE%"), std::string::npos);

    std::string again;
    ASSERT_TRUE(ZyrSc::CertTool::WriteCariRequest(bed.Paths(), kStamp, again, error));
    EXPECT_EQ(again, archive) << "nothing is cached or random";
}

}  // namespace
}  // namespace ZyrTest
