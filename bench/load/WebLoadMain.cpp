// The web load beside a relay run: clients that poll a hub's /health and
// /api/status as fast as each answer allows, every request on a connection
// of its own as a browser or a monitor makes it, and one client that posts a
// crowded ZIP to the set-up guide's file inspector over and over (until the
// hub refuses it, 401 or 403), until SIGINT or SIGTERM. Then it reports the
// answers per second by kind, their statuses and times, and how the
// inspector's answers ended.
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/load/InspectorRequest.h"
#include "bench/load/ScSteadyClock.h"
#include "bench/load/WebRequestTally.h"
#include "tests/support/CrowdedInspectionZip.h"
#include "tests/support/TestHttpExchange.h"
#include "tests/support/TestPki.h"

namespace {

using namespace ZyrBench;

constexpr std::size_t kDefaultPollers = 200;
constexpr std::chrono::seconds kPollTimeout{10};
constexpr std::chrono::seconds kInspectTimeout{60};
// Keeps a client from spinning when its requests fail at once, for instance while nothing listens
// on the port.
constexpr std::chrono::milliseconds kPauseAfterError{10};
constexpr const char* kZipName = "crowded.zip";
constexpr int kOk = 200;

enum class Kind { Health, Status, Inspect };
// Sizes the array of tallies that `main` indexes by `Kind`, so it must grow with the enumeration.
constexpr std::size_t kKinds = 3;

struct Options {
    std::uint16_t port = 0;
    std::size_t pollers = kDefaultPollers;
    std::string setupKeyFile;  // the hub's set-up key, which the inspector needs
    std::string label;
};

const char* Usage() {
    return "usage: zyr_web_load --port N --setup-key FILE [--pollers N] [--label TEXT]\n"
           "  --port N       the hub's HTTP port on 127.0.0.1\n"
           "  --setup-key FILE  the hub's setup-key.txt, for the file inspector\n"
           "  --pollers N    clients polling GET /health and GET /api/status, half each (200)\n"
           "  --label TEXT   names the run in the machine-readable line\n"
           "Runs until SIGINT or SIGTERM, then prints its figures.\n";
}

// The key the file holds: its first line.
std::string ReadSetupKey(const std::string& path) {
    // A file that cannot be opened throws nothing here; the key is then simply empty.
    std::ifstream file(path);
    std::string key;
    std::getline(file, key);
    return key;
}

// Reads name and value pairs into `options`, which keeps its defaults for names not given. A known
// name with a bad value matches no branch and ends in the last one: `--port 70000` is refused just
// like an unknown name.
bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view name = argv[i];
        char* end = nullptr;
        const unsigned long number = std::strtoul(argv[i + 1], &end, 10);
        // The whole value must be digits to the parser: "80x" leaves `end` on the "x" and does not
        // count as a number.
        const bool isNumber = *argv[i + 1] != '\0' && *end == '\0';
        if (name == "--port" && isNumber && number > 0 && number <= 0xFFFF) {
            options.port = static_cast<std::uint16_t>(number);
        } else if (name == "--pollers" && isNumber) {
            options.pollers = number;
        } else if (name == "--setup-key") {
            options.setupKeyFile = argv[i + 1];
        } else if (name == "--label") {
            options.label = argv[i + 1];
        } else {
            return false;
        }
    }
    // The program name plus complete pairs makes `argc` odd; an even count means that a last name
    // has no value, which the loop alone would pass over.
    return argc % 2 == 1 && options.port != 0;
}

// How an inspection the hub answered ended, from the notice it adds when it stopped reading.
enum class Ending { Whole, ObjectLimit, TimeLimit };
// Sizes the counters indexed by `Ending`, in each client and in `main`.
constexpr std::size_t kEndings = 3;

Ending EndingOf(const std::string& body) {
    // The endings are told apart by the wording of the hub's notices, so these texts must match
    // what the hub writes. An answer with neither text counts as read whole.
    if (body.find("(the limit for one upload)") != std::string::npos) {
        return Ending::ObjectLimit;
    }
    return body.find("the inspection stopped after") != std::string::npos ? Ending::TimeLimit : Ending::Whole;
}

// One client: the same request over and over, each on a connection of its own.
struct Client {
    Kind kind = Kind::Health;
    std::string request;
    std::chrono::milliseconds timeout{kPollTimeout};
    // The tally and the counters below belong to the client's own thread while it runs; `main`
    // reads them only after joining it, so they need no lock.
    WebRequestTally tally;
    std::uint64_t endings[kEndings] = {};
    std::uint64_t refused = 0;  // answers that refused the request for want of a proof
    std::thread thread;
};

