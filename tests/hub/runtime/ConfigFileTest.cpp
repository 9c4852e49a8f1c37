/*
 * Parses small configuration files written to a temporary folder and checks the values, warnings
 * and error that come back. The fixture's Parse writes the content, sets the file mode, runs
 * ParseConfigFile under output capture and returns all results in a Parsed. Errors and warnings
 * take different routes: an error ends the parse and is left in the values' error text, while
 * warnings go to standard error and are cut down to plain messages. Tests of unreadable paths,
 * foreign groups and the helper functions call the hub's code without Parse.
 */
#include "hub/runtime/ConfigFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
        // A line without the label is kept under a prefix and not dropped, so unexpected output on
        // standard error makes a comparison fail and shows its text.
        messages.push_back(at == std::string::npos ? "NOT A WARNING: " + line : line.substr(at + label.size()));
    }
    return messages;
}

// Outcome of one parse. The path is kept because messages name the file, and its folder is known
// only at run time.
struct Parsed {
    bool ok = false;
    ConfigFileValues values;
    std::vector<std::string> warnings;
    std::string out;
    std::string path;
};

class ConfigFileTest : public testing::Test {
protected:
    // The default mode 0600 keeps the warning about readable secrets out of tests that are not
    // about it. The file name is the same on each call, so a second Parse in one test reuses the
    // path of the first.
    Parsed Parse(const std::string& content, mode_t mode = 0600) {
        Parsed parsed;
        parsed.path = dir_.Write("hub.conf", content);
        // Set explicitly, so that the process's umask does not decide the outcome, and before the
        // parse, because the warning about readable secrets depends on it.
        chmod(parsed.path.c_str(), mode);
        const ZyrTest::CapturedOutput output =
            ZyrTest::CaptureOutput([&] { parsed.ok = ParseConfigFile(parsed.path, parsed.values); });
        parsed.warnings = Warnings(output.err);
        parsed.out = output.out;
        return parsed;
    }
    // A member, so the folder outlives each Parse and its files can still be used in the rest of
    // the test.
    ZyrTest::TempDir dir_;
};

TEST_F(ConfigFileTest, LinesKeysAndValues) {
    // Puts the accepted line shapes into one file: comment, blank line, CRLF end, tabs, no spaces
    // around the equals sign. The split is at the first equals sign, so "a.pem = x" stays whole.
    // Quotes remain part of the value, and a "#" inside a value starts no comment, as the URI
    // ending in "#x" shows.
    const Parsed p = Parse(
        "   # comment\n"
        "\n"
        "device-id = 1234\r\n"
        "http-tls-cert = a.pem = x\n"
        "device-name = \"Plant Room\"\n"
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
    // A key the file does not name stays without a value, which keeps it apart from one set to
    // zero, off or empty text.
    EXPECT_FALSE(p.values.httpPort.has_value());
    EXPECT_FALSE(p.values.scAcceptDeviceWithoutHello.has_value());
}

TEST_F(ConfigFileTest, EmptyTextValues) {
    // What an empty value means depends on the key: device-name and log-file count as not set,
    // while http-bind and http-tls-cert are present and empty. The spaces after "log-file =" are
    // trimmed first, so they make no difference.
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
        // The later line wins, and both are named.
        {"sc-port = 5000\n#\nsc-port = 6000\nsc-port = 7000\n",
         {"config file %p:3: sc-port is set on line 1 too; line 3 wins.",
          "config file %p:4: sc-port is set on line 3 too; line 4 wins."}},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.content);
        EXPECT_TRUE(p.ok);
        std::vector<std::string> expected;
        for (std::string w : c.warnings) {
            // Each search starts again at the front of the text, so the loop ends only if the path
            // itself holds no "%p".
            for (std::size_t at; (at = w.find("%p")) != std::string::npos;) {
                w.replace(at, 2, p.path);
            }
            expected.push_back(w);
        }
        EXPECT_EQ(p.warnings, expected) << c.content;
        EXPECT_EQ(p.out, "");
    }
    // The rows above check what the warning says; this checks that the stored value agrees with
    // it.
    EXPECT_EQ(Parse("sc-port = 5000\nsc-port = 6000\n").values.scPort, 6000);
}

