#pragma once

#include "stack/datatypes/BACnetError.h"
#include "stack/datatypes/BACnetObjectPropertyAddress.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetPropertyAccessResult: the outcome of reading one property, object
// identifier [0], property identifier [1], optional array index [2] and
// device identifier [3], then either the value read [4] or the error met
// [5]. Filled by decoding or copying only.
class BACnetPropertyAccessResult : public BACnetObjectPropertyAddress {
    BACNET_LOG_CLASS(BACnetPropertyAccessResult)
public:
    enum Choice : std::uint8_t { kPropertyValue = 4, kPropertyAccessError = 5, kNoChoice = 255 };

    BACnetPropertyAccessResult();
    BACnetPropertyAccessResult(const BACnetPropertyAccessResult& other) = default;
    BACnetPropertyAccessResult& operator=(const BACnetPropertyAccessResult& other) = default;
    ~BACnetPropertyAccessResult() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    BACnetObjectBase* Clone() const override;
    std::uint8_t GetDatatype() const override;
    // What Encode writes: the address members and the chosen arm with its
    // two tags.
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // The same address, the same device or none in both, the same arm and
    // an equal value or error in it.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "PropertyAccessResult"; }
    bool GetElements(RenderableElementList& elements) const override;

    bool HasDeviceIdentifier() const { return deviceIdentifier_.IsValid(); }
    const BACnetPrimitiveObjectIdentifier& GetDeviceIdentifier() const { return deviceIdentifier_; }
    std::uint8_t GetChoice() const { return choice_; }
    const BACnetAbstractSyntaxType& GetPropertyValue() const { return propertyValue_; }
    const BACnetError& GetPropertyAccessError() const { return propertyAccessError_; }

private:
    static constexpr std::uint8_t kDeviceIdentifierTag = 3;

    BACnetPrimitiveObjectIdentifier deviceIdentifier_;
    std::uint8_t choice_ = kNoChoice;
    BACnetAbstractSyntaxType propertyValue_;
    BACnetError propertyAccessError_;
};

}  // namespace ZyrBACnetStack
