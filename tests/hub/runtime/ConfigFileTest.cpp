#include "hub/runtime/ConfigFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "tests/support/CaptureOutput.h"
#include "tests/support/TempDir.h"

namespace ZyrSc {
namespace {

// The messages of the warning lines on standard error, without time stamps.
std::vector<std::string> Warnings(const std::string& err) {
    std::vector<std::string> messages;
    std::istringstream in(err);
    const std::string label = " [WARNING] hub: ";
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find(label);
        messages.push_back(at == std::string::npos ? "NOT A WARNING: " + line : line.substr(at + label.size()));
    }
    return messages;
}

struct Parsed {
    bool ok = false;
    ConfigFileValues values;
    std::vector<std::string> warnings;
    std::string out;
    std::string path;
};

class ConfigFileTest : public testing::Test {
protected:
    Parsed Parse(const std::string& content, mode_t mode = 0600) {
        Parsed parsed;
        parsed.path = dir_.Write("hub.conf", content);
        chmod(parsed.path.c_str(), mode);
        const ZyrTest::CapturedOutput output =
            ZyrTest::CaptureOutput([&] { parsed.ok = ParseConfigFile(parsed.path, parsed.values); });
        parsed.warnings = Warnings(output.err);
        parsed.out = output.out;
        return parsed;
    }
    ZyrTest::TempDir dir_;
};

TEST_F(ConfigFileTest, LinesKeysAndValues) {
    const Parsed p = Parse(
        "   # comment\n"
        "\n"
        "device-id = 1234\r\n"
        "http-tls-cert = a.pem = x\n"
        "device-name = \"Plant Room\"\n"
        "= orphan\n"
        "sc-port=5000\n"
        "\tsc-rate-limit\t=\t0\t\n"
        "log-max-files = 0\n"
        "check-for-updates = FALSE\n"
        "sc-accept-hub-without-hello = on\n"
        "sc-cert-dir =\n"
        "sc-hub-uri = wss://a:1/#x\n"
        "ip-address = eth0");  // no line end at the end of the file
    ASSERT_TRUE(p.ok);
    EXPECT_TRUE(p.warnings.empty()) << testing::PrintToString(p.warnings);
    EXPECT_EQ(p.values.error, "");
    EXPECT_EQ(p.values.deviceId, 1234u);
    EXPECT_EQ(p.values.httpTlsCert, "a.pem = x");
    EXPECT_EQ(p.values.deviceName, "\"Plant Room\"");
    EXPECT_EQ(p.values.scPort, 5000);
    EXPECT_EQ(p.values.scRateLimit, 0);
    EXPECT_EQ(p.values.logMaxFiles, 0u);
    EXPECT_EQ(p.values.checkForUpdates, false);
    EXPECT_EQ(p.values.scAcceptHubWithoutHello, true);
    EXPECT_EQ(p.values.scCertDir, "");  // present although empty
    EXPECT_EQ(p.values.scHubUri, "wss://a:1/#x");
    EXPECT_EQ(p.values.ipAddress, "eth0");
    EXPECT_FALSE(p.values.httpPort.has_value());
    EXPECT_FALSE(p.values.scAcceptDeviceWithoutHello.has_value());
}

TEST_F(ConfigFileTest, EmptyTextValues) {
    const Parsed p = Parse("device-name =\nlog-file =   \nhttp-bind =\nhttp-tls-cert =\n");
    ASSERT_TRUE(p.ok);
    EXPECT_FALSE(p.values.deviceName.has_value());
    EXPECT_FALSE(p.values.logFile.has_value());
    EXPECT_EQ(p.values.httpBind, "");  // present; the start-up keeps its default for it
    EXPECT_EQ(p.values.httpTlsCert, "");
}

TEST_F(ConfigFileTest, Warnings) {
    struct Case {
        std::string content;
        std::vector<std::string> warnings;  // "%p" stands for the file's path
    };
    const Case cases[] = {
        {"log-max-size-mb = 0\n", {"config file: ignoring \"log-max-size-mb = 0\" (want 1..4096)."}},
        {"sc-network-number = 65535\n", {"config file: ignoring \"sc-network-number = 65535\" (want 1..65534)."}},
        {"http-tls = maybe\n", {"config file: ignoring \"http-tls = maybe\" (want true or false)."}},
        {"\n\nnonsense line\n", {"config file %p:3: ignoring line with no \"=\": \"nonsense line\"."}},
        {"Device-ID = 5\n", {"config file %p:1: ignoring unrecognised key \"Device-ID\"."}},
        {"port = 47808\nbacnet-ip = on\n",
         {"config file %p:1: ignoring \"port\" - BACnet/IP was removed in version 1.1.0; the hub is "
          "reachable only over BACnet/SC. Delete this line.",
          "config file %p:2: ignoring \"bacnet-ip\" - BACnet/IP was removed in version 1.1.0; the "
          "hub is reachable only over BACnet/SC. Delete this line."}},
        {"dcc-password =\n",
         {"config file \"%p\": dcc-password is empty, so DeviceCommunicationControl and "
          "ReinitializeDevice stay refused (no password is set)."}},
        {"http-upload-token =\n",
         {"config file \"%p\": http-upload-token is empty, so POST /certs/<slot> stays disabled."}},
        // A secret written without "=" is not repeated.
        {"dcc-password hunter2\n", {"config file %p:1: ignoring line with no \"=\": \"dcc-password <hidden>\"."}},
        {"sc-key-password: hunter2 = x\n",
         {"config file %p:1: ignoring unrecognised key \"sc-key-password <hidden>\"."}},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.content);
        EXPECT_TRUE(p.ok);
        std::vector<std::string> expected;
        for (std::string w : c.warnings) {
            for (std::size_t at; (at = w.find("%p")) != std::string::npos;) {
                w.replace(at, 2, p.path);
            }
            expected.push_back(w);
        }
        EXPECT_EQ(p.warnings, expected) << c.content;
        EXPECT_EQ(p.out, "");
    }
}