// What the command line refuses, the file refuses too: a line that is no
// "key = value", an unknown key and a value the key does not take end the
// parse with one error naming the file, the line and the key; a secret is
// never repeated.
TEST_F(ConfigFileTest, RefusedLines) {
    struct Case {
        std::string line;
        std::string error;  // after "config file <path>:2: "
    };
    const std::string keys = " (the keys are the options of --help without \"--\"; --deviceID is device-id).";
    const std::string hubUri = "(want wss://<host>:<port>/<path>, such as wss://hub.example.com:4443/).";
    // Keys match exactly, so a change of case or an underscore makes them unknown. When a broken
    // line begins with the name of a secret, the rest is shown as <hidden>, and a line with no key
    // is not quoted at all. There are no trailing comments: "1234 # office" is one value. The
    // limits are tried just outside, as 4194303 against 0..4194302, and a name of 129 bytes is
    // quoted as its first 128 and dots.
    const Case cases[] = {
        {"sc-prot = 49310", "unknown key \"sc-prot\"" + keys},
        {"deviceID = 4701", "unknown key \"deviceID\"" + keys},
        {"device_id = 4701", "unknown key \"device_id\"" + keys},
        {"Device-ID = 5", "unknown key \"Device-ID\"" + keys},
        {"sc-key-password: hunter2 = x", "unknown key \"sc-key-password <hidden>\"" + keys},
        {"nonsense line", "\"nonsense line\" is no \"key = value\" line."},
        {"dcc-password hunter2", "\"dcc-password <hidden>\" is no \"key = value\" line."},
        {"= hunter2", "the line has no key before \"=\"."},
        {"http-tls = onn", "http-tls = \"onn\" is not valid (want on or off, or true, false, yes, no, 1 or 0)."},
        {"check-for-updates = never",
         "check-for-updates = \"never\" is not valid (want on or off, or true, false, yes, no, 1 or 0)."},
        {"sc-max-hub-connections = 0", "sc-max-hub-connections = \"0\" is not valid (want 1..65535)."},
        {"sc-max-hub-connections = four", "sc-max-hub-connections = \"four\" is not valid (want 1..65535)."},
        {"sc-max-hub-connections = 70000", "sc-max-hub-connections = \"70000\" is not valid (want 1..65535)."},
        {"sc-io-threads = 99", "sc-io-threads = \"99\" is not valid (want 1..8)."},
        {"sc-network-number = 0", "sc-network-number = \"0\" is not valid (want 1..65534)."},
        {"log-max-size-mb = 0", "log-max-size-mb = \"0\" is not valid (want 1..4096)."},
        {"device-id = 2600O1", "device-id = \"2600O1\" is not valid (want 0..4194302)."},
        {"device-id = 1234 # office", "device-id = \"1234 # office\" is not valid (want 0..4194302)."},
        {"device-id = 4194303", "device-id = \"4194303\" is not valid (want 0..4194302)."},
        {"sc-port = -1", "sc-port = \"-1\" is not valid (want 1..65535)."},
        {"http-port =", "http-port = \"\" is not valid (want 1..65535)."},
        {"device-name = " + std::string(129, 'n'),
         "device-name = \"" + std::string(128, 'n') + "...\" is not valid (want 1 to 128 bytes of UTF-8 text)."},
        {"device-name = caf\xe9", "device-name = \"caf\xe9\" is not valid (want 1 to 128 bytes of UTF-8 text)."},
        {"sc-hub-uri = ws://hub:4443/", "sc-hub-uri = \"ws://hub:4443/\" is not valid " + hubUri},
        {"sc-failover-uri = wss://hub/", "sc-failover-uri = \"wss://hub/\" is not valid " + hubUri},
        {"http-bind = 999.1.1.1",
         "http-bind = \"999.1.1.1\" is not valid (want an IP address of this computer, 0.0.0.0 or :: for every "
         "address, or localhost)."},
    };
    for (const Case& c : cases) {
        // The line under test is the second. The comment before it shows that skipped lines are
        // counted, and the valid setting after it would be stored if parsing went on.
        const Parsed p = Parse("#\n" + c.line + "\nsc-network-number = 5\n");
        EXPECT_FALSE(p.ok) << c.line;
        EXPECT_EQ(p.values.error, "config file " + p.path + ":2: " + c.error);
        EXPECT_FALSE(p.values.scNetworkNumber.has_value()) << "parsing stopped there";
        EXPECT_EQ(p.values.error.find("hunter2"), std::string::npos);
        // Warnings keeps unlabelled lines too, so an empty list means that nothing was printed:
        // the error is handed back in the values alone.
        EXPECT_TRUE(p.warnings.empty()) << c.line;
    }
    // The accepted counterparts of the refused address, stored as written. The empty one is
    // present and not unset, as in EmptyTextValues.
    for (const char* bind : {"127.0.0.1", "::", "fe80::1", "localhost", ""}) {
        const Parsed p = Parse(std::string("http-bind = ") + bind + "\n");
        EXPECT_TRUE(p.ok) << bind;
        EXPECT_EQ(p.values.httpBind, bind);
    }
    // The raw escape byte must not be copied into the message, since a terminal showing it would
    // act on the sequence.
    EXPECT_EQ(Parse("http-bind = hub\x1b[2J\n").values.error.find('\x1b'), std::string::npos);
}

