/*
 * Declares a two-member value that is filled by decoding and read through const getters, with no
 * setters of its own. The tag and range constants are public and serve as the limits the
 * implementation tests against.
 */
#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetLifeSafetyEnumerations.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetLifeSafetyOperationInfo: which process [0] asked for which
// life-safety operation [1]. The request is 0 to 9 or a proprietary 64 to
// 65535; the reserved 10 to 63 and anything above 65535 are refused on
// decode with reject reason 6.
class BACnetLifeSafetyOperationInfo
    : public BACnetValue<BACnetLifeSafetyOperationInfo, BACnetStackDatatype::kLifeSafetyOperationInfo> {
    BACNET_LOG_CLASS(BACnetLifeSafetyOperationInfo)
public:
    // Used by Decode and Encode alike; changing one changes both directions of the encoding.
    static constexpr std::uint8_t kRequestingProcessIdentifierTag = 0;
    static constexpr std::uint8_t kRequestTag = 1;
    // Both ends of the reserved range are inclusive, so 9 and 64 lie just outside it.
    static constexpr std::uint32_t kFirstReservedRequest = 10;
    static constexpr std::uint32_t kLastReservedRequest = 63;
    // The highest accepted request. The limit needs its own test because the request is read as a
    // 32-bit number.
    static constexpr std::uint32_t kLastProprietaryRequest = 65535;

    BACnetLifeSafetyOperationInfo();

    // Returns the octets consumed, or 0 on failure with the object not marked valid.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "LifeSafetyOperationInfo"; }
    // "RequestingProcessIdentifier" and "Request".
    bool GetElements(RenderableElementList& elements) const override;

    // Both getters return references into this object, so a later Decode or Reset changes what
    // they show.
    const BACnetPrimitiveUINT& GetRequestingProcessIdentifier() const { return requestingProcessIdentifier_; }
    const BACnetLifeSafetyOperation& GetRequest() const { return request_; }

private:
    BACnetPrimitiveUINT requestingProcessIdentifier_;
    BACnetLifeSafetyOperation request_;
};

}  // namespace ZyrBACnetStack
