#include "hub/certs/PrivateKeyUnlock.h"

#include <openssl/pem.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "hub/certs/KeyPassword.h"
#include "platform/fake/FakeConsole.h"
#include "tests/support/FakeLogSink.h"
#include "tests/support/TestPki.h"

namespace ZyrSc {
namespace {

const std::string kPrompt =
    "The private key \"%s\" is password protected.\nEnter its password (it is kept in memory only; try %d of 3): \n";

// The prompt of try `attempt`.
std::string PromptFor(const std::string& path, int attempt = 1) {
    std::string prompt = kPrompt;
    prompt.replace(prompt.find("%s"), 2, path);
    prompt.replace(prompt.find("%d"), 2, std::to_string(attempt));
    return prompt;
}

std::string TraditionalEncryptedKey(const ZyrTest::TestCertificate& certificate, const std::string& password) {
    OpenSslPtr<BIO> bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_PrivateKey_traditional(bio.get(), certificate.key.get(), EVP_aes_256_cbc(),
                                         reinterpret_cast<const unsigned char*>(password.data()),
                                         static_cast<int>(password.size()), nullptr, nullptr);
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(length));
}

struct Unlock : ::testing::Test {
    ZyrTest::TestPki pki;
    const ZyrTest::TestCertificate& hub = pki.MakeRoot("hub");
    std::string pkcs8 = pki.WriteEncryptedKey("pkcs8.pem", hub, "right").string();
    ZyrPlatform::FakeConsole console;
    ZyrTest::FakeLogSink out;
    std::string message = "untouched";

    void SetUp() override { HoldKeyPassword(""); }
    void TearDown() override { HoldKeyPassword(""); }

    bool Run(const std::string& path, const std::string& configured, bool mayAsk) {
        return UnlockPrivateKey(path, configured, mayAsk, &message, console, out);
    }
    std::string Printed() const { return out.Plain(LogStream::Output); }
};

TEST_F(Unlock, KeysThatNeedNoPasswordAreUsedAsTheyAre) {
    struct Case {
        const char* name;
        std::string path;
    } cases[] = {
        {"no file", pki.PathOf("absent.pem").string()},
        {"empty file", pki.WriteFile("empty.pem", "").string()},
        {"plain PKCS#8 key", hub.keyPath.string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Run(c.path, "configured", true));
        EXPECT_EQ(message, "untouched");
        EXPECT_EQ(Printed(), "") << "no prompt";
        EXPECT_EQ(KeyPassword(), nullptr);
        char buffer[32];
        EXPECT_EQ(PemPasswordCallback(buffer, sizeof buffer, 0, nullptr), 0);
    }
}

TEST_F(Unlock, TheConfiguredPasswordUnlocksEitherKindOfEncryptedKey) {
    const std::string traditional = pki.WriteFile("traditional.pem", TraditionalEncryptedKey(hub, "right")).string();
    ASSERT_NE(ZyrTest::ReadWholeFile(traditional).find("Proc-Type: 4,ENCRYPTED"), std::string::npos);
    for (const std::string& path : {pkcs8, traditional}) {
        SCOPED_TRACE(path);
        HoldKeyPassword("");
        console.lines = {"never read"};
        EXPECT_TRUE(Run(path, "right", true));
        EXPECT_EQ(message, "private key \"" + path +
                               "\" is password protected; using sc-key-password from the config "
                               "file.");
        EXPECT_EQ(Printed(), "");
        ASSERT_NE(KeyPassword(), nullptr);
        EXPECT_STREQ(KeyPassword(), "right");
        EXPECT_EQ(console.lines.size(), 1u);
    }
}

TEST_F(Unlock, WithoutAConsoleALockedKeyStaysLocked) {
    EXPECT_FALSE(Run(pkcs8, "", false));
    EXPECT_EQ(message, "private key \"" + pkcs8 +
                           "\" is password protected and there is no console to ask on. Put its password in the "
                           "config file as sc-key-password.");
    EXPECT_FALSE(Run(pkcs8, "wrong", false));
    EXPECT_EQ(message, "sc-key-password in the config file does not unlock the private key \"" + pkcs8 +
                           "\". BACnet/SC can't start until it is corrected.");
    EXPECT_EQ(Printed(), "");
    EXPECT_EQ(KeyPassword(), nullptr);
}

TEST_F(Unlock, AWrongConfiguredPasswordFallsBackToThePrompt) {
    console.lines = {"right\r"};
    EXPECT_TRUE(Run(pkcs8, "wrong", true));
    EXPECT_EQ(message, "untouched");
    EXPECT_EQ(Printed(), "sc-key-password in the config file does not unlock \"" + pkcs8 + "\".\n" + PromptFor(pkcs8));
    EXPECT_STREQ(KeyPassword(), "right") << "the carriage return is not part of the password";
}

TEST_F(Unlock, ThreeWrongEntriesOrTheEndOfInputGiveUp) {
    const std::string gaveUp = "no password that unlocks the private key \"" + pkcs8 +
                               "\" was entered. BACnet/SC can't start until the hub is restarted with the right "
                               "password (or sc-key-password is set in the config file).";
    console.lines = {"one", "two", "three", "right"};
    EXPECT_FALSE(Run(pkcs8, "", true));
    EXPECT_EQ(message, gaveUp);
    EXPECT_EQ(Printed(), PromptFor(pkcs8, 1) + "That password does not unlock the key. Try again.\n" +
                             PromptFor(pkcs8, 2) + "That password does not unlock the key. Try again.\n" +
                             PromptFor(pkcs8, 3) + "That password does not unlock the key.\n");
    EXPECT_EQ(console.lines.size(), 1u) << "no fourth attempt";
    EXPECT_EQ(KeyPassword(), nullptr);

    out.Clear();
    message.clear();
    console.lines.clear();
    EXPECT_FALSE(Run(pkcs8, "", true));
    EXPECT_EQ(message, gaveUp);
    EXPECT_EQ(Printed(), PromptFor(pkcs8)) << "one prompt, then the end of the input";

    out.Clear();
    console.lines = {"wrong", "right"};
    EXPECT_TRUE(Run(pkcs8, "", true));
    EXPECT_STREQ(KeyPassword(), "right");
}

}  // namespace
}  // namespace ZyrSc
