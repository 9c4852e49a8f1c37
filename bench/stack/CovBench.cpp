// Change of value with many subscriptions: 10 subscriptions on each of the
// objects (10,000 over 1,000 objects, against the 10 of a single object).
// - A write that changes one monitored value finds that object's
//   subscriptions by their key and runs their change tests: its cost is not
//   to grow with the subscriptions of other objects.
// - Building and encoding one notification (Present_Value and
//   Status_Flags), as the sender does for each subscriber.
// - The tick's expiry pass when no lifetime ends: with 10,000 subscriptions
//   it costs what it costs with none.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "stack/datatypes/BACnetPropertyValue.h"
#include "stack/db/BACnetStackActiveCOVSubscriptions.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBitSTRING.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/parameters/BACnetCOVNotificationService.h"

namespace {

using namespace ZyrBACnetStack;

constexpr std::uint32_t kPerObject = 10;
constexpr std::uint64_t kFarFuture = 1'000'000'000;

// `objects` objects with 10 subscriptions each, all with a lifetime.
void Fill(BACnetStackActiveCOVSubscriptions& store, std::uint32_t objects) {
    store.SetCap(0);
    const BACnetPrimitiveREAL value(20.0F);
    const std::array<std::uint8_t, 4> flags{};
    BACnetNetworkParameters subscriber;
    const std::array<std::uint8_t, 6> vmac{2, 0, 0, 0, 0, 1};
    subscriber.SetNetworkType(BACnetStackNetworkType::kSC);
    subscriber.SetOriginatingVirtualAddress(vmac.data(), 6);
    for (std::uint32_t object = 0; object < objects; ++object) {
        for (std::uint32_t process = 0; process < kPerObject; ++process) {
            store.AddOrUpdateSubscription(process, BACnetObjectType::kAnalogInput, object,
                                          BACnetPropertyIdentifier::kPresentValue, false,
                                          kFarFuture + object * kPerObject + process, flags.data(), &value, subscriber,
                                          false, false, 0, false, 0.0F, nullptr);
        }
    }
}

void WriteFindsItsSubscriptions(benchmark::State& state) {
    BACnetStackActiveCOVSubscriptions store;
    Fill(store, static_cast<std::uint32_t>(state.range(0)));
    const std::array<std::uint8_t, 4> flags{};
    const BACnetPrimitiveREAL increment(1.0F);
    float written = 20.0F;
    for (auto _ : state) {
        written += 2.0F;
        const BACnetAbstractSyntaxType value(new BACnetPrimitiveREAL(written));
        BACnetStackActiveCOVSubscriptions::Bucket* bucket =
            store.GetSubscriptions(BACnetObjectType::kAnalogInput, 0, BACnetPropertyIdentifier::kPresentValue);
        for (auto& [process, subscription] : *bucket) {
            benchmark::DoNotOptimize(subscription->HasValueChanged(BACnetObjectType::kAnalogInput,
                                                                   BACnetPropertyIdentifier::kPresentValue,
                                                                   flags.data(), 4, &value, &increment));
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(WriteFindsItsSubscriptions)->Arg(1)->Arg(1000)->Unit(benchmark::kMicrosecond);

void NotificationBuilt(benchmark::State& state) {
    std::array<std::uint8_t, 1476> buffer{};
    const std::array<bool, 4> flags{};
    for (auto _ : state) {
        BACnetUnconfirmedCOVNotificationRequest request({18, 1, BACnetObjectType::kAnalogInput, 1, 60});
        request.GetBody().InsertPropertyValueAndTakeControl(
            new BACnetPropertyValue(BACnetPropertyIdentifier::kPresentValue,
                                    new BACnetAbstractSyntaxType(new BACnetPrimitiveREAL(21.0F)), false, 0, false, 0));
        request.GetBody().InsertPropertyValueAndTakeControl(new BACnetPropertyValue(
            BACnetPropertyIdentifier::kStatusFlags,
            new BACnetAbstractSyntaxType(new BACnetPrimitiveBitSTRING(flags.data(), 4)), false, 0, false, 0));
        benchmark::DoNotOptimize(request.Encode(buffer.data(), static_cast<std::uint16_t>(buffer.size()), nullptr));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(NotificationBuilt)->Unit(benchmark::kNanosecond);

void IdleExpiryPass(benchmark::State& state) {
    BACnetStackActiveCOVSubscriptions store;
    Fill(store, static_cast<std::uint32_t>(state.range(0)));
    std::uint64_t now = 1000;
    for (auto _ : state) {
        store.Loop(++now);
        benchmark::DoNotOptimize(store.GetCount());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(IdleExpiryPass)->Arg(0)->Arg(1000)->Unit(benchmark::kNanosecond);

}  // namespace
