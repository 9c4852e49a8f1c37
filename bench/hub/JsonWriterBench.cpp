// Building a document member by member: the cost per member stays flat as
// the document grows.
#include <benchmark/benchmark.h>

#include <string>

#include "hub/runtime/JsonWriter.h"

namespace {

// A peer's three members are gathered in a fresh string and wrapped as an object before they join
// the list. The accepted member is given as the bare text true, not through JsonString, since a
// JSON boolean has no quotes.
void BuildPeerList(benchmark::State& state) {
    const auto peers = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::string items;
        for (int i = 0; i < peers; ++i) {
            std::string members;
            ZyrSc::JsonAppendMember(members, "connection", ZyrSc::JsonString("wss://0.0.0.0:4443/|client=42"));
            ZyrSc::JsonAppendMember(members, "address", ZyrSc::JsonString("192.0.2.17:50123"));
            ZyrSc::JsonAppendMember(members, "accepted", "true");
            ZyrSc::JsonAppendItem(items, ZyrSc::JsonObject(members));
        }
        std::string document = ZyrSc::JsonArray(items);
        benchmark::DoNotOptimize(document);
    }
    // Counting peers as items makes a flat rate over the range mean a flat cost per peer.
    state.SetItemsProcessed(state.iterations() * peers);
}
BENCHMARK(BuildPeerList)->RangeMultiplier(8)->Range(8, 32768);

// The text is a run of x, which JSON leaves unescaped, so this times the plain case.
void EscapeString(benchmark::State& state) {
    const std::string text(static_cast<std::size_t>(state.range(0)), 'x');
    for (auto _ : state) {
        std::string json = ZyrSc::JsonString(text);
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(EscapeString)->Range(64, 65536);

}  // namespace
