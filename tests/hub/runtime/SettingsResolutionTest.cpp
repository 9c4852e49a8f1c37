/*
 * Feeds made-up command lines and config files to the hub's settings readers and checks which
 * value wins and which is refused. Resolve is the common path: it writes and parses a temporary
 * file, then lets the log-file, device and connection readers fill one HubSettings in turn. The
 * tables pick a single member through a Getter, which returns it as text, so that numbers,
 * switches and strings share one comparison. Thread defaults, command-line-only values and the
 * update address are also checked by calling their functions directly.
 */
#include "hub/runtime/SettingsResolution.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "hub/runtime/HubOption.h"
#include "tests/support/CaptureOutput.h"
#include "tests/support/FakeLogSink.h"
#include "tests/support/TempDir.h"

namespace ZyrSc {
namespace {

using ZyrTest::Argv;

// Everything one resolution leaves behind, returned by value so that a test can look at it after
// the temporary folder and the log sink are gone.
struct Resolved {
    HubSettings settings;
    // Stays false unless all three readers accept their options.
    bool ok = false;
    // Set by the device reader, so it also stays false when the log-file reader fails before it.
    bool scPortIsDefault = false;
    ZyrTest::CapturedOutput output;  // the warnings of the readers and the file
    std::string errors;              // the error lines
};

// Both inputs are given as text: args without a program name, fileContent as the whole of
// hub.conf. An empty fileContent still makes a file, which must parse like any other.
Resolved Resolve(const std::vector<std::string>& args, const std::string& fileContent) {
    ZyrTest::TempDir dir;
    const std::string path = dir.Write("hub.conf", fileContent);
    ConfigFileValues file;
    Resolved r;
    Argv argv(args);
    ZyrTest::FakeLogSink log;
    r.output = ZyrTest::CaptureOutput([&] {
        // The parse has to succeed in every case, so a refusal seen by a test comes from the
        // readers below and not from the file's syntax.
        EXPECT_TRUE(ParseConfigFile(path, file));
        // The && chain stops at the first reader that refuses. The errors then come from that
        // reader alone, and settings may be only partly filled; look at ok before relying on them.
        r.ok = ApplyLogFileOptions(argv.argc(), argv.argv(), file, r.settings, log) &&
               ApplyDeviceOptions(argv.argc(), argv.argv(), file, r.settings, r.scPortIsDefault, log) &&
               ApplyConnectionOptions(argv.argc(), argv.argv(), file, r.settings, log);
    });
    r.errors = log.Lines(kLogError);
    return r;
}

using Getter = std::function<std::string(const HubSettings&)>;

// Turns a member into the text a table expects. The branches are if constexpr because
// std::to_string has no overload for std::string, so the last branch must not be compiled for one.
template <typename T>
std::string Text(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        // Strings pass through unchanged, without quotes, so an empty setting compares equal to
        // "".
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        // Has to come before the number branch: std::to_string would take a bool as an int and
        // give "1" instead of "true".
        return value ? "true" : "false";
    } else {
        return std::to_string(value);
    }
}

// A macro because the members differ in type and are named by token; the Getter hides that
// difference, so one table can hold scPort beside deviceName. The lambda captures nothing, so a
// row stays valid on its own.
#define FIELD(name) Getter([](const HubSettings& s) { return Text(s.name); })

TEST(SettingsResolutionTest, CommandLineOverFileOverDefault) {
    // One setting for each row: args and file are the inputs, expected is the member as Text
    // writes it, and setting only names the row in a failure.
    struct Case {
        const char* setting;
        Getter get;
        std::vector<std::string> args;
        std::string file;
        std::string expected;
    };
    // Most rows are plain precedence; some pin a finer rule. An empty --sc-cert-dir or --http-bind
    // falls back to the file's value, and an empty device-name or http-bind in the file to the
    // default. "-Chiller" is taken as a value despite its dash, a switch without a value means
    // true, and of two --sc-rate-limit values the first, 7, counts. An unset network number reads
    // 0, which lies outside the range 1..65534 the option accepts.
    const Case cases[] = {
        {"sc-port default", FIELD(scPort), {}, "", "4443"},
        {"sc-port file", FIELD(scPort), {}, "sc-port = 5000\n", "5000"},
        {"sc-port command line", FIELD(scPort), {"--sc-port", "6000"}, "sc-port = 5000\n", "6000"},
        {"device-id file", FIELD(deviceInstance), {}, "device-id = 77\n", "77"},
        {"device-id command line", FIELD(deviceInstance), {"--deviceID", "88"}, "device-id = 77\n", "88"},
        {"device-id built in", FIELD(deviceInstance), {}, "", std::to_string(kDefaultDeviceInstance)},
        {"device name file", FIELD(deviceName), {}, "device-name = Boiler\n", "Boiler"},
        {"device name command line",
         FIELD(deviceName),
         {"--device-name", "-Chiller"},
         "device-name = Boiler\n",
         "-Chiller"},
        {"device name empty in file", FIELD(deviceName), {}, "device-name =\n", kProductName},
        {"network number", FIELD(scNetworkNumber), {}, "sc-network-number = 12\n", "12"},
        {"network number unset", FIELD(scNetworkNumber), {}, "", "0"},
        {"cov-multiple references default", FIELD(covMultipleMaxReferences), {}, "", "1000"},
        {"cov-multiple references file",
         FIELD(covMultipleMaxReferences),
         {},
         "cov-multiple-max-references = 50000\n",
         "50000"},
        {"cov-multiple references command line",
         FIELD(covMultipleMaxReferences),
         {"--cov-multiple-max-references", "1"},
         "cov-multiple-max-references = 50000\n",
         "1"},
        {"cert dir default", FIELD(certDir), {}, "", "./certs"},
        {"cert dir file", FIELD(certDir), {}, "sc-cert-dir = /etc/hub\n", "/etc/hub"},
        {"cert dir empty command line", FIELD(certDir), {"--sc-cert-dir", ""}, "sc-cert-dir = /etc/hub\n", "/etc/hub"},
        {"cert dir command line", FIELD(certDir), {"--sc-cert-dir", "c"}, "sc-cert-dir =\n", "c"},
        {"dcc password", FIELD(dccPassword), {}, "dcc-password = pw\n", "pw"},
        {"upload token",
         FIELD(uploadToken),
         {},
         "http-upload-token = " + std::string(32, 'k') + "\n",
         std::string(32, 'k')},
        {"ip address", FIELD(ipAddress), {"--ip-address", "10.0.0.2"}, "ip-address = eth0\n", "10.0.0.2"},
        {"hub uri file", FIELD(hubUri), {}, "sc-hub-uri = wss://h:1/\n", "wss://h:1/"},
        {"hub uri command line",
         FIELD(hubUri),
         {"--sc-hub-uri", "wss://c:2/"},
         "sc-hub-uri = wss://h:1/\n",
         "wss://c:2/"},
        {"failover uri",
         FIELD(failoverUri),
         {},
         "sc-hub-uri = wss://h:1/\nsc-failover-uri = wss://f:1/\n",
         "wss://f:1/"},
        {"max connections", FIELD(maxHubConnections), {}, "sc-max-hub-connections = 9\n", "9"},
        {"connections per certificate",
         FIELD(maxConnectionsPerCertificate),
         {},
         "sc-max-connections-per-certificate = 2\n",
         "2"},
        {"connections per certificate off",
         FIELD(maxConnectionsPerCertificate),
         {"--sc-max-connections-per-certificate", "0"},
         "sc-max-connections-per-certificate = 2\n",
         "0"},
        {"rate limit", FIELD(rateLimitPerAddress), {"--sc-rate-limit", "0"}, "sc-rate-limit = 3\n", "0"},
        {"rate limit file", FIELD(rateLimitPerAddress), {}, "sc-rate-limit = 3\n", "3"},
        {"rate limit total", FIELD(rateLimitTotal), {}, "", "50"},
        {"io threads file", FIELD(ioThreads), {}, "sc-io-threads = 3\n", "3"},
        {"io threads command line", FIELD(ioThreads), {"--sc-io-threads", "1"}, "sc-io-threads = 3\n", "1"},
        {"hello switch file", FIELD(acceptHubWithoutHello), {}, "sc-accept-hub-without-hello = yes\n", "true"},
        {"hello switch off",
         FIELD(acceptHubWithoutHello),
         {"--sc-accept-hub-without-hello", "off"},
         "sc-accept-hub-without-hello = yes\n",
         "false"},
        {"device hello alone", FIELD(acceptDeviceWithoutHello), {"--sc-accept-device-without-hello"}, "", "true"},
        {"http port", FIELD(httpPort), {}, "http-port = 8081\n", "8081"},
        {"http bind default", FIELD(httpBind), {}, "http-bind =\n", "127.0.0.1"},
        {"http bind file", FIELD(httpBind), {}, "http-bind = 0.0.0.0\n", "0.0.0.0"},
        {"http bind command line", FIELD(httpBind), {"--http-bind", "::1"}, "http-bind = 0.0.0.0\n", "::1"},
        {"http bind localhost", FIELD(httpBind), {"--http-bind", "localhost"}, "", "localhost"},
        {"http bind empty command line", FIELD(httpBind), {"--http-bind", ""}, "http-bind = ::\n", "::"},
        {"http tls file", FIELD(httpTls), {}, "http-tls = true\n", "true"},
        {"http tls command line", FIELD(httpTls), {"--http-tls", "off"}, "http-tls = true\n", "false"},
        {"http tls cert", FIELD(httpTlsCert), {}, "http-tls-cert = c.pem\n", "c.pem"},
        {"http tls key", FIELD(httpTlsKey), {"--http-tls-key", "k2.pem"}, "http-tls-key = k.pem\n", "k2.pem"},
        {"updates default", FIELD(checkForUpdates), {}, "", "true"},
        {"updates file off", FIELD(checkForUpdates), {}, "check-for-updates = FALSE\n", "false"},
        {"updates flag", FIELD(checkForUpdates), {"--no-update-check"}, "check-for-updates = true\n", "false"},
        {"log file", FIELD(logFile), {}, "log-file = hub.log\n", "hub.log"},
        {"log file command line", FIELD(logFile), {"--log-file", "cli.log"}, "log-file = hub.log\n", "cli.log"},
        {"log size file", FIELD(logMaxSizeMb), {}, "log-file = a\nlog-max-size-mb = 20\n", "20"},
        {"log size command line",
         FIELD(logMaxSizeMb),
         {"--log-max-size-mb", "30"},
         "log-file = a\nlog-max-size-mb = 20\n",
         "30"},
        {"rate limit first", FIELD(rateLimitPerAddress), {"--sc-rate-limit", "7", "--sc-rate-limit", "5"}, "", "7"},
        {"log files", FIELD(logMaxFiles), {"--log-file", "a", "--log-max-files", "0"}, "", "0"},
    };
    for (const Case& c : cases) {
        // Each row gets its own folder, file and settings, so no row can see what another left.
        const Resolved r = Resolve(c.args, c.file);
        EXPECT_TRUE(r.ok) << c.setting;
        EXPECT_EQ(c.get(r.settings), c.expected) << c.setting;
    }
}

// A valid file value of a setting that differs from its default.
template <typename T>
std::string OtherValue(const T& standing, OptionCheck check, unsigned minimum, unsigned maximum) {
    // The value must be both valid and different: an invalid one would be refused, and one equal
    // to the default would pass even if the file key were never read.
    if constexpr (std::is_same_v<T, std::string>) {
        if (check == OptionCheck::HubUri) {
            return "wss://hub.example:4443/";
        }
        if (check == OptionCheck::Token) {
            // Uses the shortest length the setting allows, so the token follows the limit if that
            // changes.
            return std::string(minimum, 't');
        }
        return check == OptionCheck::ListenAddress ? (standing == "::1" ? "0.0.0.0" : "::1") : standing + "x";
    } else if constexpr (std::is_same_v<T, bool>) {
        return Text(!standing);
    } else {
        // The limits themselves are the values: a default of 1000 in 1..100000 gives "1", and a
        // default already at the minimum gives the maximum. This needs a minimum below the
        // maximum.
        return std::to_string(standing == minimum ? maximum : minimum);
    }
}

TEST(SettingsResolutionTest, EverySettingIsFilledFromItsFileKey) {
    struct Row {
        const char* key;
        std::string value;
        Getter get;
    };
    // Untouched defaults, from which each row's differing value is worked out.
    const HubSettings defaults;
    std::vector<Row> rows;
// HubOptions.def expands this macro for its settings, so each expansion adds one row here. A
// setting added to that list is tested without a change to this test, provided OtherValue can make
// a valid value for its check.
#define ZYR_HUB_SETTING(Id, CommandLine, FileKey, Kind, Check, Type, Field, Minimum, Maximum, Member, Default, Value, \
                        Group, Layout, Help)                                                                          \
    rows.push_back({FileKey, OtherValue(defaults.Member, OptionCheck::Check, Minimum, Maximum), FIELD(Member)});
#include "hub/runtime/HubOptions.def"
    // All keys go into one file, so the values must also be valid together: the failover URI, for
    // instance, is accepted only because the primary is set too.
    std::string file;
    for (const Row& row : rows) {
        file += std::string(row.key) + " = " + row.value + "\n";
    }
    const Resolved r = Resolve({}, file);
    EXPECT_TRUE(r.ok) << r.output.out << r.output.err;
    for (const Row& row : rows) {
        // The comparison is in text, so the value written to the file must be spelled as Text
        // spells it, such as "true" and not "yes".
        EXPECT_EQ(row.get(r.settings), row.value) << row.key;
    }
}

