#include "hub/runtime/HelpText.h"

#include <cstdio>

#include "common/DeviceIdOption.h"
#include "common/VersionBanner.h"
#include "hub/runtime/CommandLine.h"
#include "hub/runtime/HubSettings.h"

namespace ZyrSc {

void PrintHelpText() {
    std::printf("\nUsage: Brenvik-BACnet-SC-Hub [options]\n");
    std::printf("\nThe hub is reachable only over BACnet/SC (there is no BACnet/IP port).\n");

    std::printf("\nOptions:\n");
    std::printf("  --help, -h\n");
    std::printf("      Show this help and exit.\n");
    std::printf("  --version\n");
    std::printf("      Show the version and exit.\n");
    std::printf("  --deviceID <n>\n");
    std::printf("      Device instance of the hub, 0..%u (default %u).\n",
                ZyrCommon::kMaximumDeviceInstance, kDefaultDeviceInstance);
    std::printf("  --xml\n");
    std::printf("      Print BACnet/IP packets as XML instead of one line each.\n");

    std::printf("\nDevice and logging:\n");
    std::printf("  --device-name <name>\n");
    std::printf("      Object_Name of the Device object; must be unique on the internetwork.\n");
    std::printf("      1 to %zu bytes of UTF-8 (default \"%s\").\n", kMaximumDeviceNameBytes,
                kProductName);
    std::printf("  --sc-network-number <n>\n");
    std::printf("      Network_Number of the BACnet/SC Network Port, 1..65534 (not set by default).\n");
    std::printf("  --log-file <path>\n");
    std::printf("      Also write everything printed to this file.\n");
    std::printf("  --log-max-size-mb <n>\n");
    std::printf("      Start a new log file at this size, 1..%u MB (default %u).\n",
                kMaximumLogMaxSizeMb, kDefaultLogMaxSizeMb);
    std::printf("  --log-max-files <n>\n");
    std::printf("      Old log files kept, 0..%u (default %u), named <path>.1 to <path>.n.\n",
                kMaximumLogMaxFiles, kDefaultLogMaxFiles);

    std::printf("\nNetwork adapter:\n");
    std::printf("  --ip-address <address or adapter name>\n");
    std::printf("      The adapter the hub advertises: an IPv4 address of this computer or an\n");
    std::printf("      adapter name. It sets the hub URI that --generate-csr asks for and that\n");
    std::printf("      the set-up guide shows; the listeners still accept on every adapter.\n");
    std::printf("      Default: the first IPv4 adapter.\n");

    std::printf("\nBACnet/SC options (NM-SCH-B hub function):\n");
    std::printf("  --sc-port <n>\n");
    std::printf("      Port of the BACnet/SC hub function (default %u).\n", kDefaultScPort);
    std::printf("  --sc-cert-dir <dir>\n");
    std::printf("      Certificate folder (default \"%s\"): a CARI tree cert1/device-<n>/port-2/\n",
                kDefaultCertDir);
    std::printf("      with opr-hub.pem, key-hub.pem, csr-hub.pem and cert1/issuer/iss-1.pem\n");
    std::printf("      after ANSI/ASHRAE 135-2024 Annex AA.2, or an older release's file names.\n");
    std::printf("  --sc-hub-uri <wss://host:port/path>\n");
    std::printf("      Also run the hub connector role and connect to this hub (off by default).\n");
    std::printf("  --sc-failover-uri <wss://host:port/path>\n");
    std::printf("      Failover hub of the hub connector; used only with --sc-hub-uri.\n");
    std::printf("  --sc-max-hub-connections <n>\n");
    std::printf("      Maximum devices connected at once, 1..65535 (default %u).\n",
                kDefaultMaxHubConnections);
    std::printf("  --sc-rate-limit <n>\n");
    std::printf("      New connection attempts a second from one source address, refused\n");
    std::printf("      before the TLS handshake; 0 = no limit (default %u).\n",
                kDefaultRateLimitPerAddress);
    std::printf("  --sc-rate-limit-total <n>\n");
    std::printf("      The same for the whole listener; 0 = no limit (default %u).\n",
                kDefaultRateLimitTotal);
    std::printf("  --sc-accept-hub-without-hello [on|off]\n");
    std::printf("  --sc-accept-device-without-hello [on|off]\n");
    std::printf("      Compatibility switches, off by default; they deviate from ANSI/ASHRAE 135.\n");
    std::printf("  --sc-keylog-file <file>\n");
    std::printf("      Debugging only: write the TLS session secrets to this file (NSS key log\n");
    std::printf("      format). Command line only, no configuration key.\n");

    std::printf("\nThis hub's certificate (CARI files in --sc-cert-dir; each runs, then exits):\n");
    std::printf("  The hub never signs certificates. A certificate authority does: the\n");
    std::printf("  \"Brenvik BACnet SC Certificate Authority\", BACnet International's BACCARI,\n");
    std::printf("  or any CARI-compatible CA.\n");
    std::printf("  --generate-csr\n");
    std::printf("      Make a new key and certificate request (and the CARI request zip).\n");
    std::printf("  --import-cari <zip>\n");
    std::printf("      Install the CARI response zip of the certificate authority.\n");
    std::printf("  --migrate-certs\n");
    std::printf("      Copy an older certificate folder into the CARI layout.\n");
    std::printf("  --inspect <file>\n");
    std::printf("      Inspect a certificate, request, key, .pfx or CARI zip; exits 1 when a\n");
    std::printf("      check fails.\n");
    std::printf("  --cert-hub-uri <wss://host:port/>\n");
    std::printf("      Hub URI put into the request (default: this machine's IPv4 address and\n");
    std::printf("      --sc-port).\n");

    std::printf("\nHTTP health/metrics + certificate upload (Tasks 3/4):\n");
    std::printf("  --http-port <n>\n");
    std::printf("      Status page, GET /health, GET /metrics and POST /certs/<slot> (default %u).\n",
                kDefaultHttpPort);
    std::printf("      /health and /metrics need no authentication. The upload needs\n");
    std::printf("      \"Authorization: Bearer <http-upload-token>\" and is disabled entirely\n");
    std::printf("      without an upload token.\n");
    std::printf("  --http-bind <addr>\n");
    std::printf("      Bind address (default %s, loopback only). Binding elsewhere exposes the\n",
                kDefaultHttpBind);
    std::printf("      unauthenticated pages to the network.\n");
    std::printf("  --http-tls [on|off]\n");
    std::printf("      HTTPS with TLS 1.2/1.3, by default with the hub's operational\n");
    std::printf("      certificate and key.\n");
    std::printf("  --http-tls-cert <file>, --http-tls-key <file>\n");
    std::printf("      Certificate and key for HTTPS instead.\n");

    std::printf("\nWindows service:\n");
    std::printf("  --install-service\n");
    std::printf("      Install the \"BACnetSCHub\" service.\n");
    std::printf("  --uninstall-service\n");
    std::printf("      Stop and remove the service.\n");
    std::printf("  SIGTERM and SIGINT stop the hub cleanly.\n");

    std::printf("\nConfig file:\n");
    std::printf("  --config <path>\n");
    std::printf("      \"key = value\" settings with the option names without \"--\" (--deviceID\n");
    std::printf("      is device-id). The command line wins over the file. dcc-password,\n");
    std::printf("      sc-key-password and http-upload-token can only be set in the file; an\n");
    std::printf("      encrypted private key's password is otherwise asked for once at start-up.\n");

    std::printf("\nUpdates and feedback:\n");
    std::printf("  --no-update-check\n");
    std::printf("      No daily version check. The check is an HTTPS GET of a version file that\n");
    std::printf("      sends nothing about the site; it never downloads or installs anything.\n");
    std::printf("      Configuration key: check-for-updates = false.\n");
    std::printf("  The About page (/about) shows the version and takes feedback.\n");

    std::printf("\nConsole:\n");
    std::printf("  Log lines are coloured by level on a terminal (NO_COLOR=1 turns that off).\n");
    std::printf("  Started from a console, the hub opens its status page in the browser.\n");
    std::printf("  Keys: h help, m health snapshot, q quit, up/down change Analog Input 1.\n");
}

std::optional<int> AnswerHelpOrVersion(int argc, const char* const argv[]) {
    const bool help = HasFlag(argc, argv, "--help") || HasFlag(argc, argv, "-h") ||
                      HasFlag(argc, argv, "/?");
    if (!help && !HasFlag(argc, argv, "--version")) {
        return std::nullopt;
    }
    const HubSettings& settings = Settings();
    ZyrCommon::PrintVersionBanner(settings.productName.c_str(), settings.productVersion.c_str());
    if (help) {
        PrintHelpText();
    }
    return 0;
}

}  // namespace ZyrSc
