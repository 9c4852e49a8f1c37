#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

TEST(BACnetPrimitiveFactory, EveryApplicationTagGivesItsEmptyPrimitive) {
    const char* names[] = {"Null",       "Boolean", "UnsignedInteger", "SignedInteger", "Real",
                           "Double",     "OctetString", "CharacterString", "BitString", "Enumerated",
                           "Date",       "Time",    "ObjectIdentifier"};
    for (std::uint8_t datatype = 0; datatype < 13; ++datatype) {
        SCOPED_TRACE(static_cast<int>(datatype));
        const std::unique_ptr<BACnetPrimitiveBase> value(BACnetPrimitiveBase::PrimitiveFactory(datatype));
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->GetDatatype(), datatype);
        EXPECT_EQ(value->GetTag().GetTagNumber(), datatype);
        EXPECT_FALSE(value->GetTag().IsContextSpecific());
        EXPECT_EQ(value->GetName(), names[datatype]);
        // NULL is the one primitive that is valid from the start.
        EXPECT_EQ(value->IsValid(), datatype == 0);
    }
    // Enumerated is the plain primitive, never an enumeration class.
    const std::unique_ptr<BACnetPrimitiveBase> enumerated(BACnetPrimitiveBase::PrimitiveFactory(9));
    EXPECT_EQ(dynamic_cast<BACnetPrimitiveENUM*>(enumerated.get())->GetValueNames().size(), 0u);
}

TEST(BACnetPrimitiveFactory, DecodesIntoWhatItMakes) {
    const std::unique_ptr<BACnetPrimitiveBase> value(BACnetPrimitiveBase::PrimitiveFactory(2));
    ASSERT_EQ(DecodeValue(*value, "21 05").octets, 2);
    EXPECT_EQ(dynamic_cast<BACnetPrimitiveUINT&>(*value).GetValue(), 5u);
}

TEST(BACnetPrimitiveFactory, OtherNumbersGiveNothing) {
    for (const std::uint8_t datatype : {std::uint8_t{13}, std::uint8_t{255}}) {
        StackLogCapture log;
        EXPECT_EQ(BACnetPrimitiveBase::PrimitiveFactory(datatype), nullptr);
        EXPECT_TRUE(log.Contains("Error: PANIC - invalid BACnet Primitive datatype=[" +
                                 std::to_string(datatype) + "]"))
            << log.Text();
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
