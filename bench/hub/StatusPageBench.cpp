// The status documents and the status page with 1,000 and 10,000 connected
// peers: the time to build each, from the status snapshot to the whole page.
#include <benchmark/benchmark.h>

#include <string>

#include "hub/web/PageChrome.h"
#include "hub/web/StatusDocuments.h"
#include "hub/web/StatusPage.h"
#include "tests/support/FakeStatusSources.h"

namespace {

// Sources whose transport holds `peers` accepted connections, as a busy hub's would.
struct BusyHub {
    // Fills the fake before publishing it, since the published copy is taken from the state at
    // that moment; peers added later would not be in it.
    explicit BusyHub(int peers) {
        // Kept equal to the length of the peer list, so that the counter and the list tell the
        // same story.
        fake.transport.counters.openConnections = static_cast<std::uint64_t>(peers);
        // Above the 10,000 peers of the largest run, so the hub is busy but not full.
        fake.settings.maxHubConnections = 20000;
        for (int i = 0; i < peers; ++i) {
            fake.transport.peers.push_back({"wss://0.0.0.0:4443/|client=" + std::to_string(i),
                                            "192.0.2." + std::to_string(i % 250) + ":" + std::to_string(40000 + i),
                                            "O=Site, CN=device-" + std::to_string(i), "0a:0b:0c:0d:0e:0f",
                                            "11111111-2222-3333-4444-555555555555", i % 10 != 0,
                                            17'699'039'980'000'000});
        }
        // Every read shares one copy, as the running hub's do.
        fake.transport.published = fake.transport.Current();
    }
    // The order of these members matters: the page is built from the sources and the chrome, so
    // both must be declared before it.
    ZyrTest::FakeStatusSources fake;
    ZyrSc::PageChrome chrome{"Brenvik BACnet SC Hub", "1.1.1"};
    ZyrSc::StatusPage page{fake.sources, chrome, true};
};

void StatusSnapshot(benchmark::State& state) {
    BusyHub hub(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto snapshot = ZyrSc::CollectStatusSnapshot(hub.fake.sources, *hub.fake.transport.Current());
        benchmark::DoNotOptimize(snapshot);
    }
}
BENCHMARK(StatusSnapshot)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void HealthAndMetricsDocuments(benchmark::State& state) {
    BusyHub hub(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Receives the verdict as an output of BuildHealthJson; only the cost of the documents
        // matters here, so it is not looked at.
        bool healthy = false;
        std::string health = ZyrSc::BuildHealthJson(hub.fake.sources, healthy);
        std::string metrics = ZyrSc::BuildMetricsJson(hub.fake.sources);
        benchmark::DoNotOptimize(health);
        benchmark::DoNotOptimize(metrics);
    }
}
BENCHMARK(HealthAndMetricsDocuments)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Times the model by itself. Set beside StatusPageHtml with the same number of peers, it shows how
// much of the page's cost lies outside the model.
void StatusPageModel(benchmark::State& state) {
    BusyHub hub(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto model = hub.page.BuildModel();
        benchmark::DoNotOptimize(model);
    }
}
BENCHMARK(StatusPageModel)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void StatusPageHtml(benchmark::State& state) {
    BusyHub hub(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string html = hub.page.Build();
        // Each iteration overwrites the size, so the counter reports the last page built, to weigh
        // the time against the amount of HTML.
        bytes = html.size();
        benchmark::DoNotOptimize(html);
    }
    state.counters["page_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(StatusPageHtml)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
