/*
 * Checks what the hub prints, and which exit code it gives, when its command line asks for help or
 * for the version. The fixture fixes the stack version that the banner shows, so the expected text
 * does not depend on the stack in use. Tests pass their words to Answer, which runs
 * AnswerHelpOrVersion with the output captured and returns the optional exit code with the text
 * from standard output. An empty optional means that neither was asked for; a code of 0 means that
 * the question was answered.
 */
#include "hub/runtime/HelpText.h"

#include <gtest/gtest.h>

#include "common/VersionBanner.h"
#include "tests/support/CaptureOutput.h"

namespace ZyrSc {
namespace {

using ZyrTest::Argv;

const std::string kBanner =
    "Brenvik BACnet SC Hub v1.1.1\nZyr BACnet Stack version: 6.0.23.0\n"
    "Common helper (common/) version: 3.1.0\n";

// The whole help text, byte for byte, with the limits and defaults filled in.
const std::string kHelpText = R"help(
Usage: bacnet-sc-hub [options]

The hub is reachable only over BACnet/SC (there is no BACnet/IP port).

Options:
  --help, -h
      Show this help and exit.
  --version
      Show the version and exit.
  --deviceID <n>
      Device instance of the hub, 0..4194302 (default 260001).

Device and logging:
  --device-name <name>
      Object_Name of the Device object; must be unique on the internetwork.
      1 to 128 bytes of UTF-8 (default "Brenvik BACnet SC Hub").
  --sc-network-number <n>
      Network_Number of the BACnet/SC Network Port, 1..65534 (not set by default).
  --log-file <path>
      Also write everything printed to this file.
  --log-max-size-mb <n>
      Start a new log file at this size, 1..4096 MB (default 10).
  --log-max-files <n>
      Old log files kept, 0..100 (default 5), named <path>.1 to <path>.n.
  --cov-multiple-max-references <n>
      Most COV references the SubscribeCOVPropertyMultiple subscriptions of the
      device hold together, 1..100000 (default 1000); one more is refused.

Network adapter:
  --ip-address <address or adapter name>
      The adapter the hub advertises: an IPv4 address of this computer or an
      adapter name. It sets the hub URI that --generate-csr asks for and that
      the set-up guide shows; where the listeners listen does not change.
      Default: the first IPv4 adapter.

BACnet/SC options (NM-SCH-B hub function):
  --sc-port <n>
      Port of the BACnet/SC hub function, 1..65535 (default 4443).
  --sc-cert-dir <dir>
      Certificate folder (default "./certs"): a CARI tree cert1/device-<n>/port-2/
      with opr-hub.pem, key-hub.pem, csr-hub.pem and cert1/issuer/iss-1.pem
      after ANSI/ASHRAE 135-2024 Annex AA.2, or an older release's file names.
  --sc-hub-uri <wss://host:port/path>
      Also run the hub connector role and connect to this hub (off by default).
  --sc-failover-uri <wss://host:port/path>
      Failover hub of the hub connector; used only with --sc-hub-uri.
  --sc-max-hub-connections <n>
      Maximum devices connected at once, 1..65535 (default 4).
  --sc-max-connections-per-certificate <n>
      Most connections open at once with one certificate (its subject and
      issuer); a further one is closed; 0 = no limit (default 0).
  --sc-rate-limit <n>
      New connection attempts a second from one source address, refused
      before the TLS handshake; 0 = no limit (default 10).
  --sc-rate-limit-total <n>
      The same for the whole listener; 0 = no limit (default 50).
  --sc-io-threads <n>
      Threads that carry the TLS and WebSocket work of the connections,
      1..8 (default: the number of cores, at most 8).
  --sc-accept-hub-without-hello [on|off]
  --sc-accept-device-without-hello [on|off]
      Compatibility switches, off by default; they deviate from ANSI/ASHRAE 135.
  --sc-keylog-file <file>
      Debugging only: write the TLS session secrets to this file (NSS key log
      format). Command line only, no configuration key.

This hub's certificate (CARI files in --sc-cert-dir; each runs, then exits):
  The hub never signs certificates. A certificate authority does: the
  "Brenvik BACnet SC Certificate Authority", BACnet International's BACCARI,
  or any CARI-compatible CA.
  --generate-csr
      Make a new key and certificate request (and the CARI request zip).
  --import-cari <zip>
      Install the CARI response zip of the certificate authority.
  --migrate-certs
      Copy an older certificate folder into the CARI layout.
  --inspect <file>
      Inspect a certificate, request, key, .pfx or CARI zip; exits 1 when a
      check fails.
  --cert-hub-uri <wss://host:port/>
      Hub URI put into the request (default: this machine's IPv4 address and
      --sc-port).

HTTP status page, health/metrics and certificate upload:
  --http-port <n>
      Status page, GET /health, GET /metrics and POST /certs/<slot>, 1..65535
      (default 8080).
      /health and /metrics need no authentication. The upload needs
      "Authorization: Bearer <http-upload-token>" and is disabled entirely
      without an upload token.
  --http-bind <addr>
      Bind address (default 127.0.0.1, loopback only): an IP address of this computer,
      0.0.0.0 or :: for every address, or localhost. Binding elsewhere exposes the
      unauthenticated pages to the network.
  --http-tls [on|off]
      HTTPS with TLS 1.2/1.3, by default with the hub's operational
      certificate and key.
  --http-tls-cert <file>, --http-tls-key <file>
      Certificate and key for HTTPS instead.

Service:
  --install-service
      Install the "BACnetSCHub" service.
  --uninstall-service
      Stop and remove the service.
  SIGTERM and SIGINT stop the hub cleanly.

Config file:
  --config <path>
      "key = value" settings with the option names without "--" (--deviceID
      is device-id). The command line wins over the file. dcc-password,
      sc-key-password, http-upload-token and feedback-signing-key can only be
      set in the file; an encrypted private key's password is otherwise asked
      for at start-up on the console (3 tries).

Updates and feedback:
  --no-update-check
      No daily version check. The check is an HTTPS GET of a version file that
      sends nothing about the site; it never downloads or installs anything.
      Configuration key: check-for-updates = false.
  The About page (/about) shows the version and takes feedback.

Console:
  Log lines are coloured by level on a terminal (NO_COLOR=1 turns that off).
  Started from a console, the hub opens its status page in the browser.
  Keys: h help, m health snapshot, q quit, up/down change Analog Input 1.
)help";

// The source of the stack version is state of the whole process and not of one object, which is
// why it is set before a test and replaced after it.
class HelpTextTest : public testing::Test {
protected:
    void SetUp() override {
        ZyrCommon::SetStackApiVersionSource([] { return ZyrCommon::StackApiVersion{6, 0, 23, 0}; });
    }
    // Takes the fixed version away again, so that it does not outlast the test in the same
    // process.
    void TearDown() override { ZyrCommon::SetStackApiVersionSource(nullptr); }

