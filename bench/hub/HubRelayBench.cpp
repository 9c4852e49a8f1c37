// The built hub program relaying BACnet/SC messages between two devices over
// real TLS on loopback, as a whole: messages a second with many in flight,
// the time of one hop, and the CPU an idle hub takes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

#include "tests/support/HubTestBed.h"
#include "tests/support/ScTestDevice.h"

namespace {

using namespace std::chrono_literals;
using ZyrTest::BvlcSc::Uuid;

// The hub started with its output discarded, and `pairs` pairs of devices
// joined to it: in each pair the first sends to the second.
struct RunningHub {
    ZyrTest::HubTestBed bed{ZYR_HUB_PROGRAM};
    std::vector<std::unique_ptr<ZyrTest::ScTestDevice>> senders;
    std::vector<std::unique_ptr<ZyrTest::ScTestDevice>> receivers;

    explicit RunningHub(std::int64_t pairs) {
        ZyrTest::HubProcessOptions quiet;
        quiet.discardOutput = true;
        const std::string peers = std::to_string(2 * pairs);
        if (!bed.Start({"--sc-max-hub-connections", peers}, quiet)) {
            throw std::runtime_error("the hub did not start");
        }
        for (std::int64_t pair = 0; pair < pairs; ++pair) {
            senders.push_back(Join(0x0A, pair, pair == 0));
            receivers.push_back(Join(0x0B, pair, false));
        }
    }

private:
    std::unique_ptr<ZyrTest::ScTestDevice> Join(std::uint8_t role, std::int64_t pair, bool waitForListener) {
        const auto number = static_cast<std::uint8_t>(pair);
        auto device = std::make_unique<ZyrTest::ScTestDevice>(ZyrTest::BvlcSc::Vmac{0x02, 0, 0, 0, number, role},
                                                              Uuid{role, number});
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!device->Join(bed, bed.deviceCert)) {
            if (!waitForListener || std::chrono::steady_clock::now() > deadline) {
                throw std::runtime_error("a device was not admitted");
            }
            std::this_thread::sleep_for(50ms);
        }
        return device;
    }
};

// An Encapsulated-NPDU of 64 octets for `destination`.
std::vector<std::uint8_t> FrameFor(const ZyrTest::ScTestDevice& destination) {
    ZyrTest::BvlcSc::Addressing addressing;
    addressing.destination = destination.Vmac();
    return ZyrTest::BvlcSc::EncapsulatedNpdu(ZyrTest::Apdu::Npdu(std::vector<std::uint8_t>(58, 0x10), false), 1,
                                             addressing);
}

// Messages a second through the hub for `pairs` pairs, each with `window`
// messages in flight.
void HubRelay(benchmark::State& state) {
    const std::int64_t pairs = state.range(0);
    const std::int64_t window = state.range(1);
    RunningHub hub(pairs);
    std::vector<std::vector<std::uint8_t>> frames;
    for (const auto& receiver : hub.receivers) {
        frames.push_back(FrameFor(*receiver));
    }
    for (auto _ : state) {
        for (std::size_t pair = 0; pair < hub.senders.size(); ++pair) {
            for (std::int64_t i = 0; i < window; ++i) {
                hub.senders[pair]->Send(frames[pair]);
            }
        }
        for (const auto& receiver : hub.receivers) {
            for (std::int64_t i = 0; i < window; ++i) {
                if (!receiver->Receive(5s)) {
                    state.SkipWithError("a relayed message did not arrive");
                    return;
                }
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * pairs * window);
}
BENCHMARK(HubRelay)
    ->ArgNames({"pairs", "window"})
    ->Args({1, 1})
    ->Args({1, 32})
    ->Args({4, 32})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// The share of one CPU an idle hub with two connected devices takes.
double CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string skip;
    for (int i = 0; i < 11; ++i) {
        fields >> skip;  // state ... cmajflt
    }
    double user = 0;
    double system = 0;
    fields >> user >> system;
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void HubIdleCpu(benchmark::State& state) {
    RunningHub hub(1);
    std::this_thread::sleep_for(500ms);
    double share = 0;
    for (auto _ : state) {
        const double before = CpuSeconds(hub.bed.process.Pid());
        std::this_thread::sleep_for(10s);
        share = (CpuSeconds(hub.bed.process.Pid()) - before) / 10.0;
    }
    state.counters["cpu_percent"] = share * 100.0;
}
BENCHMARK(HubIdleCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
