#include "hub/certs/PublicDemoCa.h"

#include <openssl/x509.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/support/TestPki.h"

namespace ZyrSc::CertTool {
namespace {

TEST(PublicDemoCaTest, OnlyTheFingerprintCounts) {
    ZyrTest::TestPki pki;
    ZyrTest::TestCertificateOptions sameName = ZyrTest::TestCertificateOptions::Authority();
    sameName.commonName = "Demo CA";
    const auto& demo = pki.MakeRoot("demo", sameName);
    const auto& lookAlike = pki.MakeRoot("look-alike", sameName);

    const std::string fingerprint = CertificateFingerprint(demo.cert.get());
    ASSERT_EQ(fingerprint.size(), 64u);
    EXPECT_EQ(fingerprint.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    const std::string_view list[] = {"00", fingerprint};

    // The same certificate read back from DER is the same fingerprint.
    unsigned char* der = nullptr;
    const int length = i2d_X509(demo.cert.get(), &der);
    const unsigned char* cursor = der;
    OpenSslPtr<X509> fromDer(d2i_X509(nullptr, &cursor, length));
    OPENSSL_free(der);

    EXPECT_TRUE(IsPublicDemoCa(demo.cert.get(), list));
    EXPECT_TRUE(IsPublicDemoCa(fromDer.get(), list));
    EXPECT_FALSE(IsPublicDemoCa(lookAlike.cert.get(), list)) << "a CA of the same name is another CA";
    EXPECT_FALSE(IsPublicDemoCa(nullptr, list));
    std::string lower = fingerprint;
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const std::string_view lowerList[] = {lower};
    EXPECT_FALSE(IsPublicDemoCa(demo.cert.get(), lowerList)) << "an exact comparison";
}

TEST(PublicDemoCaTest, BuiltInEntriesAreFingerprints) {
    for (std::string_view entry : PublicDemoCaFingerprints()) {
        EXPECT_EQ(entry.size(), 64u) << entry;
        EXPECT_EQ(entry.find_first_not_of("0123456789ABCDEF"), std::string_view::npos) << entry;
    }
}

}  // namespace
}  // namespace ZyrSc::CertTool
