#pragma once

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetError.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ZyrBACnetStack {

// BACnetHealth: SEQUENCE { timestamp [0] BACnetDateTime, result [1] Error,
// property [2] BACnetPropertyIdentifier OPTIONAL, details [3]
// CharacterString OPTIONAL }: the value of the Network Port properties
// Current_Health and Command_Validation_Result.
class BACnetHealth : public BACnetValue<BACnetHealth, BACnetStackDatatype::kHealth> {
    BACNET_LOG_CLASS(BACnetHealth)
public:
    // 1 January 1970 00:00:00.00 UTC, result (security, success), valid.
    BACnetHealth();
    BACnetHealth(const BACnetHealth& other);
    BACnetHealth& operator=(const BACnetHealth& other);
    ~BACnetHealth() override;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // The octets Encode writes.
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "Health"; }
    bool GetElements(RenderableElementList& elements) const override;

    bool SetResult(std::uint32_t errorClass, std::uint32_t errorCode);
    bool SetProperty(std::uint32_t propertyIdentifier);
    // Refuses a text of 256 octets or more and keeps the details it had.
    bool SetDetails(std::string_view details);

    const BACnetDateTime& GetTimestamp() const { return timestamp_; }
    const BACnetError& GetResult() const { return result_; }
    bool HasProperty() const { return hasProperty_; }
    std::uint32_t GetProperty() const { return property_.GetValue(); }
    bool HasDetails() const { return hasDetails_; }
    std::string GetDetails() const { return details_.GetValue(); }

private:
    BACnetDateTime timestamp_;
    BACnetError result_;
    bool hasProperty_ = false;
    BACnetPropertyIdentifier property_;
    bool hasDetails_ = false;
    BACnetPrimitiveCharSTRING details_;
};

}  // namespace ZyrBACnetStack
