#pragma once

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetObjectPropertyAddress.h"
#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// ReadRange-Request (ANSI/ASHRAE 135 clause 21, confirmed service 26):
// objectIdentifier [0], propertyIdentifier [1], propertyArrayIndex [2]
// optional, then optionally one range: byPosition [3] (reference index,
// count), bySequenceNumber [6] (reference sequence number, count) or byTime
// [7] (reference date-time, count), the count an INTEGER16 other than 0.
// Without a range the whole list is read. The withdrawn range forms [4] and
// [5] are refused.
class BACnetReadRangeRequest : public BACnetValue<BACnetReadRangeRequest, BACnetStackDatatype::kReadRangeRequest,
                                                  BACnetObjectPropertyAddressOf<BACnetConfirmedServiceRequest>> {
    BACNET_LOG_CLASS(BACnetReadRangeRequest)
public:
    static constexpr std::uint32_t kServiceChoice = BACnetConfirmedServiceChoice::kReadRange;
    static constexpr std::uint8_t kByPosition = 3;
    static constexpr std::uint8_t kBySequenceNumber = 6;
    static constexpr std::uint8_t kByTime = 7;
    static constexpr std::uint8_t kNoRange = 255;
    static constexpr BACnetObjectPropertyAddressTexts kAddressTexts = {
        "Failed to decode objectIdentifier",
        "Failed to decode propertyIdentifier",
        nullptr,
        "Failed to encode objectIdentifier",
        "Failed to encode propertyIdentifier",
        "Failed to encode propertyArrayIndex",
        BACnetMemberEncoder::FailureRecord::kKeepMemberRecord,
    };

    // Empty and not valid, without a range.
    BACnetReadRangeRequest();
    BACnetReadRangeRequest(const BACnetReadRangeRequest& other) = default;
    BACnetReadRangeRequest& operator=(const BACnetReadRangeRequest& other) = default;
    ~BACnetReadRangeRequest() override = default;

    // Octets after the range's closing tag are left to the caller.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // The same address, range type, reference index, reference time and count.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }

    std::string GetName() const override { return "ReadRangeRequest"; }
    bool GetElements(RenderableElementList& elements) const override;

    // The address, as for ReadProperty, with no range: refused (logged) for
    // a type above 1023 or an instance above 4194303.
    bool SetReadRangeRequest(std::uint16_t objectType, std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                             bool useArrayIndex, std::uint32_t arrayIndex);
    // A range by position or sequence number (`rangeType` 3 or 6) or by time
    // (7, `referenceTime`); refused for another type, a count of 0 and a
    // time that is not valid.
    bool SetRange(std::uint8_t rangeType, std::uint32_t referenceIndex, const BACnetDateTime* referenceTime,
                  std::int16_t count);

    std::uint16_t GetObjectType() const { return objectIdentifier_.GetObjectType(); }
    std::uint32_t GetObjectInstance() const { return objectIdentifier_.GetObjectInstance(); }
    std::uint8_t GetRangeType() const { return rangeType_; }
    std::uint32_t GetReferenceIndex() const { return referenceIndex_.GetValue(); }
    const BACnetDateTime& GetReferenceTime() const { return referenceTime_; }
    std::int16_t GetCount() const { return static_cast<std::int16_t>(count_.GetValue()); }

private:
    bool HasRange() const;
    const BACnetObjectBase& Reference() const;

    BACnetPrimitiveUINT referenceIndex_;
    BACnetDateTime referenceTime_;
    BACnetPrimitiveINT count_;
    std::uint8_t rangeType_ = kNoRange;
};

}  // namespace ZyrBACnetStack
