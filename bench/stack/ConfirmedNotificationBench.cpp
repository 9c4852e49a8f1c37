// One confirmed COV notification to one subscriber, as the device sends it:
// its invoke id taken from the sent-request table's allocator, the
// notification built, recorded as an outstanding request and handed to a
// fake data link, whose host keeps nothing; the subscriber's Simple-ACK then
// ends the request. The argument is the count of the subscriber's
// notifications left outstanding beside it (0, and a subscriber that is
// behind by 32), which the allocator steps past. Beside it, the allocator
// alone, which is what a notification costs more than with the counter the
// device kept before (that took a byte's increment).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetAPDUFactory.h"
#include "stack/app/BACnetApplicationEntry.h"
#include "stack/app/BACnetRespondingStateMachine.h"
#include "stack/app/BACnetStackSentConfirmedRequests.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/db/BACnetStackActiveCOVSubscriptions.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/network/BACnetDataLink.h"
#include "stack/network/BACnetNetworkLayer.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/services/BACnetApplicationServicesBinding.h"
#include "stack/services/BACnetStackMessageGenerator.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

namespace {

using namespace ZyrBACnetStack;

constexpr std::uint32_t kDevice = 1;
constexpr std::uint32_t kAnalogInput = (std::uint32_t{BACnetObjectType::kAnalogInput} << 22U) | 1U;
constexpr std::uint32_t kApduTimeout = 3000;
constexpr std::uint32_t kApduRetries = 3;
// The octet of a sent frame that holds its invoke id: after the NPDU's two
// and the APDU's first two.
constexpr std::uint16_t kInvokeIdOctet = 4;

struct Host {
    static inline std::uint8_t lastInvokeId = 0;
    static inline std::uint64_t sent = 0;

    static std::uint16_t Send(const std::uint8_t* message, std::uint16_t length, const std::uint8_t*, std::uint8_t,
                              std::uint32_t, bool) {
        if (length > kInvokeIdOctet) {
            lastInvokeId = message[kInvokeIdOctet];
        }
        ++sent;
        return length;
    }
    static std::uint64_t Now() { return 1000; }
    static bool GetUInt(std::uint32_t, std::uint16_t, std::uint32_t, std::uint32_t property, std::uint32_t* value, bool,
                        std::uint32_t, std::uint32_t*) {
        if (property != BACnetPropertyIdentifier::kApduTimeout &&
            property != BACnetPropertyIdentifier::kNumberOfApduRetries) {
            return false;
        }
        *value = property == BACnetPropertyIdentifier::kApduTimeout ? kApduTimeout : kApduRetries;
        return true;
    }
    static bool GetReal(std::uint32_t, std::uint16_t, std::uint32_t, std::uint32_t, float* value, bool, std::uint32_t,
                        std::uint32_t*) {
        *value = 21.5F;
        return true;
    }
};

// A data link of MS/TP's network type that hands every packet, NPDU and
// APDU, to the host.
class FakeDataLink : public BACnetDataLink {
public:
    std::uint8_t GetDataLinkType() const override { return BACnetStackNetworkType::kMSTP; }
    bool ProcessIncomingPacket(const std::uint8_t*, std::uint16_t, const std::uint8_t*, std::uint8_t,
                               const std::uint8_t*, std::uint8_t) override {
        return false;
    }
    bool ProcessOutgoingPacket(BACnetNetworkDevice* device, BACnetNetworkParameters* networkParameters,
                               BACnetPacket* packet) override {
        return BACnetDataLink::ProcessOutgoingPacket(device, networkParameters, packet) &&
               SendOutgoingPacket(networkParameters, device, packet, false);
    }
};

// One device with Analog Input 1 and one confirmed subscription to it.
struct Bed {
    BACnetStackCallbackTable callbacks;
    BACnetDatabase database{ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes()};
    BACnetNetworkLayer networkLayer;
    const BACnetApplicationServicesBinding services{};
    BACnetRespondingStateMachine machine;
    BACnetApplicationEntry entry;
    FakeDataLink link;
    BACnetNetworkParameters subscriber;
    BACnetStackCOVSubscription* subscription = nullptr;

    Bed() {
        entry.InitializeServices(&database, &services, &machine, nullptr);
        callbacks.CallbackSendMessageForPort = &Host::Send;
        callbacks.CallbackGetSystemTime = &Host::Now;
        callbacks.CallbackGetPropertyUInt = &Host::GetUInt;
        callbacks.CallbackGetPropertyReal = &Host::GetReal;
        const std::array<std::uint8_t, 1> peer{0x05};
        subscriber.SetConnectionString(peer.data(), static_cast<std::uint8_t>(peer.size()));
        subscriber.SetNetworkType(BACnetStackNetworkType::kMSTP);
        const std::array<std::uint8_t, 4> flags{};
        const BACnetPrimitiveREAL value(21.5F);
        if (database.AddDevice(kDevice) && database.AddObject(kDevice, kAnalogInput) &&
            networkLayer.InitializeServices(&callbacks, &database) &&
            machine.InitializeServices(&callbacks, &services) &&
            link.InitializeServices(&callbacks, &database, &networkLayer, &entry, &BACnetAPDUFactory)) {
            subscription = Device()->GetActiveCOVSubscriptions().AddOrUpdateSubscription(
                18, BACnetObjectType::kAnalogInput, 1, BACnetPropertyIdentifier::kPresentValue, true, 0, flags.data(),
                &value, subscriber, false, false, 0, false, 0.0F, nullptr);
        }
    }
    BACnetDBDevice* Device() { return database.GetMainDevice(); }
    bool Notify() {
        const std::uint64_t before = Host::sent;
        BACnetStackMessageGenerator::SendCOVNotificationUsingDataLink(
            &callbacks, Device(), &link, 18, kDevice, BACnetObjectType::kAnalogInput, 1,
            BACnetPropertyIdentifier::kPresentValue, subscription);
        return Host::sent != before;
    }
};

void ConfirmedNotificationSentAndAcknowledged(benchmark::State& state) {
    Bed bed;
    if (bed.subscription == nullptr) {
        state.SkipWithError("the subscription could not be made");
        return;
    }
    for (std::int64_t n = 0; n < state.range(0); ++n) {
        if (!bed.Notify()) {
            state.SkipWithError("a notification left outstanding was not sent");
            return;
        }
    }
    const BACnetStackNetworkKey peer = bed.link.GetRequestPeer(bed.subscriber);
    for (auto _ : state) {
        if (!bed.Notify()) {
            state.SkipWithError("the notification was not sent");
            return;
        }
        benchmark::DoNotOptimize(
            bed.database.MatchAnswerToSentConfirmedRequest(Host::lastInvokeId, peer, &bed.callbacks));
    }
    state.counters["outstanding"] = static_cast<double>(bed.database.GetSentConfirmedRequests()->GetRequestCount());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ConfirmedNotificationSentAndAcknowledged)->Arg(0)->Arg(32)->Unit(benchmark::kMicrosecond);

void NotificationInvokeIdTaken(benchmark::State& state) {
    Bed bed;
    for (std::int64_t n = 0; n < state.range(0); ++n) {
        bed.Notify();
    }
    for (auto _ : state) {
        std::uint8_t invokeId = 0;
        benchmark::DoNotOptimize(bed.entry.NextInvokeId(bed.link, bed.subscriber, &invokeId));
        benchmark::DoNotOptimize(invokeId);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(NotificationInvokeIdTaken)->Arg(0)->Arg(32)->Unit(benchmark::kNanosecond);

}  // namespace
