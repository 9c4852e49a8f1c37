// The hub function's share of every relayed frame, through the stack's
// function API with a host that only counts what it is asked to send: a
// unicast relay of a 64-octet NPDU, a broadcast to 100 peers, the admission
// of 1,000 peers. Beside them, one AES-128-GCM seal and open of 64 octets,
// what TLS costs the transport for each relayed frame at the least.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "stack/api/BACnetStackAPI.h"
#include "stack/api/BACnetStackConstants.h"
#include "stack/enums/BACnetNetworkEnumerations.h"

namespace {

using Octets = std::vector<std::uint8_t>;
namespace Constants = ZyrBACnetStack::BACnetStackConstants;

constexpr std::uint32_t kDevice = 1;
constexpr std::uint32_t kPort = 2;
// This is both the URI the hub accepts on and the start of each client's connection string. It is
// an array, not a pointer, so that sizeof gives its length; the URI is registered with sizeof less
// 1, leaving out the closing zero.
constexpr char kAccept[] = "wss://hub.example:4443";
// The sender and the peers a broadcast reaches.
constexpr int kBroadcastReceivers = 100;
constexpr int kAdmissions = 1000;

std::string Client(int n) {
    return std::string(kAccept) + "|client=" + std::to_string(n);
}

// The low 24 bits of n fill the last three octets, so numbers below 2^24 give distinct addresses:
// 10000 is 0x2710 and gives 02 00 00 00 27 10.
std::array<std::uint8_t, 6> Vmac(int n) {
    return {0x02, 0x00, 0x00, static_cast<std::uint8_t>(n >> 16), static_cast<std::uint8_t>(n >> 8),
            static_cast<std::uint8_t>(n)};
}

// The resize may move the storage, so data must not point into octets itself.
void Append(Octets& octets, const std::uint8_t* data, std::size_t length) {
    const std::size_t at = octets.size();
    octets.resize(at + length);
    std::memcpy(octets.data() + at, data, length);
}

// A Connect-Request with a Hello option from peer `n`.
Octets ConnectRequest(int n) {
    Octets octets = {0x06, 0x02, 0x00, 0x01, 0x22, 0x00, 0x01, 0x00};
    const auto vmac = Vmac(n);
    Append(octets, vmac.data(), vmac.size());
    std::array<std::uint8_t, 16> uuid{};
    // The address fills the last six of the 16 octets, 10 to 15, so peers with different addresses
    // get different UUIDs too. Octet 0, set next, lies outside that span.
    std::memcpy(uuid.data() + 10, vmac.data(), vmac.size());
    uuid[0] = 0x10;
    Append(octets, uuid.data(), uuid.size());
    const std::uint8_t lengths[] = {0x06, 0x40, 0x05, 0xD9};
    Append(octets, lengths, sizeof lengths);
    return octets;
}

// An Encapsulated-NPDU to `destination` with a 64-octet NPDU: a local NPDU
// and an unconfirmed request with padding to the length.
Octets EncapsulatedNpdu(const std::array<std::uint8_t, 6>& destination) {
    Octets octets = {0x01, 0x04, 0x00, 0x07};
    Append(octets, destination.data(), destination.size());
    const std::uint8_t npdu[] = {0x01, 0x00, 0x10, 0x04};
    Append(octets, npdu, sizeof npdu);
    // Zeros pad the NPDU, not the whole frame, to 64 octets: 4 of header, 6 of destination and 4
    // of NPDU make 14, and 14 + 64 - 4 gives a frame of 74.
    octets.resize(octets.size() + 64 - sizeof npdu, 0x00);
    return octets;
}

// The host: one frame offered per tick, the sends only counted.
struct Host {
    // Borrowed, not owned: the octets must outlive each tick that runs while this is set. Null
    // means there is nothing to receive.
    static inline const Octets* frame = nullptr;
    static inline std::string connection;
    // The count runs on through the whole process and is not reset, so a benchmark notes it first
    // and works with the difference.
    static inline std::uint64_t sends = 0;
    static inline std::uint64_t octets = 0;

