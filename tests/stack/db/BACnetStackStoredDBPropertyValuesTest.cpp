#include "stack/db/BACnetStackStoredDBPropertyValues.h"

#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

namespace ZyrBACnetStack {
namespace {

using Property = BACnetPropertyIdentifier;
constexpr std::uint16_t kAnalogValue = BACnetObjectType::kAnalogValue;

BACnetAbstractSyntaxType* Unsigned(std::uint32_t value) {
    return new BACnetAbstractSyntaxType(new BACnetPrimitiveUINT(value));
}

// The Unsigned stored for the property, or -1 for none.
long long StoredUnsigned(const BACnetStackStoredDBObjectPropertyValues& store, std::uint32_t instance,
                         std::uint32_t property) {
    const BACnetAbstractSyntaxType* value = store.GetValue(kAnalogValue, instance, property);
    const auto* number = value == nullptr ? nullptr
                                          : dynamic_cast<const BACnetPrimitiveUINT*>(
                                                value->GetObjectByDatatype(BACnetStackDatatype::kUnsignedInteger, 0));
    return number == nullptr ? -1 : static_cast<long long>(number->GetValue());
}

std::uint32_t AnalogValue(std::uint32_t instance) {
    return BACnetPrimitiveObjectIdentifier::MakeRawValue(kAnalogValue, instance);
}

TEST(BACnetStackStoredDBObjectPropertyValues, ASecondValueReplacesTheFirst) {
    BACnetStackStoredDBObjectPropertyValues store;
    EXPECT_FALSE(store.HasObject(kAnalogValue, 1));
    ASSERT_TRUE(store.SetValueAndTakeControl(kAnalogValue, 1, Property::kPresentValue, Unsigned(5)));
    // The first value is deleted, which the leak check sees.
    ASSERT_TRUE(store.SetValueAndTakeControl(kAnalogValue, 1, Property::kPresentValue, Unsigned(6)));
    EXPECT_EQ(StoredUnsigned(store, 1, Property::kPresentValue), 6);
    EXPECT_EQ(StoredUnsigned(store, 1, Property::kDescription), -1);
    EXPECT_EQ(StoredUnsigned(store, 2, Property::kPresentValue), -1);
    EXPECT_TRUE(store.HasObject(kAnalogValue, 1));

    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(store.SetValueAndTakeControl(kAnalogValue, 1, Property::kPresentValue, nullptr));
    EXPECT_TRUE(log.Contains("value does not exist"));
    EXPECT_EQ(StoredUnsigned(store, 1, Property::kPresentValue), 6);
}

TEST(BACnetStackStoredDBObjectPropertyValues, MovingDiscardsWhatTheNewIdentifierHad) {
    BACnetStackStoredDBObjectPropertyValues store;
    ASSERT_TRUE(store.SetValueAndTakeControl(kAnalogValue, 1, Property::kPresentValue, Unsigned(1)));
    ASSERT_TRUE(store.SetValueAndTakeControl(kAnalogValue, 2, Property::kPresentValue, Unsigned(2)));
    ASSERT_TRUE(store.SetValueAndTakeControl(kAnalogValue, 2, Property::kCovIncrement, Unsigned(3)));

    store.UpdateObjectIdentifier(AnalogValue(1), AnalogValue(1));
    EXPECT_EQ(StoredUnsigned(store, 1, Property::kPresentValue), 1);

    store.UpdateObjectIdentifier(AnalogValue(1), AnalogValue(2));
    EXPECT_FALSE(store.HasObject(kAnalogValue, 1));
    EXPECT_EQ(StoredUnsigned(store, 2, Property::kPresentValue), 1);
    EXPECT_EQ(StoredUnsigned(store, 2, Property::kCovIncrement), -1);

    // Moving an object without values clears the target.
    store.UpdateObjectIdentifier(AnalogValue(7), AnalogValue(2));
    EXPECT_FALSE(store.HasObject(kAnalogValue, 2));
}

TEST(BACnetStackStoredDBObjectPropertyValues, RemovingAndResetting) {
    BACnetStackStoredDBObjectPropertyValues store;
    ASSERT_TRUE(store.SetValueAndTakeControl(kAnalogValue, 1, Property::kPresentValue, Unsigned(1)));
    ASSERT_TRUE(store.SetValueAndTakeControl(kAnalogValue, 2, Property::kPresentValue, Unsigned(2)));
    EXPECT_TRUE(store.RemoveObject(kAnalogValue, 9));
    EXPECT_TRUE(store.RemoveObject(kAnalogValue, 1));
    EXPECT_FALSE(store.HasObject(kAnalogValue, 1));
    EXPECT_EQ(StoredUnsigned(store, 2, Property::kPresentValue), 2);
    store.Reset();
    EXPECT_FALSE(store.HasObject(kAnalogValue, 2));
}

}  // namespace
}  // namespace ZyrBACnetStack