    // Runs one command line and gives back the exit code, if there was one, with the standard
    // output. It also fails the calling test when anything was written to standard error, so the
    // tests need not check that themselves.
    static std::pair<std::optional<int>, std::string> Answer(const std::vector<std::string>& args) {
        Argv argv(args);
        // Declared outside the lambda because CaptureOutput returns the captured text; the code
        // gets out through the reference.
        std::optional<int> code;
        const ZyrTest::CapturedOutput output =
            ZyrTest::CaptureOutput([&] { code = AnswerHelpOrVersion(argv.argc(), argv.argv()); });
        EXPECT_EQ(output.err, "");
        return {code, output.out};
    }
};

// Comparing the whole output, and not a part of it, shows that no help text follows the banner.
TEST_F(HelpTextTest, VersionPrintsTheBannerOnly) {
    const auto [code, out] = Answer({"--version"});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out, kBanner);
}

// The word stands between an option with its value and --version. The output must still be the
// help, so help wins over a later --version, and the option before it causes no message.
TEST_F(HelpTextTest, HelpWordsPrintBannerThenHelp) {
    for (const char* word : {"--help", "-h", "/?"}) {
        const auto [code, out] = Answer({"--sc-port", "1", word, "--version"});
        EXPECT_EQ(code, 0) << word;
        // Searching backwards from position 0 can match at the very start alone, so this is a test
        // for a prefix. The newline before "Usage" is the blank line between the banner and the
        // help.
        EXPECT_EQ(out.rfind(kBanner + "\nUsage: bacnet-sc-hub [options]\n", 0), 0u) << word;
        // The newlines around a heading make sure that it stands on a line of its own and is not
        // found inside a sentence.
        for (const char* section :
             {"\nOptions:\n", "\nDevice and logging:\n", "\nNetwork adapter:\n",
              "\nBACnet/SC options (NM-SCH-B hub function):\n",
              "\nThis hub's certificate (CARI files in --sc-cert-dir; each runs, then exits):\n",
              "\nHTTP status page, health/metrics and certificate upload:\n", "\nConfig file:\n",
              "\nUpdates and feedback:\n", "\nConsole:\n"}) {
            EXPECT_NE(out.find(section), std::string::npos) << section;
        }
        // Two samples of limits and defaults show that the numbers are filled in, with no
        // placeholder left in the text.
        EXPECT_NE(out.find("0..4194302 (default 260001)"), std::string::npos);
        EXPECT_NE(out.find("Port of the BACnet/SC hub function, 1..65535 (default 4443)"), std::string::npos);
    }
}

// A change to any word, limit or default of the help has to be made in kHelpText too, or this
// fails. The raw string begins with a newline, which gives the blank line after the banner, and it
// ends with one.
TEST_F(HelpTextTest, HelpTextInFull) {
    const auto [code, out] = Answer({"--help"});
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out, kBanner + kHelpText);
}

TEST_F(HelpTextTest, OtherwiseNothing) {
    const auto [code, out] = Answer({"--sc-port", "--help"});  // --help as a value still counts
    EXPECT_EQ(code, 0);
    // A word that asks for neither gives no exit code at all, which a caller can tell from the 0
    // of an answered question.
    const auto [none, nothing] = Answer({"--xml"});
    EXPECT_FALSE(none.has_value());
    EXPECT_EQ(nothing, "");
}

}  // namespace
}  // namespace ZyrSc
