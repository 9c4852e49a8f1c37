#pragma once

#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetDeviceInstanceRange.h"
#include "stack/parameters/BACnetUnconfirmedServiceRequest.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ZyrBACnetStack {

// Who-Has-Request (ANSI/ASHRAE 135 clause 21, unconfirmed service 7): the
// optional device instance range [0] [1] (both or neither), then the object
// asked for, as objectIdentifier [2] or objectName [3].
class BACnetWhoHasRequest
    : public BACnetValue<BACnetWhoHasRequest, BACnetStackDatatype::kWhoHasRequest, BACnetUnconfirmedServiceRequest> {
    BACNET_LOG_CLASS(BACnetWhoHasRequest)
public:
    static constexpr std::uint32_t kServiceChoice = BACnetUnconfirmedServiceChoice::kWhoHas;

    // Which object the request names: the context tag of its member.
    static constexpr std::uint32_t kNoObject = 0;
    static constexpr std::uint32_t kObjectIdentifierChoice = 2;
    static constexpr std::uint32_t kObjectNameChoice = 3;

    // No limits, no object, not valid.
    BACnetWhoHasRequest();
    BACnetWhoHasRequest(const BACnetWhoHasRequest& other);
    // The limits through SetDeviceInstanceRangeLimits when the source has
    // both, a copy of its object, then its valid flag.
    BACnetWhoHasRequest& operator=(const BACnetWhoHasRequest& other);
    ~BACnetWhoHasRequest() override = default;

    // Octets after the object are left to the caller.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // A request without an object is not encoded (abort reason 0).
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }

    std::string GetName() const override { return "WhoHasRequest"; }
    bool GetElements(RenderableElementList& elements) const override;

    // As the Who-Is request's: both limits from 0 to 4194303, the low one not
    // above the high one; the request becomes valid.
    bool SetDeviceInstanceRangeLimits(std::uint32_t lowLimit, std::uint32_t highLimit);
    bool GetDeviceInstanceRangeLimits(std::uint32_t& lowLimit, std::uint32_t& highLimit) const {
        return range_.Get(lowLimit, highLimit);
    }
    // Whether the device with that instance is asked.
    bool IncludesDevice(std::uint32_t deviceInstance) const { return range_.Includes(deviceInstance); }

    // The object asked for, by the form the request uses; null otherwise.
    const BACnetPrimitiveObjectIdentifier* GetObjectIdentifier() const;
    const BACnetPrimitiveCharSTRING* GetObjectName() const;
    bool UsesObjectIdentifier() const { return objectChoice_ == kObjectIdentifierChoice; }
    bool UsesObjectName() const { return objectChoice_ == kObjectNameChoice; }

private:
    // Decodes the object of the choice `tagNumber` into a new member.
    template <class Object>
    bool DecodeObject(BACnetMemberDecoder& decoder, std::uint8_t tagNumber, const char* failureText);

    BACnetDeviceInstanceRange range_;
    std::unique_ptr<BACnetObjectBase> object_;
    std::uint32_t objectChoice_ = kNoObject;
};

}  // namespace ZyrBACnetStack