TEST_F(ConfigFileTest, LaterLinesOverwriteAndRejectedValuesKeepEarlierOnes) {
    const Parsed p = Parse(
        "sc-port = 5000\nsc-port = 6000\nsc-network-number = 9000\nsc-network-number = 0\n"
        "http-tls = on\nhttp-tls = sometimes\n");
    EXPECT_EQ(p.values.scPort, 6000);
    EXPECT_EQ(p.values.scNetworkNumber, 9000);
    EXPECT_EQ(p.values.httpTls, true);
    EXPECT_EQ(p.warnings.size(), 2u);
}

TEST_F(ConfigFileTest, DccPasswordLength) {
    const std::string tenTwoByteCharacters =
        "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
        "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9";
    const Parsed accepted = Parse("dcc-password = " + tenTwoByteCharacters + "\n");
    ASSERT_TRUE(accepted.ok);
    EXPECT_EQ(accepted.values.dccPassword, tenTwoByteCharacters);

    const Parsed refused = Parse("# 1\n#2\n#3\n#4\n#5\n#6\ndcc-password = " + std::string(21, 'p') +
                                 "\nhttp-upload-token =\nsc-port = 1\n");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.values.error, "config file " + refused.path +
                                        ":7: dcc-password is 21 characters; BACnet allows at most 20 "
                                        "(DeviceCommunicationControl / ReinitializeDevice password).");
    EXPECT_TRUE(refused.warnings.empty());  // parsing stopped: no after-parse warnings
    EXPECT_FALSE(refused.values.scPort.has_value());
    EXPECT_EQ(refused.values.error.find("ppp"), std::string::npos);
}

// An upload token short enough to be guessed ends the parse; the error
// names the key and its line, never the value. An empty one switches the
// uploads off.
TEST_F(ConfigFileTest, UploadTokenLength) {
    const std::string token(32, 'f');
    const Parsed accepted = Parse("http-upload-token = " + token + "\n");
    ASSERT_TRUE(accepted.ok);
    EXPECT_EQ(accepted.values.httpUploadToken, token);

    const Parsed refused = Parse("#1\nhttp-upload-token = " + token.substr(1) + "\nsc-port = 1\n");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.values.error,
              "config file " + refused.path +
                  ":2: http-upload-token is too short: it needs 32 characters or more (make one with: openssl rand "
                  "-hex 16).");
    EXPECT_EQ(refused.values.error.find("fff"), std::string::npos);
    EXPECT_FALSE(refused.values.httpUploadToken.has_value());
    EXPECT_FALSE(refused.values.scPort.has_value());

    const Parsed off = Parse("http-upload-token =\n");
    EXPECT_TRUE(off.ok);
    EXPECT_EQ(off.values.httpUploadToken, "");
}

// A device instance, a port or a hub URI that is not valid ends the parse,
// as the command line refuses them too.
TEST_F(ConfigFileTest, AnInvalidDeviceIdPortOrHubUriIsFatal) {
    struct Case {
        std::string line;
        std::string error;  // after "config file <path>:2: "
    };
    const Case cases[] = {
        {"device-id = 2600O1", "device-id = \"2600O1\" is not valid (want 0..4194302)."},
        {"device-id = 1234 # office", "device-id = \"1234 # office\" is not valid (want 0..4194302)."},
        {"device-id = 4194303", "device-id = \"4194303\" is not valid (want 0..4194302)."},
        {"sc-port = 45O84", "sc-port = \"45O84\" is not valid (want 1..65535)."},
        {"sc-port = -1", "sc-port = \"-1\" is not valid (want 1..65535)."},
        {"http-port = 0", "http-port = \"0\" is not valid (want 1..65535)."},
        {"http-port =", "http-port = \"\" is not valid (want 1..65535)."},
        {"sc-hub-uri = ws://hub:4443/",
         "sc-hub-uri = \"ws://hub:4443/\" is no hub URI (want wss://<host>:<port>/<path>, such as "
         "wss://hub.example.com:4443/)."},
        {"sc-failover-uri = wss://hub/",
         "sc-failover-uri = \"wss://hub/\" is no hub URI (want wss://<host>:<port>/<path>, such as "
         "wss://hub.example.com:4443/)."},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse("#\n" + c.line + "\nsc-network-number = 5\n");
        EXPECT_FALSE(p.ok) << c.line;
        EXPECT_EQ(p.values.error, "config file " + p.path + ":2: " + c.error);
        EXPECT_FALSE(p.values.scNetworkNumber.has_value()) << "parsing stopped there";
    }
}

