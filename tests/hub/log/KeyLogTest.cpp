/*
 * Runs a KeyLogFile against real files in temporary folders and reads back what reached them. In
 * the main test the log is opened, attached to a server and a client TLS context, and a loopback
 * handshake makes both ends write their secrets through it. Opening comes before attaching,
 * because a closed key log installs no callback. A FakeLogSink stands in for the log, so the
 * warning on opening, or its absence after a refusal, can be checked.
 */
#include "hub/log/KeyLogFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "tests/support/FakeLogSink.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestTls.h"

namespace ZyrSc {
namespace {

// Blank lines stay as empty entries, and a last line without a line end still counts.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(KeyLogTest, HandshakeSecretsOfBothSidesAreLoggedOwnerOnly) {
    ZyrTest::TempDir dir;
    const std::string path = dir.File("keys.log");
    ZyrTest::FakeLogSink log;
    KeyLogFile keyLog(log);
    std::string error;
    ASSERT_TRUE(keyLog.Open(path, error)) << error;
    const std::string warning = log.Lines(kLogWarning);
    EXPECT_EQ(warning.rfind("TLS KEY LOG ON", 0), 0u) << log.Text();
    EXPECT_NE(warning.find(path), std::string::npos);
    EXPECT_TRUE(keyLog.Enabled());
    EXPECT_EQ(keyLog.Path(), path);

    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // The mask drops the file type bits; what is left must be read and write for the owner alone,
    // as the secrets decrypt the session.
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    ZyrTest::SslCtxPtr server = ZyrTest::MakeSelfSignedServerContext("hub.test");
    ZyrTest::SslCtxPtr client = ZyrTest::MakeUnverifiedClientContext();
    ASSERT_TRUE(server && client);
    keyLog.Attach(server.get());
    keyLog.Attach(client.get());
    // A null context must be tolerated without a crash.
    keyLog.Attach(nullptr);
    ASSERT_TRUE(ZyrTest::HandshakeOverLoopback(server.get(), client.get()));

    const std::string text = ZyrTest::ReadWholeFile(path);
    ASSERT_FALSE(text.empty());
    // OpenSSL hands the callback a line without its line end, so the key log has to add exactly
    // one.
    EXPECT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find("\n\n"), std::string::npos);
    const std::vector<std::string> lines = Lines(text);
    // Five TLS 1.3 secrets per side: two handshake, two traffic, the exporter.
    EXPECT_EQ(lines.size(), 10u);
    // Both ends log the same five secrets of the one session.
    std::map<std::string, int> seen;
    for (const std::string& line : lines) {
        std::istringstream fields(line);
        std::string label, clientRandom, secret, extra;
        fields >> label >> clientRandom >> secret;
        // A fourth field must fail to read: label, client random and secret are all a line holds.
        EXPECT_FALSE(fields >> extra) << line;
        // The client random is 32 bytes, so 64 hex digits; a secret is as long as the cipher
        // suite's hash, 32 or 48 bytes, so 64 or 96 digits.
        EXPECT_EQ(clientRandom.size(), 64u) << line;
        EXPECT_TRUE(secret.size() == 64 || secret.size() == 96) << line;
        // Keyed by the whole line, so equal lines of the two sides meet: ten lines become five
        // keys, each counted twice.
        ++seen[line];
    }
    EXPECT_EQ(seen.size(), 5u);
    for (const auto& [line, count] : seen) {
        EXPECT_EQ(count, 2) << line;
    }
}

TEST(KeyLogTest, ExistingFileIsAppendedAndSecondOpenKeepsFirstFile) {
    ZyrTest::TempDir dir;
    const std::string path = dir.Write("keys.log", "OLD LINE\n");
    ZyrTest::FakeLogSink log;
    KeyLogFile keyLog(log);
    std::string error;
    ASSERT_TRUE(keyLog.Open(path, error));
    // Succeeds although the path differs, but neither switches files nor creates the other one.
    EXPECT_TRUE(keyLog.Open(dir.File("other.log"), error));
    EXPECT_EQ(log.entries.size(), 1u) << "the second open warns no more";
    EXPECT_EQ(keyLog.Path(), path);
    EXPECT_FALSE(std::filesystem::exists(dir.File("other.log")));
    keyLog.WriteLine("CLIENT_RANDOM aa bb");
    keyLog.WriteLine(nullptr);
    // Flushed at once: visible before the key log is closed.
    EXPECT_EQ(ZyrTest::ReadWholeFile(path), "OLD LINE\nCLIENT_RANDOM aa bb\n");
}

TEST(KeyLogTest, RefusedPathsGiveTheReason) {
    ZyrTest::TempDir dir;
    const std::string missing = dir.File("no-such-folder/keys.log");
    const std::string link = dir.File("link.log");
    // The link's target exists in a writable folder, so the refusal is due to the link itself; the
    // target must stay empty.
    std::filesystem::create_symlink(dir.Write("target", ""), link);
    for (const std::string& path : {missing, link}) {
        ZyrTest::FakeLogSink log;
        KeyLogFile keyLog(log);
        std::string error;
        EXPECT_FALSE(keyLog.Open(path, error));
        EXPECT_EQ(error.rfind("could not open \"" + path + "\" for writing: ", 0), 0u) << error;
        EXPECT_FALSE(keyLog.Enabled());
        EXPECT_TRUE(log.entries.empty());
    }
    EXPECT_EQ(ZyrTest::ReadWholeFile(dir.File("target")), "");
}

TEST(KeyLogTest, ClosedKeyLogAttachesNothing) {
    ZyrTest::FakeLogSink log;
    KeyLogFile keyLog(log);
    ZyrTest::SslCtxPtr server = ZyrTest::MakeSelfSignedServerContext("hub.test");
    keyLog.Attach(server.get());
    EXPECT_EQ(SSL_CTX_get_keylog_callback(server.get()), nullptr);
    EXPECT_FALSE(KeyLogEnabled());  // the process-wide key log is off without the option
}

}  // namespace
}  // namespace ZyrSc
