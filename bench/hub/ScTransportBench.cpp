// The transport's hot path over real TLS on loopback: a device's frame
// received and handed to the stack, and a frame of the stack written to a
// device; plus the per-connection checks that run before any TLS work.
#include <benchmark/benchmark.h>

#include "hub/transport/BvlcScPeek.h"
#include "hub/transport/ScRateLimiter.h"
#include "tests/support/BvlcScTestMessages.h"
#include "tests/support/ScTransportTestBed.h"

namespace {

using ZyrTest::ScTransportTestBed;

// One listening transport with one device connected to it. The peer is declared after the bed, so
// it is destroyed first, while the transport it talks to still exists.
struct Connected {
    ScTransportTestBed bed;
    std::unique_ptr<ZyrTest::ScTestPeer> peer;
    std::string connection;

    Connected() {
        // The listener must be up before the peer dials; the short circuit skips the dialling when
        // listening fails.
        if (!bed.Listen() || !(peer = bed.ConnectedPeer())) {
            throw std::runtime_error("no connection");
        }
        // The name is read from the transport's own list because SendFrame picks the device by it.
        connection = bed.transport.GetPeers().at(0).connection;
    }
};

std::vector<std::uint8_t> Frame(std::size_t length) {
    // Four octets are left for the message header, so a length of 64 takes a 60-octet NPDU. The
    // length must be at least 4, or the unsigned subtraction wraps.
    std::vector<std::uint8_t> npdu(length - 4, 0x5A);
    return ZyrTest::BvlcSc::EncapsulatedNpdu(npdu);
}

void ReceiveOneFrame(benchmark::State& state) {
    Connected link;
    const auto frame = Frame(static_cast<std::size_t>(state.range(0)));
    ZyrSc::ScReceivedFrame received;
    for (auto _ : state) {
        link.peer->SendBinary(frame);
        // The transport does its work only when it is serviced, so this thread drives it until the
        // frame comes out. The time therefore includes the device's send and any passes that found
        // no frame yet.
        while (!link.bed.transport.PopReceivedFrame(&received)) {
            link.bed.transport.ServiceListener();
        }
        benchmark::DoNotOptimize(received.payload.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(ReceiveOneFrame)->Arg(64)->Arg(1600);

void SendOneFrame(benchmark::State& state) {
    Connected link;
    const auto frame = Frame(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        link.bed.transport.SendFrame(link.connection, frame.data(), static_cast<std::uint16_t>(frame.size()));
        // The device reads the frame within the timed loop, so its TLS work is counted too, and
        // frames do not pile up unread on the connection.
        auto message = link.peer->Receive();
        benchmark::DoNotOptimize(message);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(SendOneFrame)->Arg(64)->Arg(1600);

void ServiceIdlePass(benchmark::State& state) {
    Connected link;
    for (auto _ : state) {
        link.bed.transport.ServiceListener();
    }
}
BENCHMARK(ServiceIdlePass);

void RateLimitCheck(benchmark::State& state) {
    ZyrSc::ScRateLimiter limiter;
    limiter.SetLimits(1'000'000'000, 0);
    std::vector<std::string> addresses;
    for (int i = 0; i < state.range(0); ++i) {
        // Splitting the index keeps the addresses distinct and each octet below 256: index 300
        // gives 10.0.1.44.
        addresses.push_back("10.0." + std::to_string(i / 256) + "." + std::to_string(i % 256));
    }
    std::int64_t now = 1'000'000'000'000;
    std::size_t next = 0;
    const char* name = "";
    for (auto _ : state) {
        // The time handed in moves on by 1,000 with each check, and the addresses take turns.
        benchmark::DoNotOptimize(limiter.Allow(addresses[next], now += 1000, name));
        next = next + 1 == addresses.size() ? 0 : next + 1;
    }
}
BENCHMARK(RateLimitCheck)->Arg(1)->Arg(1024);

void HeaderWalk(benchmark::State& state) {
    ZyrTest::BvlcSc::Addressing addressing;
    addressing.originating = ZyrTest::BvlcSc::Vmac{1, 2, 3, 4, 5, 6};
    // Two data options, one with 8 octets of data and one without, give the walk parts of
    // different length to step over.
    addressing.dataOptions.push_back({31, false, std::vector<std::uint8_t>(8, 1)});
    addressing.dataOptions.push_back({31, false, std::nullopt});
    const auto message = ZyrTest::BvlcSc::ConnectRequest({1, 2, 3, 4, 5, 6}, {}, 1, addressing);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ZyrSc::BvlcScHeaderLength(message.data(), message.size()));
    }
}
BENCHMARK(HeaderWalk);

}  // namespace
