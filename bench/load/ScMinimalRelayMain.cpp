// A minimal BACnet/SC relay on the hub's transport, for the load generator:
//   zyr_sc_relay --pki DIR [--uri wss://127.0.0.1:PORT/]
// makes DIR/ca.pem, ca-key.pem, hub.pem and hub-key.pem when they are not
// there, listens with them and relays until SIGINT or SIGTERM.
#include <libwebsockets.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "bench/load/ScLoadPki.h"
#include "bench/load/ScMinimalRelay.h"
#include "hub/log/ConsoleLog.h"
#include "hub/log/KeyLogFile.h"
#include "hub/log/ScEventRing.h"
#include "hub/runtime/OpenFileReserve.h"
#include "hub/transport/ScTransport.h"
#include "platform/Clock.h"
#include "platform/HeapMemory.h"
#include "platform/OpenFileLimit.h"
#include "tests/support/FixedKeyPassword.h"

namespace {

constexpr std::uint32_t kConnections = 10'000;
// 10 ms, the wait handed to the transport when a pass received nothing.
constexpr std::int64_t kIdleWaitNs = 10'000'000;
// Written by the signal handler and read by the main loop; the handler does nothing else, since
// little more is allowed inside one.
std::atomic<bool> stopRequested{false};

void RequestStop(int) {
    stopRequested = true;
}

bool MakePkiOnce(const std::filesystem::path& folder) {
    // `hub.pem` alone stands for the whole set, so an existing one is reused and nothing is made
    // anew.
    if (std::filesystem::exists(folder / "hub.pem")) {
        return true;
    }
    std::filesystem::create_directories(folder);
    ZyrBench::ScLoadPki pki;
    pki.MakeRoot();
    const ZyrBench::ScLoadCredential hub = pki.MakeLeaf("load-hub", 2);
    // The issuer's files are written first and `&&` stops at a failure, so `hub.pem` does not
    // appear without them and the next start tries again.
    return pki.WriteIssuer(folder / "ca.pem", folder / "ca-key.pem") &&
           ZyrBench::ScLoadPki::Write(hub, folder / "hub.pem", folder / "hub-key.pem");
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder;
    std::string uri = "wss://127.0.0.1:4443/";
    // Arguments are taken as name and value pairs; a last name without a value is skipped, so a
    // lone `--pki` leaves the folder empty and ends in the usage text.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i];
        (name == "--pki" ? folder : name == "--uri" ? uri : folder) = argv[i + 1];
    }
    if (folder.empty() || !MakePkiOnce(folder)) {
        std::fprintf(stderr, "usage: zyr_sc_relay --pki DIR [--uri wss://127.0.0.1:PORT/]\n");
        return 2;
    }
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    // Without this, writing to a connection the peer has closed could end the process instead of
    // returning an error.
    std::signal(SIGPIPE, SIG_IGN);
    lws_set_log_level(LLL_ERR, nullptr);
    const ZyrPlatform::Clock& clock = ZyrPlatform::ProcessClock();
    ZyrSc::ConsoleLog& log = ZyrSc::ProcessLog();
    ZyrSc::KeyLogFile keyLog(log);
    ZyrSc::ScEventRing events(clock);
    ZyrTest::FixedKeyPassword password;
    ZyrSc::ScTransport transport(
        {log, keyLog, events, password, clock, ZyrPlatform::ProcessHeap(), ZyrPlatform::ProcessFileOwnership()});
    const std::filesystem::path pki(folder);
    transport.Configure({pki / "ca.pem", pki / "hub.pem", pki / "hub-key.pem", ""}, "hub.bsc.bacnet.org");
    transport.SetConnectWaitTimeout(0);
    ZyrSc::ReserveOpenFiles(kConnections, ZyrPlatform::ProcessOpenFileLimit(), log);
    if (!transport.StartListening(uri)) {
        return 1;
    }
    // The relay keeps a reference to the transport, so it is declared after it and destroyed
    // before it.
    ZyrBench::ScMinimalRelay relay(transport);
    while (!stopRequested) {
        // The loop waits only after a pass without frames; under load it goes straight into the
        // next pass, and the stop flag is looked at between passes.
        if (!relay.Pass()) {
            transport.WaitForActivity(kIdleWaitNs);
        }
    }
    return 0;
}