TEST_F(ConfigFileTest, DccPasswordLength) {
    // Ten characters of two bytes each, 20 bytes in all, so it fits the limit of 20 by either
    // count.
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
    // Three characters are enough to notice even a shortened copy of the value.
    EXPECT_EQ(refused.values.error.find("ppp"), std::string::npos);
}

// An upload token short enough to be guessed ends the parse; the error
// names the key and its line, never the value. An empty one switches the
// uploads off.
TEST_F(ConfigFileTest, UploadTokenLength) {
    // Exactly the minimum length. Dropping one character below leaves 31, so the two parses lie on
    // either side of the limit.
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
    // A refused token is not left in the values, where a caller that went on after the failure
    // could pick it up.
    EXPECT_FALSE(refused.values.httpUploadToken.has_value());
    EXPECT_FALSE(refused.values.scPort.has_value());

    // The length rule does not apply to an empty value, which is stored as present and empty.
    const Parsed off = Parse("http-upload-token =\n");
    EXPECT_TRUE(off.ok);
    EXPECT_EQ(off.values.httpUploadToken, "");
}

TEST_F(ConfigFileTest, SecretsInAReadableFile) {
    const std::string readable = "sets a password or token and appears readable by more than its owner";
    struct Case {
        std::string content;
        mode_t mode;
        bool readableWarning;
    };
    const std::string token = "http-upload-token = " + std::string(32, 't') + "\n";
    // The warning needs both a secret that is not empty and a mode that opens the file too far.
    // Group read alone, 0640, is quiet, but 0660, which adds group write, is not. Empty secrets at
    // 0644 and a file without secrets at 0666 give no such warning.
    const Case cases[] = {
        {"dcc-password = a\n" + token, 0644, true},
        {"dcc-password = a\n" + token, 0600, false},
        // Readable by the group the hub runs as, as the service's installed file is.
        {"dcc-password = a\n" + token, 0640, false},
        {"dcc-password = a\n", 0660, true},
        {"sc-key-password = k\n", 0604, true},
        {token, 0600, false},
        {"dcc-password =\nhttp-upload-token =\n", 0644, false},
        {"device-id = 1\n", 0666, false},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.content, c.mode);
        bool readableWarning = false;
        for (const std::string& w : p.warnings) {
            // Looks for the one text among all warnings, because the row with empty secrets brings
            // others of its own.
            readableWarning |= w.find(readable) != std::string::npos;
        }
        EXPECT_EQ(readableWarning, c.readableWarning) << c.content << std::oct << c.mode;
        for (const std::string& w : p.warnings) {
            // Searched with the equals sign as the file has it, since a bare "a" occurs in
            // ordinary words of the message.
            EXPECT_EQ(w.find(" = a"), std::string::npos) << w;
            EXPECT_EQ(w.find("ttt"), std::string::npos) << w;
        }
    }
    const Parsed both = Parse("dcc-password = a\n" + token, 0644);
    // Two secrets in one file share one warning. The assertion stops the test on another count,
    // before the first element is used.
    ASSERT_EQ(both.warnings.size(), 1u);
    EXPECT_EQ(both.warnings[0], "config file \"" + both.path +
                                    "\" sets a password or token and appears readable by more than its owner and "
                                    "the group bacnet-sc-hub. Restrict its permissions: \"chmod 600 " +
                                    both.path + "\" (or, for the service, \"chown root:bacnet-sc-hub " + both.path +
                                    "\" and \"chmod 640 " + both.path +
                                    "\"). See docs/manual.md \"Configuration file\".");
    EXPECT_EQ(both.warnings[0].find("icacls"), std::string::npos) << "this system's commands only";
}

