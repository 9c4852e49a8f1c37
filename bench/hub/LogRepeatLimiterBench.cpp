// The price a frame pays for its RX or TX line being counted: one look-up in
// the limiter's table, which stays flat as the table fills with sources.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "hub/log/LogRepeatLimiter.h"
#include "platform/fake/FakeClock.h"

namespace {

// A sink that drops everything; the lines written are not what is measured.
class NullLog final : public ZyrSc::LogSink {
protected:
    void WriteLine(std::int32_t, ZyrSc::LogSource, std::string_view) override {}
    void WritePlain(ZyrSc::LogStream, std::string_view) override {}
};

void AdmitOneLineAmongSources(benchmark::State& state) {
    ZyrPlatform::FakeClock clock;
    NullLog log;
    ZyrSc::LogRepeatLimiter limiter(clock, log);
    const auto sources = static_cast<int>(state.range(0));
    for (int i = 0; i < sources; ++i) {
        limiter.Admit(ZyrSc::LogLineKind::kReceived, "198.51.100." + std::to_string(i));
    }
    const std::string source = "wss://0.0.0.0:4443/";
    for (auto _ : state) {
        benchmark::DoNotOptimize(limiter.Admit(ZyrSc::LogLineKind::kReceived, source));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AdmitOneLineAmongSources)->RangeMultiplier(8)->Range(1, 1024);

}  // namespace