    // Hands over the current frame without using it up: as long as frame is set, each call
    // delivers the same octets again. A result of 0 tells the stack that nothing came, which is
    // also the answer for a frame larger than the capacity.
    static std::uint16_t Receive(std::uint8_t* message, std::uint16_t capacity, std::uint8_t* connectionString,
                                 std::uint8_t* connectionStringLength, std::uint8_t* /*matchString*/,
                                 std::uint8_t* matchStringLength, std::uint8_t /*maxStringLength*/,
                                 std::uint32_t* networkPortInstance) {
        if (frame == nullptr || frame->size() > capacity) {
            return 0;
        }
        std::memcpy(message, frame->data(), frame->size());
        // The string is copied without a closing zero; its length travels in a separate octet.
        std::memcpy(connectionString, connection.data(), connection.size());
        *connectionStringLength = static_cast<std::uint8_t>(connection.size());
        *matchStringLength = 0;
        *networkPortInstance = kPort;
        return static_cast<std::uint16_t>(frame->size());
    }
    // Claims the full length as sent, so the stack sees a send that succeeded while no octet goes
    // anywhere.
    static std::uint16_t Send(const std::uint8_t* /*message*/, std::uint16_t length,
                              const std::uint8_t* /*connectionString*/, std::uint8_t /*connectionStringLength*/,
                              std::uint32_t /*networkPortInstance*/, bool /*broadcast*/) {
        ++sends;
        octets += length;
        return length;
    }
    // The clock stands still, so no time passes for the stack by this callback, however long a
    // benchmark runs.
    static std::uint64_t Now() { return 1000; }
    static bool Listen(const char* /*uri*/, std::uint32_t /*length*/) { return true; }
    static void Notice(const char* /*uri*/, std::uint32_t /*length*/) {}

    // One tick with `message` from `from`.
    static void Deliver(const Octets& message, const std::string& from) {
        // The frame is offered for this one tick only. Clearing it afterwards keeps a later tick
        // from admitting or relaying it again, and from following a pointer to a message that may
        // be gone.
        frame = &message;
        connection = from;
        BACnetStack_Tick();
        frame = nullptr;
    }
};

// The hub once per process: peers 0 to kBroadcastReceivers admitted.
void SetUpHub() {
    // Set only at the very end, after the admissions have been checked. The benchmarks in this
    // process share the one configured stack, so whichever runs first pays for the set-up, outside
    // its timed loop.
    static bool ready = false;
    if (ready) {
        return;
    }
    // The callbacks are in place before the configuration and the first tick, since the tick
    // reaches the host through them.
    BACnetStack_RegisterCallbackReceiveMessageForPort(&Host::Receive);
    BACnetStack_RegisterCallbackSendMessageForPort(&Host::Send);
    BACnetStack_RegisterCallbackGetSystemTime(&Host::Now);
    BACnetStack_RegisterCallbackSCStartListening(&Host::Listen);
    BACnetStack_RegisterCallbackSCStopListening(&Host::Notice);
    BACnetStack_RegisterCallbackDisconnectWebsocket(&Host::Notice);
    const std::uint8_t uuid[16] = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7,
                                   0xA8, 0xA9, 0xAA, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF};
    // The chain stops at the first call that fails. Its order follows what each step refers to:
    // the device, then the port on that device, then the accept URI and hub function of that port.
    const bool configured =
        BACnetStack_AddDevice(kDevice) &&
        BACnetStack_AddNetworkPortObject(kDevice, kPort, ZyrBACnetStack::BACnetNetworkType::kSecureConnect,
                                         ZyrBACnetStack::BACnetProtocolLevel::kBacnetApplication, 0, 0,
                                         Constants::kNoInstance) &&
        BACnetStack_SetBACnetSCUuid(uuid, 16) &&
        BACnetStack_AddBACnetSCAcceptUri(kDevice, kPort, Constants::kRoleHubFunction,
                                         reinterpret_cast<const std::uint8_t*>(kAccept), sizeof kAccept - 1) &&
        BACnetStack_SetBACnetSCHubFunctionConfig(kDevice, kPort, true, 4000);
    if (!configured) {
        throw std::runtime_error("the hub could not be configured");
    }
    // No frame is set yet, so this tick runs the freshly configured hub before the first
    // Connect-Request is offered.
    BACnetStack_Tick();
    // The bound is inclusive: peers 0 to 100 are 101 connections, one sender and the 100 receivers
    // of its broadcast.
    for (int n = 0; n <= kBroadcastReceivers; ++n) {
        Host::Deliver(ConnectRequest(n), Client(n));
    }
    // One send is expected for each request, 101 in all. The total is compared directly, not as a
    // difference, so nothing may have been sent before this set-up.
    if (Host::sends != kBroadcastReceivers + 1) {
        throw std::runtime_error("the peers were not admitted");
    }
    ready = true;
}

