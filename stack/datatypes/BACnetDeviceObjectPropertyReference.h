#pragma once

#include "stack/datatypes/BACnetObjectPropertyAddress.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetDeviceObjectPropertyReference: object identifier [0], property
// identifier [1], an optional array index [2] and an optional device
// identifier [3] for an object in another device.
class BACnetDeviceObjectPropertyReference
    : public BACnetValue<BACnetDeviceObjectPropertyReference, BACnetStackDatatype::kDeviceObjectPropertyReference,
                         BACnetObjectPropertyAddress> {
    BACNET_LOG_CLASS(BACnetDeviceObjectPropertyReference)
public:
    BACnetDeviceObjectPropertyReference();
    BACnetDeviceObjectPropertyReference(const BACnetDeviceObjectPropertyReference& other);
    BACnetDeviceObjectPropertyReference& operator=(const BACnetDeviceObjectPropertyReference& other);
    ~BACnetDeviceObjectPropertyReference() override = default;
    // Runs SetDeviceObjectPropertyReference; when it refuses, logs and stays
    // not valid.
    BACnetDeviceObjectPropertyReference(std::uint16_t objectType, std::uint32_t objectInstance,
                                        std::uint32_t propertyIdentifier, bool hasArrayIndex, std::uint32_t arrayIndex,
                                        bool hasDeviceIdentifier, std::uint32_t deviceInstance);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // The same object and property, the same index or none in both, and the
    // same device or none in both.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "DeviceObjectPropertyReference"; }
    bool GetElements(RenderableElementList& elements) const override;

    // Refuses an object type, object instance or device instance out of
    // range (the value is then not valid); an absent member holds no value.
    bool SetDeviceObjectPropertyReference(std::uint16_t objectType, std::uint32_t objectInstance,
                                          std::uint32_t propertyIdentifier, bool hasArrayIndex,
                                          std::uint32_t arrayIndex, bool hasDeviceIdentifier,
                                          std::uint32_t deviceInstance);

    // The reference of the compact text "objType,objInst,propId[,arrayIndex]"
    // (the first `length` characters of `text`): three or four unsigned
    // decimal fields, no device. A new object owned by the caller, or null
    // (logged) for a text that does not fit.
    static BACnetDeviceObjectPropertyReference* CreateFromCompactString(const char* text, std::uint32_t length);

    bool HasDeviceIdentifier() const { return deviceIdentifier_.IsValid(); }
    const BACnetPrimitiveObjectIdentifier& GetDeviceIdentifier() const { return deviceIdentifier_; }

private:
    static constexpr std::uint8_t kDeviceIdentifierTag = 3;

    BACnetPrimitiveObjectIdentifier deviceIdentifier_;
};

}  // namespace ZyrBACnetStack
