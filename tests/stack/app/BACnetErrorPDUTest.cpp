#include "stack/app/BACnetErrorPDU.h"

#include "stack/app/BACnetAPDUFactory.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/parameters/BACnetErrorBase.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::kAbort;
using ZyrTest::kNoRecord;

TEST(BACnetErrorPDU, Decode) {
    ZyrTest::ExpectDecodes<BACnetErrorPDU>({
        {"readProperty: property, unknown-property", "50 03 0C 91 02 91 20", 7, nullptr, kNoRecord},
        {"a trailing zero is consumed", "50 03 0C 91 02 91 20 00", 8, nullptr, kNoRecord},
        {"no service (127)", "50 03 7F 91 05 91 1D", 7, nullptr, kNoRecord},
        {"a trailing octet that is not zero", "50 03 0C 91 02 91 20 01", 0, "Invalid Tag found", 4},
        {"choice 13 has no error form", "50 03 0D 91 02 91 20", 0, "Invalid error choice", kNoRecord},
        {"choice 128", "50 03 80 91 02 91 20", 0, "Invalid error choice=[128]", kNoRecord},
        {"five octets", "50 03 0C 91 02", 0, "Buffer does not have enough bytes to decode a proper Error message",
         kNoRecord},
        {"five octets, whatever the type", "70 03 0C 91 02", 0,
         "Buffer does not have enough bytes to decode a proper Error message", kNoRecord},
        {"reserved bits", "51 03 0C 91 02 91 20", 0, "Reserved bits set in Error-PDU initial octet", kNoRecord},
        {"another PDU type", "60 03 0C 91 02 91 20", 0, "Invalid pdu type ", kNoRecord},
        {"an error that does not decode", "50 03 0C 21 02 91 20", 0, "Unable to decode the BACnet error", 4},
        {"addListElement: the error in [0], then the first failed element", "50 03 08 0E 91 02 91 20 0F 19 03", 11,
         nullptr, kNoRecord},
        {"addListElement without its [0] wrapping", "50 03 08 91 02 91 20 19 03", 0,
         "Unable to decode the BACnet error", 4},
        {"addListElement with [0] left open", "50 03 08 0E 91 02 91 20", 0, "Unable to decode the BACnet error", 4},
        {"no octets", "", 0, "Invalid parameters ", kNoRecord},
    });

    BACnetErrorPDU pdu;
    ZyrTest::ExpectDecode(pdu, {"fields", "50 03 0C 91 02 91 20", 7, nullptr, kNoRecord});
    EXPECT_EQ(pdu.GetInvokeId(), 3);
    EXPECT_EQ(pdu.GetErrorChoice(), 12u);
    ASSERT_NE(pdu.GetError(), nullptr);
    EXPECT_EQ(pdu.GetError()->GetErrorChoice(), 12u);
    EXPECT_EQ(pdu.GetError()->GetError().GetErrorClass(), BACnetErrorClass::kProperty);
    EXPECT_EQ(pdu.GetError()->GetError().GetErrorCode(), BACnetErrorCode::kUnknownProperty);
}

TEST(BACnetErrorPDU, ServiceErrorWithParameters) {
    BACnetErrorPDU pdu;
    ZyrTest::ExpectDecode(pdu, {"createObject", "50 07 0A 0E 91 05 91 1F 0F 19 02", 11, nullptr, kNoRecord});
    ASSERT_NE(pdu.GetError(), nullptr);
    EXPECT_EQ(pdu.GetError()->GetDatatype(), BACnetStackDatatype::kCreateObjectError);
    EXPECT_EQ(pdu.GetError()->GetErrorChoice(), 10u);
    EXPECT_EQ(pdu.GetError()->GetError().GetErrorClass(), BACnetErrorClass::kServices);
    EXPECT_EQ(pdu.GetError()->GetError().GetErrorCode(), BACnetErrorCode::kUnknownObject);
    ZyrTest::ExpectRoundTrip<BACnetErrorPDU>(pdu, "50 07 0A 0E 91 05 91 1F 0F 19 02");
}