// An HTTP bind address that is no IP address (nor localhost) ends the
// parse, as the command line refuses it too; an empty one leaves the default.
TEST_F(ConfigFileTest, AnHttpBindThatIsNoAddressIsFatal) {
    for (const char* bind : {"127.0.0.1", "::", "fe80::1", "localhost", ""}) {
        const Parsed p = Parse(std::string("http-bind = ") + bind + "\n");
        EXPECT_TRUE(p.ok) << bind;
        EXPECT_EQ(p.values.httpBind, bind);
    }
    const Parsed refused = Parse("#\nhttp-bind = 999.1.1.1\nsc-port = 1\n");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.values.error, "config file " + refused.path +
                                        ":2: http-bind = \"999.1.1.1\" is no address to listen on (want an IP "
                                        "address of this computer, 0.0.0.0 or :: for every address, or localhost).");
    EXPECT_FALSE(refused.values.scPort.has_value());
    EXPECT_EQ(Parse("http-bind = hub\x1b[2J\n").values.error.find('\x1b'), std::string::npos);
}

TEST_F(ConfigFileTest, SecretsInAReadableFile) {
    const std::string readable = "sets a password or token and appears readable by more than its owner/Administrators.";
    struct Case {
        std::string content;
        mode_t mode;
        bool readableWarning;
    };
    const std::string token = "http-upload-token = " + std::string(32, 't') + "\n";
    const Case cases[] = {
        {"dcc-password = a\n" + token, 0644, true},
        {"dcc-password = a\n" + token, 0600, false},
        {"sc-key-password = k\n", 0604, true},
        {token, 0640, true},
        {token, 0600, false},
        {"dcc-password =\nhttp-upload-token =\n", 0644, false},
        {"device-id = 1\n", 0666, false},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.content, c.mode);
        bool readableWarning = false;
        for (const std::string& w : p.warnings) {
            readableWarning |= w.find(readable) != std::string::npos;
        }
        EXPECT_EQ(readableWarning, c.readableWarning) << c.content << std::oct << c.mode;
        for (const std::string& w : p.warnings) {
            EXPECT_EQ(w.find(" = a"), std::string::npos) << w;
            EXPECT_EQ(w.find("ttt"), std::string::npos) << w;
        }
    }
    const Parsed both = Parse("dcc-password = a\n" + token, 0644);
    ASSERT_EQ(both.warnings.size(), 1u);
    EXPECT_EQ(both.warnings[0], "config file \"" + both.path + "\" " + readable +
                                    " Restrict its permissions: Windows - \"icacls " + both.path +
                                    " /inheritance:r /grant:r *S-1-5-18:F *S-1-5-32-544:F %USERNAME%:F\" (keeps "
                                    "SYSTEM, the service account, and Administrators); Linux/macOS - \"chmod 600 " +
                                    both.path + "\". See docs/manual.md \"Configuration file\".");
}

TEST_F(ConfigFileTest, UnopenableFile) {
    ConfigFileValues values;
    EXPECT_FALSE(ParseConfigFile(dir_.File("missing.conf"), values));
    EXPECT_EQ(values.error, "");
    EXPECT_FALSE(ParseConfigFile(dir_.Path().string(), values));  // a folder
    EXPECT_EQ(values.error, "");
}

TEST(ConfigHelpersTest, TrimFindConfigAndPermissions) {
    EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim(""), "");
    ZyrTest::Argv argv({"--config", "hub.conf", "--config", "other.conf"});
    EXPECT_EQ(FindConfigOption(argv.argc(), argv.argv()), "hub.conf");
    ZyrTest::Argv last({"--config"});
    EXPECT_EQ(FindConfigOption(last.argc(), last.argv()), "");

    ZyrTest::TempDir dir;
    EXPECT_TRUE(CheckConfigFilePermissions(dir.File("missing.conf")));
    const std::string path = dir.Write("hub.conf", "");
    chmod(path.c_str(), 0600);
    EXPECT_FALSE(CheckConfigFilePermissions(path));
    chmod(path.c_str(), 0644);
    EXPECT_TRUE(CheckConfigFilePermissions(path));
}

}  // namespace
}  // namespace ZyrSc
