// Object_List of a device of 1,000 and of 16,000 objects read element by
// element, as a client that cannot take the whole list reads it: one pass
// over every index is one iteration. The cost of one element is not to grow
// with its index or with the number of objects. Beside it, what keeping the
// list in order costs when the objects are added: in ascending order, as a
// host adds them, and in descending order, each one in front of all others.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetObjectType.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

namespace {

using ZyrBACnetStack::BACnetDBDevice;
using ZyrBACnetStack::BACnetObjectType;

void ReadObjectListElementByElement(benchmark::State& state) {
    BACnetDBDevice device(1, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
    for (std::uint32_t i = 1; i < static_cast<std::uint32_t>(state.range(0)); ++i) {
        device.AddObject(BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kAnalogValue, i));
    }
    const auto count = static_cast<std::uint32_t>(device.GetObjectCount());
    for (auto _ : state) {
        for (std::uint32_t index = 1; index <= count; ++index) {
            ZyrBACnetStack::BACnetStackErrorContainer error;
            ZyrBACnetStack::BACnetAbstractSyntaxType value;
            benchmark::DoNotOptimize(device.BuildObjectList(true, index, &error, &value));
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(ReadObjectListElementByElement)->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond);

void AddObjects(benchmark::State& state, bool descending) {
    const auto count = static_cast<std::uint32_t>(state.range(0));
    for (auto _ : state) {
        BACnetDBDevice device(count + 1, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
        for (std::uint32_t i = 1; i < count; ++i) {
            const std::uint32_t instance = descending ? count - i : i;
            device.AddObject(BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kAnalogValue, instance));
        }
        benchmark::DoNotOptimize(device.GetObjectCount());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK_CAPTURE(AddObjects, ascending, false)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(AddObjects, descending, true)->Arg(16000)->Unit(benchmark::kMillisecond);

}  // namespace
