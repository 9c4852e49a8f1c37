#include "stack/datatypes/BACnetSingleLogData.h"

#include "stack/encoding/DebugMessage.h"

#include <iterator>

namespace ZyrBACnetStack {

namespace {

using Kind = BACnetLoggedValueChoice::ArmKind;

constexpr BACnetLoggedValueChoice::Arm kArmTable[] = {
    {Kind::kBoolean, true, "BooleanValue", "could not get booleanValue for encoding", "failed to encode booleanValue",
     "failed to decode the boolean value", nullptr, "failed to set the boolean value",
     "failed to insert a boolean value as a log data"},
    {Kind::kReal, true, "RealValue", "could not get realValue for encoding", "failed to encode realValue",
     "failed to decode the real value", nullptr, "failed to set the real value",
     "failed to insert a real value as a log data"},
    {Kind::kEnumerated, true, "EnumeratedValue", "could not get enumeratedValue for encoding",
     "failed to encode enumeratedValue", "failed to decode the enumerated value", nullptr,
     "failed to set the enumerated value", "failed to insert an enumerated value as a log data"},
    {Kind::kUnsigned, true, "UnsignedValue", "could not get unsignedValue for encoding",
     "failed to encode unsignedValue", "failed to decode the unsigned value", nullptr,
     "failed to set the unsigned value", "failed to insert an unsigned value as a log data"},
    {Kind::kInteger, true, "IntegerValue", "could not get integerValue for encoding", "failed to encode integerValue",
     "failed to decode the integer value", nullptr, "failed to set the integer value",
     "failed to insert an integer value as a log data"},
    {Kind::kBitString, true, "BitstringValue", "could not get bitstringValue for encoding",
     "failed to encode bitstringValue", "failed to decode the bitstring value",
     "failed to extract bitstring from bitstring value", "failed to set the bitstring value",
     "failed to insert a bitstring value as a log data"},
    {Kind::kNull, true, "NullValue", "could not get nullValue for encoding", "failed to encode nullValue",
     "failed to decode the null value", nullptr, "failed to set the null value",
     "failed to insert a null value as a log data"},
    {Kind::kFailure, false, "Failure", "could not get failure for encoding", "failed to encode failure",
     "failed to decode the failure", nullptr, "failed to set the failure", "failed to insert a failure as a log data"},
    {Kind::kAny, false, "AnyValue", nullptr, "failed to encode anyValue", "failed to decode any value", nullptr,
     nullptr, nullptr},
};

static_assert(std::size(kArmTable) == BACnetSingleLogData::kAnyValue + 1);

}  // namespace

BACNET_DEFINE_SEQUENCE_OF(BACnetSingleLogData);

const BACnetLoggedValueChoice::Arms BACnetSingleLogData::kArms = {kArmTable, std::size(kArmTable), kLogScope,
                                                                  "Invalid BACnetSingleLogData object"};

BACnetSingleLogData::BACnetSingleLogData() : BACnetValue(kArms) {}

BACnetSingleLogData::BACnetSingleLogData(const BACnetAbstractSyntaxType& value) : BACnetSingleLogData() {
    TakeGivenValue(value);
}

BACnetSingleLogData::BACnetSingleLogData(std::uint32_t errorClass, std::uint32_t errorCode) : BACnetSingleLogData() {
    if (!SetFailure(errorClass, errorCode)) {
        BACNET_LOG_ERROR("failed to set failure");
    }
}

}  // namespace ZyrBACnetStack
