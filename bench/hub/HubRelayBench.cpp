// The built hub program relaying BACnet/SC messages between two devices over
// real TLS on loopback, as a whole: messages a second with many in flight,
// the time of one hop, and the CPU an idle hub takes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/HubTestBed.h"
#include "tests/support/ScTestDevice.h"

namespace {

using namespace std::chrono_literals;
using ZyrTest::BvlcSc::Uuid;

// The hub started with its output discarded, and two devices joined to it.
struct RunningHub {
    ZyrTest::HubTestBed bed{ZYR_HUB_PROGRAM};
    ZyrTest::ScTestDevice a{{0x02, 0, 0, 0, 0, 0x0A}, Uuid{0xA1}};
    ZyrTest::ScTestDevice b{{0x02, 0, 0, 0, 0, 0x0B}, Uuid{0xB1}};

    RunningHub() {
        ZyrTest::HubProcessOptions quiet;
        quiet.discardOutput = true;
        if (!bed.Start({}, quiet)) {
            throw std::runtime_error("the hub did not start");
        }
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!a.Join(bed, bed.deviceCert)) {
            if (std::chrono::steady_clock::now() > deadline) {
                throw std::runtime_error("the hub does not listen");
            }
            std::this_thread::sleep_for(50ms);
        }
        if (!b.Join(bed, bed.device2Cert)) {
            throw std::runtime_error("the second device was not admitted");
        }
    }
};

// An Encapsulated-NPDU of 64 octets for b.
std::vector<std::uint8_t> FrameFor(const RunningHub& hub) {
    ZyrTest::BvlcSc::Addressing addressing;
    addressing.destination = hub.b.Vmac();
    return ZyrTest::BvlcSc::EncapsulatedNpdu(ZyrTest::Apdu::Npdu(std::vector<std::uint8_t>(58, 0x10), false), 1,
                                             addressing);
}

// Messages a second through the hub with `window` of them in flight.
void HubRelay(benchmark::State& state) {
    RunningHub hub;
    const auto frame = FrameFor(hub);
    const auto window = state.range(0);
    for (auto _ : state) {
        for (std::int64_t i = 0; i < window; ++i) {
            hub.a.Send(frame);
        }
        for (std::int64_t i = 0; i < window; ++i) {
            if (!hub.b.Receive(5s)) {
                state.SkipWithError("a relayed message did not arrive");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * window);
}
BENCHMARK(HubRelay)->Arg(1)->Arg(32)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The share of one CPU an idle hub with two connected devices takes.
double CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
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
    RunningHub hub;
    std::this_thread::sleep_for(500ms);
    double share = 0;
    for (auto _ : state) {
        const double before = CpuSeconds(hub.bed.process.Pid());
        std::this_thread::sleep_for(3s);
        share = (CpuSeconds(hub.bed.process.Pid()) - before) / 3.0;
    }
    state.counters["cpu_percent"] = share * 100.0;
}
BENCHMARK(HubIdleCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