void UnicastRelay64(benchmark::State& state) {
    SetUpHub();
    const Octets frame = EncapsulatedNpdu(Vmac(1));
    // Peer 0 sends to peer 1. The frame is set once and stays set, so each tick in the loop
    // receives it anew and the loop times nothing but the tick.
    Host::frame = &frame;
    Host::connection = Client(0);
    const std::uint64_t before = Host::sends;
    for (auto _ : state) {
        BACnetStack_Tick();
    }
    // The frame is a local of this function, so the pointer must be cleared before it goes out of
    // scope; the next benchmark ticks the same stack.
    Host::frame = nullptr;
    // One send per iteration proves that the loop timed relays and not dropped frames.
    if (Host::sends - before != static_cast<std::uint64_t>(state.iterations())) {
        state.SkipWithError("not every frame was relayed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(UnicastRelay64);

void BroadcastTo100Peers(benchmark::State& state) {
    SetUpHub();
    // Six octets of 0xFF are the broadcast address of BACnet/SC.
    const Octets frame = EncapsulatedNpdu({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    Host::frame = &frame;
    Host::connection = Client(0);
    const std::uint64_t before = Host::sends;
    for (auto _ : state) {
        BACnetStack_Tick();
    }
    Host::frame = nullptr;
    // The sender does not get its own broadcast back, so of 101 peers 100 are sent to: 10
    // iterations must add 1,000 sends.
    if (Host::sends - before != static_cast<std::uint64_t>(state.iterations()) * kBroadcastReceivers) {
        state.SkipWithError("the broadcast did not reach every peer");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BroadcastTo100Peers);

void Admit1000Peers(benchmark::State& state) {
    SetUpHub();
    std::vector<Octets> requests;
    std::vector<std::string> clients;
    for (int n = 0; n < kAdmissions; ++n) {
        // Numbering starts at 10000, clear of peers 0 to 100 from the set-up, so that no address,
        // UUID or connection string collides with theirs. The requests are built ahead to keep
        // that work out of the timing.
        requests.push_back(ConnectRequest(10000 + n));
        clients.push_back(Client(10000 + n));
    }
    for (auto _ : state) {
        for (int n = 0; n < kAdmissions; ++n) {
            Host::Deliver(requests[static_cast<std::size_t>(n)], clients[static_cast<std::size_t>(n)]);
        }
        // The peers are disconnected with the timer stopped. Without this step the next iteration
        // would repeat requests on connections that are still up, instead of admitting new ones.
        state.PauseTiming();
        for (const std::string& client : clients) {
            BACnetStack_SetBACnetSCWebSocketStatus(reinterpret_cast<const std::uint8_t*>(client.data()),
                                                   static_cast<std::uint16_t>(client.size()),
                                                   Constants::kWebSocketDisconnected, 1000);
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kAdmissions);
}
BENCHMARK(Admit1000Peers);

// What a tick costs without a frame: the part of UnicastRelay64 that is not
// the relay.
void TickWithoutFrame(benchmark::State& state) {
    // The set-up leaves no frame set, so Receive returns 0 on these ticks. The 101 admitted peers
    // stay connected, as they are during the relay benchmarks.
    SetUpHub();
    for (auto _ : state) {
        BACnetStack_Tick();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TickWithoutFrame);

void AesGcmSealOpen64(benchmark::State& state) {
    const std::uint8_t key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    std::uint8_t iv[12] = {};
    std::uint8_t plain[64] = {0x5A};
    std::uint8_t sealed[64];
    std::uint8_t opened[64];
    std::uint8_t tag[16];
    EVP_CIPHER_CTX* seal = EVP_CIPHER_CTX_new();
    EVP_CIPHER_CTX* open = EVP_CIPHER_CTX_new();
    // Cipher and key are set once for each direction. The calls in the loop pass null for both and
    // change only the IV, so the key schedule is not part of the measured cost.
    EVP_EncryptInit_ex(seal, EVP_aes_128_gcm(), nullptr, key, nullptr);
    EVP_DecryptInit_ex(open, EVP_aes_128_gcm(), nullptr, key, nullptr);
    std::uint64_t counter = 0;
    for (auto _ : state) {
        // GCM must not see an IV twice under one key, so a counter, raised before use, fills the
        // first 8 of the 12 octets; the last 4 stay zero.
        std::memcpy(iv, &++counter, sizeof counter);
        int length = 0;
        EVP_EncryptInit_ex(seal, nullptr, nullptr, nullptr, iv);
        EVP_EncryptUpdate(seal, sealed, &length, plain, sizeof plain);
        // GCM adds no ciphertext here, but the tag can be read only once the encryption is
        // finished.
        EVP_EncryptFinal_ex(seal, sealed + length, &length);
        EVP_CIPHER_CTX_ctrl(seal, EVP_CTRL_GCM_GET_TAG, sizeof tag, tag);
        EVP_DecryptInit_ex(open, nullptr, nullptr, nullptr, iv);
        EVP_DecryptUpdate(open, opened, &length, sealed, sizeof sealed);
        // The expected tag has to be set before the final call, which compares it and returns 0 or
        // less when it does not match.
        EVP_CIPHER_CTX_ctrl(open, EVP_CTRL_GCM_SET_TAG, sizeof tag, tag);
        if (EVP_DecryptFinal_ex(open, opened + length, &length) <= 0) {
            state.SkipWithError("the sealed octets did not open");
            // Leaves the loop instead of returning, so that both contexts are still freed.
            break;
        }
        benchmark::DoNotOptimize(opened);
    }
    EVP_CIPHER_CTX_free(seal);
    EVP_CIPHER_CTX_free(open);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(AesGcmSealOpen64);

}  // namespace
