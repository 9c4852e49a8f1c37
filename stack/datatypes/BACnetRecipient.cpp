#include "stack/datatypes/BACnetRecipient.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"

#include <new>

namespace ZyrBACnetStack {

BACnetRecipient::BACnetRecipient() {
    BACnetRecipient::Reset();
}

BACnetRecipient::BACnetRecipient(const BACnetAddress& address) : BACnetRecipient() {
    if (!SetAddress(address)) {
        BACNET_LOG_ERROR("Failed to set the address");
    }
}

BACnetRecipient::BACnetRecipient(const BACnetRecipient& other) : BACnetRecipient() {
    *this = other;
}

BACnetRecipient& BACnetRecipient::operator=(const BACnetRecipient& other) {
    if (this == &other) {
        return *this;
    }
    bool set = false;
    if (other.device_.IsValid()) {
        set = SetDevice(other.device_);
        if (!set) {
            BACNET_LOG_ERROR_IN("operator=", "Failed to set the device");
        }
    } else if (other.address_.IsValid()) {
        set = SetAddress(other.address_);
        if (!set) {
            BACNET_LOG_ERROR_IN("operator=", "Failed to set the address");
        }
    } else {
        // A copy of an empty recipient is empty.
        Reset();
        return *this;
    }
    SetValid(set && other.IsValid());
    return *this;
}

bool BACnetRecipient::SetDevice(const BACnetPrimitiveObjectIdentifier& device) {
    if (!device.IsValid()) {
        BACNET_LOG_ERROR("Invalid device - cannot set an invalid device identifier as the recipient");
        return false;
    }
    address_.Reset();
    SetObjectIdentifierMember(device_, device.GetObjectType(), device.GetObjectInstance(), kDeviceTag);
    SetValid(true);
    return true;
}

bool BACnetRecipient::SetAddress(const BACnetAddress& address) {
    if (!address.IsValid()) {
        BACNET_LOG_ERROR("Invalid address - cannot set an invalid address as the recipient");
        return false;
    }
    device_.Reset();
    address_ = address;
    SetValid(true);
    return true;
}

std::uint16_t BACnetRecipient::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                      BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    BACnetTag tag;
    if (!decoder.PeekTag(tag)) {
        BACNET_LOG_ERROR_AT(decoder.Site(), "Unable to decode the choice tag");
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kOther);
        return 0;
    }
    if (tag.IsContextTag(kDeviceTag)) {
        if (!decoder.Required(device_, kDeviceTag, "Failed to decode device")) {
            return 0;
        }
    } else if (tag.IsContextTag(kAddressTag)) {
        if (!decoder.Required(address_, kAddressTag, "Failed to decode address")) {
            return 0;
        }
    } else {
        BACNET_LOG_ERROR_AT(decoder.Site(), "Invalid context tag choice=[%u]",
                            static_cast<unsigned>(tag.GetTagNumber()));
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetRecipient::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                      BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetRecipient object")) {
        return 0;
    }
    bool encoded = false;
    if (device_.IsValid()) {
        encoded = encoder.Context(device_, kDeviceTag, "Failed to encode device", Record::kKeepMemberRecord);
    } else if (address_.IsValid()) {
        encoded = encoder.Context(address_, kAddressTag, "Failed to encode address", Record::kKeepMemberRecord);
    } else {
        BACNET_LOG_ERROR_AT(encoder.Site(), "Both device and address are invalid and one must be valid");
        encoder.Errors()->SetAbort(BACnetAbortReasonCode::kOther);
    }
    return encoded ? encoder.Written() : 0;
}

std::uint16_t BACnetRecipient::GetEncodedLength() const {
    if (device_.IsValid()) {
        return device_.GetEncodedLength();
    }
    if (address_.IsValid()) {
        return static_cast<std::uint16_t>(address_.GetEncodedLength() + 2);
    }
    return 0;
}

void BACnetRecipient::Reset() {
    device_.Reset();
    address_.Reset();
    BACnetObjectBase::Reset();
}

bool BACnetRecipient::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    if (same == nullptr) {
        return false;
    }
    if (device_.IsValid()) {
        return same->device_.IsValid() && device_.IsEqual(&same->device_);
    }
    if (address_.IsValid()) {
        return !same->device_.IsValid() && same->address_.IsValid() && address_.IsEqual(&same->address_);
    }
    return false;
}

bool BACnetRecipient::GetElements(RenderableElementList& elements) const {
    if (device_.IsValid()) {
        AddContextElement(elements, device_, "Device", kDeviceTag);
        return true;
    }
    if (address_.IsValid()) {
        AddContextElement(elements, address_, "", kAddressTag);
        return true;
    }
    return false;
}

}  // namespace ZyrBACnetStack
