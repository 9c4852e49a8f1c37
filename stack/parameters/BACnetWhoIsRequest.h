#pragma once

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetDeviceInstanceRange.h"
#include "stack/parameters/BACnetUnconfirmedServiceRequest.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// Who-Is-Request (ANSI/ASHRAE 135 clause 21, unconfirmed service 8):
// deviceInstanceRangeLowLimit [0] and deviceInstanceRangeHighLimit [1],
// both or neither. Without limits it asks every device, and its service
// data are empty.
class BACnetWhoIsRequest
    : public BACnetValue<BACnetWhoIsRequest, BACnetStackDatatype::kWhoIsRequest, BACnetUnconfirmedServiceRequest> {
    BACNET_LOG_CLASS(BACnetWhoIsRequest)
public:
    static constexpr std::uint32_t kServiceChoice = BACnetUnconfirmedServiceChoice::kWhoIs;

    // No limits and not valid: a creator of a Who-Is for every device marks
    // it valid itself.
    BACnetWhoIsRequest();
    // Runs SetDeviceInstanceRangeLimits; logs when it refuses.
    BACnetWhoIsRequest(std::uint32_t lowLimit, std::uint32_t highLimit);
    // The limits go through SetDeviceInstanceRangeLimits when the source has
    // both; then the source's valid flag.
    BACnetWhoIsRequest(const BACnetWhoIsRequest& other);
    BACnetWhoIsRequest& operator=(const BACnetWhoIsRequest& other);
    ~BACnetWhoIsRequest() override = default;

    // Empty service data is a valid Who-Is without limits, for which the
    // result is 0 too; octets after the limits are left to the caller.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // Nothing, and nothing recorded, for a valid Who-Is without limits.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override { return range_.GetEncodedLength(); }
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }

    std::string GetName() const override { return "WhoIsRequest"; }
    // The limits; false without them.
    bool GetElements(RenderableElementList& elements) const override;

    // Both limits from 0 to 4194303, the low one not above the high one; the
    // request becomes valid. A refusal is logged and leaves the limits as
    // BACnetDeviceInstanceRange::Set describes.
    bool SetDeviceInstanceRangeLimits(std::uint32_t lowLimit, std::uint32_t highLimit);
    // False unless both limits are present.
    bool GetDeviceInstanceRangeLimits(std::uint32_t& lowLimit, std::uint32_t& highLimit) const {
        return range_.Get(lowLimit, highLimit);
    }
    // Whether the device with that instance is asked.
    bool IncludesDevice(std::uint32_t deviceInstance) const { return range_.Includes(deviceInstance); }

private:
    void CopyFrom(const BACnetWhoIsRequest& other);

    BACnetDeviceInstanceRange range_;
};

}  // namespace ZyrBACnetStack