// The body of each client's thread: one exchange at a time, timed and tallied, until `stop` is set
// or the inspector is refused. The next request starts only when the last exchange is over, so the
// load follows the speed of the hub.
void Run(Client& client, std::uint16_t port, const std::atomic<bool>& stop) {
    ZyrTest::TestHttpTarget target;
    target.port = port;
    target.timeout = client.timeout;
    while (!stop.load()) {
        // The time covers the whole exchange, not just the wait for the answer.
        const std::int64_t from = SteadyNs();
        const ZyrTest::TestHttpAnswer answer = ZyrTest::ExchangeHttp(target, client.request);
        const std::int64_t took = SteadyNs() - from;
        if (stop.load()) {
            break;  // an answer after the end is not the run's
        }
        // An incomplete answer counts as status 0 whatever status line it had, which makes it fail
        // the checks below and brings the pause.
        const int status = answer.complete ? answer.status : 0;
        // Tallied before the refusal check, so a refusal also shows among the inspector's
        // statuses.
        client.tally.Add(status, took, answer.error);
        if (client.kind == Kind::Inspect && status == kOk) {
            ++client.endings[static_cast<int>(EndingOf(answer.body))];
        }
        if (client.kind == Kind::Inspect && InspectorRefused(status)) {
            // The first refusal ends the inspector: asking again would only fill the hub's log.
            ++client.refused;
            std::fprintf(stderr, "zyr_web_load: the hub REFUSED POST /api/inspect with %d: %.200s\n", status,
                         answer.body.c_str());
            break;
        }
        if (status == 0) {
            std::this_thread::sleep_for(kPauseAfterError);
        }
    }
}