// A group other than the hub's own that may read the secrets is warned about.
TEST_F(ConfigFileTest, SecretsReadableByAnotherGroup) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "giving a file to another group needs root";
    }
    // Written without Parse, which would run the parser before the group could be changed.
    const std::string path = dir_.Write("other.conf", "sc-key-password = k\n");
    // An owner of -1 leaves the owner as it is, so this changes the group alone.
    ASSERT_EQ(chown(path.c_str(), static_cast<uid_t>(-1), 65534), 0);
    // The same mode is quiet in SecretsInAReadableFile; here the different group is what has to
    // bring the warning.
    chmod(path.c_str(), 0640);
    ConfigFileValues values;
    const ZyrTest::CapturedOutput output = ZyrTest::CaptureOutput([&] { EXPECT_TRUE(ParseConfigFile(path, values)); });
    EXPECT_NE(output.err.find("appears readable by more than its owner"), std::string::npos) << output.err;
}

// A file that cannot be read says why.
TEST_F(ConfigFileTest, UnopenableFile) {
    // Shared by both calls, so the second error has to replace the first and not be added to it.
    // The wording also differs: a missing file could not be opened, a folder could not be read.
    ConfigFileValues values;
    const std::string missing = dir_.File("missing.conf");
    EXPECT_FALSE(ParseConfigFile(missing, values));
    EXPECT_EQ(values.error, "could not open --config file \"" + missing + "\": no such file or directory.");
    EXPECT_FALSE(ParseConfigFile(dir_.Path().string(), values));  // a folder
    EXPECT_EQ(values.error, "could not read --config file \"" + dir_.Path().string() + "\": is a directory.");
}

TEST(ConfigHelpersTest, TrimFindConfigAndPermissions) {
    EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim(""), "");
    ZyrTest::Argv argv({"--config", "hub.conf", "--config", "other.conf"});
    // The first --config wins, as with ReadStringOption, and one without a value gives empty text.
    EXPECT_EQ(FindConfigOption(argv.argc(), argv.argv()), "hub.conf");
    ZyrTest::Argv last({"--config"});
    EXPECT_EQ(FindConfigOption(last.argc(), last.argv()), "");

    ZyrTest::TempDir dir;
    // True is the answer for a missing file as well as for mode 0644, and false for 0600, so true
    // must not be taken to mean that the permissions are in order.
    EXPECT_TRUE(CheckConfigFilePermissions(dir.File("missing.conf")));
    const std::string path = dir.Write("hub.conf", "");
    chmod(path.c_str(), 0600);
    EXPECT_FALSE(CheckConfigFilePermissions(path));
    chmod(path.c_str(), 0644);
    EXPECT_TRUE(CheckConfigFilePermissions(path));
}

}  // namespace
}  // namespace ZyrSc