TEST(BACnetErrorPDU, EncodeAndRefusals) {
    const BACnetErrorBase error(15, 2, 40);
    const BACnetErrorPDU pdu(error, 0x21);
    ZyrTest::ExpectRoundTrip<BACnetErrorPDU>(pdu, "50 21 0F 91 02 91 28");

    const BACnetErrorPDU empty;
    BACnetErrorPDU withoutError;
    withoutError.SetValid(true);
    ZyrTest::ExpectEncodeRefusals({
        {"no buffer", &pdu, false, 7, {kAbort, 0, "Invalid parameters"}},
        {"not valid", &empty, true, 7, {kAbort, 0, "Invalid error pdu object"}},
        {"five octets of room", &pdu, true, 5, {kAbort, 4, "Not enough space to encode this object"}},
        {"no error", &withoutError, true, 7, {kAbort, 0, "m_error does not exist"}},
        {"six octets of room", &pdu, true, 6, {kAbort, 0, "Error occurred while encoding the BACnetError"}},
    });
}

TEST(BACnetErrorBase, DefaultsFactoryAndEquality) {
    const BACnetErrorBase empty;
    EXPECT_EQ(empty.GetErrorChoice(), BACnetErrorBase::kNoErrorChoice);
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.GetDatatype(), 53);
    std::uint8_t buffer[8] = {};
    BACnetStackErrorContainer error;
    ZyrTest::StackLogCapture log;
    EXPECT_EQ(empty.Encode(buffer, 8, &error), 0);
    EXPECT_EQ(error.GetKind(), kAbort);
    EXPECT_EQ(error.GetCode(), 0);
    EXPECT_TRUE(log.Contains("Invalid BACnetError object"));

    struct Case {
        std::uint32_t choice;
        bool made;
    } cases[] = {{0, true},   {7, true},    {11, true},   {12, true},  {15, true},  {23, true},
                 {26, true},  {33, true},   {127, true},  {13, false}, {24, false}, {25, false},
                 {35, false}, {126, false}, {128, false}, {8, true},   {9, true},   {10, true},
                 {16, true},  {18, true},   {22, true},   {30, true},  {34, true}};
    for (const Case& c : cases) {
        const std::unique_ptr<BACnetErrorBase> made(BACnetErrorFactory(c.choice));
        EXPECT_EQ(made != nullptr, c.made) << c.choice;
        if (made != nullptr) {
            EXPECT_EQ(made->GetErrorChoice(), c.choice);
            EXPECT_FALSE(made->IsValid());
        }
    }

    const BACnetErrorBase a(12, 2, 32);
    const BACnetErrorBase b(12, 2, 32);
    const BACnetErrorBase otherChoice(14, 2, 32);
    EXPECT_TRUE(a.IsEqual(&b));
    EXPECT_FALSE(a.IsEqual(&otherChoice));
    EXPECT_FALSE(a.IsEqual(nullptr));
    BACnetErrorBase copy;
    copy = a;
    EXPECT_TRUE(copy.IsValid());
    EXPECT_TRUE(copy.IsEqual(&a));
}

TEST(BACnetAPDUFactory, MakesTheClassOfEachPDUType) {
    const char* names[] = {"ConfirmedRequestPDU", "UnconfirmedRequestPDU",
                           "SimpleAckPDU",        "ComplexAckPDU",
                           "SegmentAckPDU",       "ErrorPDU",
                           "RejectPDU",           "AbortPDU"};
    for (std::uint8_t type = 0; type < 8; ++type) {
        const std::unique_ptr<BACnetPDU> pdu(BACnetAPDUFactory(type));
        ASSERT_NE(pdu, nullptr);
        EXPECT_EQ(pdu->GetPDUType(), type);
        EXPECT_EQ(pdu->GetName(), names[type]);
        EXPECT_FALSE(pdu->IsValid());
        pdu->SetValid(true);
        pdu->Reset();
        EXPECT_FALSE(pdu->IsValid());
    }
    for (const std::uint8_t type : {std::uint8_t{8}, std::uint8_t{15}, std::uint8_t{255}}) {
        EXPECT_EQ(BACnetAPDUFactory(type), nullptr);
    }
}

TEST(BACnetErrorPDU, Rendering) {
    const BACnetErrorPDU pdu(BACnetErrorBase(12, 2, 32), 3);
    RenderableAttributes attributes;
    EXPECT_TRUE(pdu.GetAttributes(attributes));
    EXPECT_EQ(attributes["errorChoice"], "readProperty");
    EXPECT_EQ(attributes["originalInvokeId"], "3");
    RenderableElementList elements;
    EXPECT_TRUE(pdu.GetElements(elements));
    EXPECT_EQ(elements.GetCount(), 1u);
}

}  // namespace
}  // namespace ZyrBACnetStack