std::string PollRequest(const char* path, std::uint16_t port) {
    // The Host header carries the port the client connects to, as a browser would send it.
    return ZyrTest::HttpRequestText("GET", path, {"Host: 127.0.0.1:" + std::to_string(port)});
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr, "%s", Usage());
        return 2;
    }
    ZyrTest::TestPki pki;
    const ZyrTest::CrowdedInspectionZipShape shape;
    // The ZIP is built once, before the clock starts, and the same octets are posted each time, so
    // making it costs the run nothing.
    const std::string zip = ZyrTest::MakeCrowdedInspectionZip(pki, pki.MakeRoot("root"), shape);

    // The clients' threads leave the signals to the main thread, which waits for them.
    sigset_t ending;
    sigemptyset(&ending);
    sigaddset(&ending, SIGINT);
    sigaddset(&ending, SIGTERM);
    // New threads inherit the mask, so the signals must be blocked before the first client starts.
    // Blocking them here is also what lets `sigwait` below collect them instead of the default
    // action ending the process without a report.
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);

    std::vector<std::unique_ptr<Client>> clients;
    for (std::size_t i = 0; i < options.pollers; ++i) {
        // Each client has its own allocation, so the reference its thread holds does not depend on
        // where the vector keeps its elements.
        auto client = std::make_unique<Client>();
        // The kinds alternate from health on: five pollers make three for /health and two for
        // /api/status.
        client->kind = i % 2 == 0 ? Kind::Health : Kind::Status;
        client->request = PollRequest(client->kind == Kind::Health ? "/health" : "/api/status", options.port);
        clients.push_back(std::move(client));
    }
    auto inspector = std::make_unique<Client>();
    inspector->kind = Kind::Inspect;
    inspector->request = InspectorRequestText(options.port, ReadSetupKey(options.setupKeyFile), kZipName, zip);
    inspector->timeout = kInspectTimeout;
    // The inspector comes on top of the pollers, so `--pollers 0` still runs it alone.
    clients.push_back(std::move(inspector));

    std::atomic<bool> stop{false};
    const std::int64_t start = SteadyNs();
    // Threads start only once all requests are ready, so that building them does not fall into the
    // measured time.
    for (auto& client : clients) {
        Client& own = *client;
        // The threads refer to `options`, `stop` and their client, which live in `main`; they must
        // be joined before it returns.
        own.thread = std::thread([&own, &options, &stop] { Run(own, options.port, stop); });
    }
    int signal = 0;
    sigwait(&ending, &signal);
    stop.store(true);
    // Taken before the joins, because clients may still be waiting for an answer. `Run` leaves
    // such late answers out, so counts and seconds cover the same span.
    const double seconds = static_cast<double>(SteadyNs() - start) / 1e9;
    WebRequestTally tallies[kKinds];
    std::uint64_t endings[kEndings] = {};
    std::uint64_t refused = 0;
    for (auto& client : clients) {
        client->thread.join();
        // Merging by kind brings the many pollers down to one tally for each request, from which
        // the percentiles are taken.
        tallies[static_cast<int>(client->kind)].Merge(client->tally);
        for (std::size_t i = 0; i < kEndings; ++i) {
            endings[i] += client->endings[i];
        }
        refused += client->refused;
    }
    const WebRequestTally& health = tallies[static_cast<int>(Kind::Health)];
    const WebRequestTally& status = tallies[static_cast<int>(Kind::Status)];
    const WebRequestTally& inspect = tallies[static_cast<int>(Kind::Inspect)];

    std::printf(
        "web load: %zu pollers (half GET /health, half GET /api/status, a connection a request) and one POST "
        "/api/inspect of a %zu-octet ZIP (%d entries of %d objects) over and over, %.1f s\n",
        options.pollers, zip.size(), shape.entries, 2 * shape.pairsPerEntry, seconds);
    std::printf("  %-18s %10s %8s %8s %8s  %s\n", "", "answers/s", "p50 ms", "p99 ms", "max ms", "statuses");
    // Rates divide the answers by the run's seconds: 5000 answers in 20 s print as 250.0.
    const auto row = [seconds](const char* name, const WebRequestTally& tally) {
        std::printf("  %-18s %10.1f %8.1f %8.1f %8.1f  %s\n", name, static_cast<double>(tally.Answered()) / seconds,
                    tally.Milliseconds(0.50), tally.Milliseconds(0.99), tally.LongestMilliseconds(),
                    tally.StatusText().c_str());
    };
    row("GET /health", health);
    row("GET /api/status", status);
    row("POST /api/inspect", inspect);
    // The three endings count only inspections answered with status 200, so they can add up to
    // less than the answers printed before them.
    std::printf("  %-18s %llu answers: %llu stopped at the object limit, %llu at the time limit, %llu read whole\n",
                "inspector", static_cast<unsigned long long>(inspect.Answered()),
                static_cast<unsigned long long>(endings[static_cast<int>(Ending::ObjectLimit)]),
                static_cast<unsigned long long>(endings[static_cast<int>(Ending::TimeLimit)]),
                static_cast<unsigned long long>(endings[static_cast<int>(Ending::Whole)]));
    const std::uint64_t unanswered = health.Unanswered() + status.Unanswered() + inspect.Unanswered();
    if (unanswered != 0) {
        // Prints one error text for each kind that has one, as a sample of what went wrong rather
        // than a full list.
        for (const WebRequestTally* tally : {&health, &status, &inspect}) {
            if (!tally->LastError().empty()) {
                std::printf("  no answer: %s\n", tally->LastError().c_str());
            }
        }
    }
    if (refused != 0) {
        std::printf(
            "  POST /api/inspect was REFUSED (401/403): the hub wants a proof this tool does not send (the "
            "operator's set-up key, as X-Hub-Setup-Key); the inspector stopped, and the run had no inspection load\n");
    }
    // Repeats the figures as name=value pairs on a single line for scripts. An empty label prints
    // as "-" so that its field is not left blank.
    std::printf(
        "WEBLOAD label=%s seconds=%.2f pollers=%zu zip_bytes=%zu health_per_s=%.1f health_statuses=%s "
        "health_p50_ms=%.1f health_p99_ms=%.1f health_max_ms=%.1f status_per_s=%.1f status_statuses=%s "
        "status_p50_ms=%.1f status_p99_ms=%.1f status_max_ms=%.1f inspect_answers=%llu inspect_statuses=%s "
        "inspect_p50_ms=%.1f inspect_max_ms=%.1f inspect_cut_objects=%llu inspect_cut_time=%llu "
        "inspect_whole=%llu inspect_refused=%llu unanswered=%llu\n",
        options.label.empty() ? "-" : options.label.c_str(), seconds, options.pollers, zip.size(),
        static_cast<double>(health.Answered()) / seconds, health.StatusText().c_str(), health.Milliseconds(0.50),
        health.Milliseconds(0.99), health.LongestMilliseconds(), static_cast<double>(status.Answered()) / seconds,
        status.StatusText().c_str(), status.Milliseconds(0.50), status.Milliseconds(0.99), status.LongestMilliseconds(),
        static_cast<unsigned long long>(inspect.Answered()), inspect.StatusText().c_str(), inspect.Milliseconds(0.50),
        inspect.LongestMilliseconds(), static_cast<unsigned long long>(endings[static_cast<int>(Ending::ObjectLimit)]),
        static_cast<unsigned long long>(endings[static_cast<int>(Ending::TimeLimit)]),
        static_cast<unsigned long long>(endings[static_cast<int>(Ending::Whole)]),
        static_cast<unsigned long long>(refused), static_cast<unsigned long long>(unanswered));
    std::fflush(stdout);
    // Success needs more than the absence of errors: at least one inspection must have been
    // answered, so a run stopped before the first one ends exits with 1, as does one with a
    // refusal or an unanswered request.
    return refused == 0 && unanswered == 0 && inspect.Answered() != 0 ? 0 : 1;
}