// A hub URI the connector cannot dial, and a failover without a primary,
// are configuration errors (the file's own are refused by its parse).
TEST(SettingsResolutionTest, HubUrisTheConnectorCannotDialAreRefused) {
    struct Case {
        std::vector<std::string> args;
        std::string file;
        std::string error;
    };
    const Case cases[] = {
        {{"--sc-hub-uri", "hub.example:4443"},
         "",
         "invalid --sc-hub-uri \"hub.example:4443\" (want wss://<host>:<port>/<path>, such as "
         "wss://hub.example.com:4443/)."},
        {{"--sc-hub-uri", "wss://h:1/", "--sc-failover-uri", "wss://:4443/"},
         "",
         "invalid --sc-failover-uri \"wss://:4443/\""},
        {{}, "sc-failover-uri = wss://f:1/\n", "a failover hub (--sc-failover-uri / sc-failover-uri) is set"},
    };
    for (const Case& c : cases) {
        const Resolved r = Resolve(c.args, c.file);
        EXPECT_FALSE(r.ok) << c.error;
        // Looks for the text anywhere in the errors, since the rows give only a part of the line.
        EXPECT_NE(r.errors.find(c.error), std::string::npos) << r.errors;
    }
}

// A count of 0 is what std::thread::hardware_concurrency returns when it cannot tell, so it must
// still give one thread. The last line checks that a resolution with no thread option uses this
// same rule on the machine at hand.
TEST(SettingsResolutionTest, IoThreadsDefaultToTheCoresWithinTheirLimits) {
    EXPECT_EQ(DefaultIoThreads(0), 1u);
    EXPECT_EQ(DefaultIoThreads(1), 1u);
    EXPECT_EQ(DefaultIoThreads(6), 6u);
    EXPECT_EQ(DefaultIoThreads(64), kMaximumIoThreads);
    EXPECT_EQ(Resolve({}, "").settings.ioThreads, DefaultIoThreads(std::thread::hardware_concurrency()));
}

