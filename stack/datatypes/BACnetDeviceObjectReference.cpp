/*
 * Implements a reference to an object, with or without the device that holds it. Presence of the
 * device is not stored in a flag but read from the validity of its member, and encoding, length
 * and rendering all branch on that. The setter and Decode both fill the device first and the
 * object second, then mark the whole value valid. Encode writes the same order and refuses a value
 * that is not valid.
 */
#include "stack/datatypes/BACnetDeviceObjectReference.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"

#include <new>

namespace ZyrBACnetStack {

BACnetDeviceObjectReference::BACnetDeviceObjectReference() {
    BACnetDeviceObjectReference::Reset();
}

BACnetDeviceObjectReference::BACnetDeviceObjectReference(bool hasDeviceIdentifier, std::uint32_t deviceInstance,
                                                         std::uint16_t objectType, std::uint32_t objectInstance)
    : BACnetDeviceObjectReference() {
    // The delegated constructor has already reset the members, so after a refusal the object still
    // exists and the caller has to test IsValid.
    if (!SetDeviceObjectReference(hasDeviceIdentifier, deviceInstance, objectType, objectInstance)) {
        BACNET_LOG_ERROR("Failed to set the device object reference");
    }
}

bool BACnetDeviceObjectReference::SetDeviceObjectReference(bool hasDeviceIdentifier, std::uint32_t deviceInstance,
                                                           std::uint16_t objectType, std::uint32_t objectInstance) {
    // Cleared first so that each early return leaves the value not valid. If the object identifier
    // is refused, the new device identifier is already stored, and HasDeviceIdentifier can then be
    // true on a value that is not valid.
    SetValid(false);
    if (!SetOptionalDeviceIdentifier(deviceIdentifier_, hasDeviceIdentifier, deviceInstance, kDeviceIdentifierTag,
                                     BACNET_LOG_SITE)) {
        return false;
    }
    if (!SetObjectIdentifierMember(objectIdentifier_, objectType, objectInstance, kObjectIdentifierTag)) {
        BACNET_LOG_ERROR("Failed to set the object identifier");
        return false;
    }
    SetValid(true);
    return true;
}

std::uint16_t BACnetDeviceObjectReference::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                  BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    // The device has the lower tag and comes first. When the data begins with tag 1, the device is
    // simply absent and the object identifier is read from the same place; a device that is
    // present but malformed ends the decoding.
    if (!decoder.Optional(deviceIdentifier_, kDeviceIdentifierTag, "deviceIdentifier is present but malformed") ||
        !decoder.Required(objectIdentifier_, kObjectIdentifierTag, "Failed to decode objectIdentifier")) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetDeviceObjectReference::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                  BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    // An identifier with one of these tags takes 5 octets in BACnet encoding, one for the tag and
    // four for the content, so the result is 5 octets without a device and 10 with one. A return
    // of 0 means failure.
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetDeviceObjectReference object") ||
        (HasDeviceIdentifier() && !encoder.Context(deviceIdentifier_, kDeviceIdentifierTag,
                                                   "Unable to encode the deviceIdentifer", Record::kAbortOther)) ||
        !encoder.Context(objectIdentifier_, kObjectIdentifierTag, "Unable to encode the objectIdentifier",
                         Record::kAbortOther)) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetDeviceObjectReference::GetEncodedLength() const {
    // Must follow the same presence test as Encode, or the length would not match what is written.
    const std::uint16_t device = HasDeviceIdentifier() ? deviceIdentifier_.GetEncodedLength() : 0;
    return static_cast<std::uint16_t>(device + objectIdentifier_.GetEncodedLength());
}

void BACnetDeviceObjectReference::Reset() {
    BACnetObjectBase::Reset();
    deviceIdentifier_.Reset();
    objectIdentifier_.Reset();
}

bool BACnetDeviceObjectReference::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    // A reference with a device differs from one without, even when both name the same object.
    return same != nullptr && IsSameOptionalMember(deviceIdentifier_, same->deviceIdentifier_) &&
           objectIdentifier_.IsEqual(&same->objectIdentifier_);
}

bool BACnetDeviceObjectReference::GetElements(RenderableElementList& elements) const {
    if (HasDeviceIdentifier()) {
        AddContextElement(elements, deviceIdentifier_, "DeviceIdentifier", kDeviceIdentifierTag);
    }
    // Added whether or not a device is present, so it is the first element for a reference without
    // a device and the second otherwise.
    AddContextElement(elements, objectIdentifier_, "", kObjectIdentifierTag);
    return true;
}

}  // namespace ZyrBACnetStack
