#include "hub/certs/PemText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/FixedKeyPassword.h"
#include "tests/support/TestPki.h"

namespace ZyrSc {
namespace {

TEST(PemTextTest, BlocksAreReadStrictly) {
    const std::string block = "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----";
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        std::size_t blocks;
        std::string message;
    } cases[] = {
        {"empty", "", true, 0, ""},
        {"whitespace only", " \t\r\n", true, 0, ""},
        {"one block with blank lines around it", "\r\n\n" + block + "\r\n\r\n", true, 1, ""},
        {"two blocks", block + "\n" + block + "\n", true, 2, ""},
        {"a letter before the block", "x" + block, false, 0, "has text outside a PEM block"},
        {"text after the block", block + "\n# note\n", false, 1, "has text outside a PEM block"},
        {"a key block", "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n", false, 0,
         "holds a \"PRIVATE KEY\" PEM block (only CERTIFICATE is allowed here)"},
        {"an unprintable label", "-----BEGIN CERT\x01IFICATE-----\n", false, 0,
         "holds a \"CERT?IFICATE\" PEM block (only CERTIFICATE is allowed here)"},
        {"a cut header", "-----BEGIN CERTIF", false, 0, "has an unterminated PEM header"},
        {"no END line", "-----BEGIN CERTIFICATE-----\nAAAA\n", false, 0, "has a CERTIFICATE block with no END line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> blocks;
        std::string message;
        EXPECT_EQ(ReadPemBlocks(c.text, "CERTIFICATE", blocks, message), c.ok);
        EXPECT_EQ(blocks.size(), c.blocks);
        EXPECT_EQ(message, c.message);
        if (c.ok && !blocks.empty()) {
            EXPECT_EQ(blocks.front(), block) << "from BEGIN through the END marker";
        }
    }
}

TEST(PemTextTest, CertificatesParseOrTheListIsEmptied) {
    ZyrTest::TestPki pki;
    const auto& ca = pki.MakeRoot("ca");
    const auto& hub = pki.MakeLeaf("hub", ca);
    CertificateList list;
    std::string message;
    ASSERT_TRUE(ParsePemCertificates(hub.CertPem() + ca.CertPem(), list, message));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(X509_cmp(list[1].get(), ca.cert.get()), 0);
    EXPECT_EQ(CertificatePem(list[0].get()), hub.CertPem());

    EXPECT_FALSE(ParsePemCertificates(
        ca.CertPem() + "-----BEGIN CERTIFICATE-----\nAAAA\n-----END CERTIFICATE-----\n", list, message));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(message, "holds a CERTIFICATE block that doesn't parse");
}

TEST(PemTextTest, PrivateKeyFilesNeedTheirPassword) {
    ZyrTest::TestPki pki;
    const auto& hub = pki.MakeRoot("hub");
    const std::string locked = pki.WriteEncryptedKey("locked.pem", hub, "pa55").string();
    ZyrTest::FixedKeyPassword password;
    EXPECT_TRUE(LoadPrivateKeyFile(hub.keyPath.string(), password));
    EXPECT_FALSE(LoadPrivateKeyFile(locked, password));
    password.text = "pa55";
    const OpenSslPtr<EVP_PKEY> key = LoadPrivateKeyFile(locked, password);
    ASSERT_TRUE(key);
    EXPECT_EQ(EVP_PKEY_eq(key.get(), hub.key.get()), 1);
    EXPECT_FALSE(LoadPrivateKeyFile("", password));
    EXPECT_FALSE(LoadPrivateKeyFile(pki.WriteFile("junk.pem", "junk").string(), password));
}

}  // namespace
}  // namespace ZyrSc