// What counts is whether a port was named, not its value: 4443 in the file is the default number
// and still counts as named, and so does "bad", although it is refused.
TEST(SettingsResolutionTest, DefaultPortIsNotedOnlyWhenNoneIsNamed) {
    EXPECT_TRUE(Resolve({}, "").scPortIsDefault);
    EXPECT_FALSE(Resolve({"--sc-port", "47819"}, "").scPortIsDefault);
    EXPECT_FALSE(Resolve({"--sc-port", "bad"}, "").scPortIsDefault);
    EXPECT_FALSE(Resolve({}, "sc-port = 4443\n").scPortIsDefault);
}

// A value the command line gives that its option does not take is refused,
// not replaced by the file's value or a default nobody chose.
TEST(SettingsResolutionTest, RefusedValues) {
    // error is the whole expected line without its newline.
    struct Case {
        std::vector<std::string> args;
        std::string file;
        std::string error;
    };
    // One byte over the limit of 128; the exact limit is tried at the end.
    const std::string tooLong(129, 'n');
    // Several rows carry a good value in the file to show that it does not step in for the bad
    // one. Repeating an option does not hide a bad value: 70000 is refused before a good 5, and -1
    // after one. "Caf\xe9" is four bytes whose last starts a UTF-8 sequence that never ends. The
    // escape byte in the last row must be printed as the characters \x1b, so that it cannot act on
    // a terminal.
    const Case cases[] = {
        {{"--device-name", tooLong}, "", "the device name must be 1 to 128 bytes of UTF-8 text (got 129 bytes)."},
        {{"--device-name", "Caf\xe9"},
         "",
         "the device name must be 1 to 128 bytes of UTF-8 text (got 4 bytes, not valid "
         "UTF-8 - for a non-ASCII name, set device-name in a config file saved as UTF-8)."},
        {{"--device-name", ""},
         "device-name = Boiler\n",
         "the device name must be 1 to 128 bytes of UTF-8 text (got 0 bytes)."},
        {{},
         "sc-cert-dir =\n",
         "the certificate folder (--sc-cert-dir / sc-cert-dir) is empty. Use \".\" for the current folder."},
        {{"--deviceID", "abc"}, "device-id = 77\n", "invalid --deviceID \"abc\" (want 0..4194302)."},
        {{"--deviceID", "4194303"}, "", "invalid --deviceID \"4194303\" (want 0..4194302)."},
        {{"--deviceID", ""}, "", "invalid --deviceID \"\" (want 0..4194302)."},
        {{"--deviceID", "5", "--deviceID", "-1"}, "", "invalid --deviceID \"-1\" (want 0..4194302)."},
        {{"--sc-port", "0"}, "sc-port = 5000\n", "invalid --sc-port \"0\" (want 1..65535)."},
        {{"--sc-port", "x"}, "", "invalid --sc-port \"x\" (want 1..65535)."},
        {{"--http-port", "65536"}, "", "invalid --http-port \"65536\" (want 1..65535)."},
        {{"--http-bind", "999.1.1.1"},
         "",
         "invalid --http-bind \"999.1.1.1\" (want an IP address of this computer, 0.0.0.0 or :: for every "
         "address, or localhost)."},
        {{"--http-bind", "eth0"},
         "http-bind = 0.0.0.0\n",
         "invalid --http-bind \"eth0\" (want an IP address of this computer, 0.0.0.0 or :: for every "
         "address, or localhost)."},
        {{"--sc-max-hub-connections", "0"},
         "sc-max-hub-connections = 7\n",
         "invalid --sc-max-hub-connections \"0\" (want 1..65535)."},
        {{"--sc-rate-limit", "70000", "--sc-rate-limit", "5"},
         "",
         "invalid --sc-rate-limit \"70000\" (want 0..65535)."},
        {{"--sc-max-connections-per-certificate", "-1"},
         "",
         "invalid --sc-max-connections-per-certificate \"-1\" (want 0..65535)."},
        {{"--sc-io-threads", "9"}, "sc-io-threads = 2\n", "invalid --sc-io-threads \"9\" (want 1..8)."},
        {{"--sc-network-number", "65535"}, "", "invalid --sc-network-number \"65535\" (want 1..65534)."},
        {{"--log-max-files", "-3"}, "", "invalid --log-max-files \"-3\" (want 0..100)."},
        {{"--cov-multiple-max-references", "0"}, "", "invalid --cov-multiple-max-references \"0\" (want 1..100000)."},
        {{"--http-bind", "::1", "--http-bind", "hub\x1b[2J"},
         "",
         "invalid --http-bind \"hub\\x1b[2J\" (want an IP address of this computer, 0.0.0.0 or :: for every "
         "address, or localhost)."},
    };
    for (const Case& c : cases) {
        const Resolved r = Resolve(c.args, c.file);
        EXPECT_FALSE(r.ok) << c.error;
        // Equality, not a search: a refusal is exactly one line, with no second error following
        // from it.
        EXPECT_EQ(r.errors, c.error + "\n");
        // The reason goes to the log sink alone; nothing may also be printed directly.
        EXPECT_EQ(r.output.out + r.output.err, "") << c.error;
    }
    const Resolved fine = Resolve({"--device-name", std::string(128, 'n')}, "");
    EXPECT_TRUE(fine.ok);
}

