#pragma once

#include "stack/datatypes/BACnetLandingCall.h"
#include "stack/datatypes/BACnetSequenceField.h"
#include "stack/datatypes/BACnetSequenceValue.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/BACnetStackDatatype.h"

#include <array>

namespace ZyrBACnetStack {

// BACnetAssignedLandingCalls: the landing calls a lift serves [0], in
// order. Valid after a decode or an insertion.
class BACnetAssignedLandingCalls
    : public BACnetSequenceValue<BACnetAssignedLandingCalls, BACnetStackDatatype::kAssignedLandingCalls> {
    BACNET_SEQUENCE_VALUE_MEMBERS(BACnetAssignedLandingCalls)
public:
    static constexpr const char* kDecodeArgumentsText = "Invalid parameters";
    static constexpr const char* kInvalidText = "Invalid BACnetAssignedLandingCalls object";
    static constexpr BACnetMemberEncoder::ArgumentLog kEncodeArgumentLog = BACnetMemberEncoder::ArgumentLog::kAll;

    BACnetAssignedLandingCalls() { Reset(); }

    // Appends `call`, created on the heap, and takes it over in every case:
    // one that is null or not valid is refused (and deleted).
    bool InsertLandingCall(BACnetLandingCall* call);

    const BACnetSequenceOf<BACnetLandingCall>& GetLandingCalls() const { return landingCalls_; }

private:
    std::array<BACnetSequenceField, 1> Fields() const;

    BACnetSequenceOf<BACnetLandingCall> landingCalls_;
};

}  // namespace ZyrBACnetStack