// The hub URI a certificate request names is checked as a hub URI is.
TEST(SettingsResolutionTest, CommandLineOnlyValuesAreChecked) {
    // The common tail of the messages, with the newline that Lines puts after each entry.
    const std::string wanted = " (want wss://<host>:<port>/<path>, such as wss://hub.example.com:4443/).\n";
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // An empty error means the line is accepted. The scheme may be in capitals, and a command line
    // without --cert-hub-uri has nothing to check; a missing scheme or a space in the host is
    // refused.
    const Case cases[] = {
        {{"--cert-hub-uri", "WSS://hub.example.org:4443/"}, ""},
        {{"--generate-csr"}, ""},
        {{"--cert-hub-uri", "hub.example.org:4443"}, "invalid --cert-hub-uri \"hub.example.org:4443\"" + wanted},
        {{"--cert-hub-uri", "wss://hub example:4443/"}, "invalid --cert-hub-uri \"wss://hub example:4443/\"" + wanted},
    };
    for (const Case& c : cases) {
        Argv argv(c.args);
        ZyrTest::FakeLogSink log;
        // The result is true exactly when no error is logged, so a caller can stop on false
        // without printing a reason of its own.
        EXPECT_EQ(CheckCommandLineOnlyValues(argv.argc(), argv.argv(), log), c.error.empty()) << c.error;
        EXPECT_EQ(log.Lines(kLogError), c.error);
    }
}

// All trailing slashes go, two as well as one, so that a path can be appended with its own slash.
// Null and empty both mean that no override is given, and the built-in address is trimmed in the
// same way.
TEST(SettingsResolutionTest, UpdateBaseUrl) {
    EXPECT_EQ(ResolveUpdateBaseUrl("https://updates.example//", "https://builtin/"), "https://updates.example");
    EXPECT_EQ(ResolveUpdateBaseUrl("", "https://builtin/"), "https://builtin");
    EXPECT_EQ(ResolveUpdateBaseUrl(nullptr, "https://builtin"), "https://builtin");
}

}  // namespace
}  // namespace ZyrSc
