/*
 * Holds a host address that is either none, an IP address of 4 or 16 octets, or a UTF-8 name. Each
 * setter resets the object before filling its arm, so at most one arm carries a value. Copying
 * goes back through these setters, and Decode applies the same limits, so whatever decodes can
 * also be copied. The choice value doubles as the context tag on the wire.
 */
#include "stack/datatypes/BACnetHostAddress.h"

#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/BACnetVariableLengthTag.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

// Host names are UTF-8 (character set 0).
constexpr std::uint32_t kNameCharacterSet = 0;

// The length is the only sign of the address family: 4 octets for IPv4 and 16 for IPv6.
bool IsIpAddressLength(std::uint32_t length) {
    return length == 4 || length == 16;
}

}  // namespace

BACnetHostAddress::BACnetHostAddress() {
    BACnetHostAddress::Reset();
}

// The base is default-constructed and not copied; CopyFrom carries over the value and the context
// tag. A constructor has no result, so a copy that failed shows only in its validity.
BACnetHostAddress::BACnetHostAddress(const BACnetHostAddress& other) : BACnetObjectBase() {
    BACnetHostAddress::Reset();
    CopyFrom(other);
}

BACnetHostAddress& BACnetHostAddress::operator=(const BACnetHostAddress& other) {
    // Needed because the setters reset the arm first: on self-assignment they would clear the very
    // octets or name they are about to read.
    if (this != &other) {
        CopyFrom(other);
    }
    return *this;
}

// Returns false only when a valid source could not be copied. An invalid source is not an error:
// the target is reset, and neither the source's partial value nor its context tag is taken over.
bool BACnetHostAddress::CopyFrom(const BACnetHostAddress& other) {
    if (!other.IsValid()) {
        Reset();
        return true;
    }
    bool copied = false;
    switch (other.choice_) {
        case kNone:
            copied = SetNone();
            break;
        case kIpAddress:
            // The cast loses nothing, because a valid address has 4 or 16 octets; both
            // SetIpAddress and Decode make sure of that.
            copied = SetIpAddress(other.ipAddress_.GetValue(), static_cast<std::uint8_t>(other.ipAddress_.GetLength()));
            break;
        case kName:
            copied = SetHostAddressName(other.name_.GetValue());
            break;
        default:
            BACNET_LOG_ERROR_IN("operator=", "invalid type");
            return false;
    }
    // Has to come after the setters, since each of them runs Reset on this object.
    SetContextTag(other.GetContextTag());
    return copied;
}

// The caller owns the result, which is null when the object cannot be allocated.
BACnetObjectBase* BACnetHostAddress::Clone() const {
    auto* copy = new (std::nothrow) BACnetHostAddress(*this);
    if (copy == nullptr) {
        BACNET_LOG_ERROR("Not enough memory to clone a HostAddress");
    }
    return copy;
}

void BACnetHostAddress::Reset() {
    // kNone is also the state after a reset, so the choice alone does not tell an empty object
    // from a deliberate none. SetNone differs by marking the object valid.
    choice_ = kNone;
    none_.Reset();
    ipAddress_.Reset();
    name_.Reset();
    BACnetObjectBase::Reset();
}

bool BACnetHostAddress::SetNone() {
    Reset();
    choice_ = kNone;
    // This arm has no value to store, so nothing else would mark it; its tag and validity are set
    // by hand.
    none_.SetContextTag(kNone);
    none_.SetValid(true);
    SetValid(true);
    return true;
}

// `octets` must not point into this object's own address, which Reset clears before it is read. A
// wrong length is refused before the reset and leaves the old value; null octets are noticed after
// it, when the old value is already gone.
bool BACnetHostAddress::SetIpAddress(const std::uint8_t* octets, std::uint8_t length) {
    if (!IsIpAddressLength(length)) {
        BACNET_LOG_ERROR("Invalid ipAddressLength=[%u], must be 4 (IPv4) or 16 (IPv6)", static_cast<unsigned>(length));
        return false;
    }
    Reset();
    choice_ = kIpAddress;
    if (octets == nullptr || !ipAddress_.SetValue(octets, length)) {
        BACNET_LOG_ERROR("failed to set the ipAddress OctString");
        return false;
    }
    ipAddress_.SetContextTag(kIpAddress);
    SetValid(true);
    return true;
}

// The old value is lost even when the name is refused, because the reset comes first. For the same
// reason `name` must not be a view of this object's own name.
bool BACnetHostAddress::SetHostAddressName(std::string_view name) {
    Reset();
    choice_ = kName;
    if (!name_.SetValue(name, static_cast<std::int32_t>(kNameCharacterSet))) {
        BACNET_LOG_ERROR("failed to set the host name");
        return false;
    }
    name_.SetContextTag(kName);
    SetValid(true);
    return true;
}

// Null when another arm is chosen, since the setters and Decode reset all arms first. The caller
// does not own the octets and must not use them after this object changes.
const std::uint8_t* BACnetHostAddress::GetIpAddress() const {
    return ipAddress_.IsValid() && ipAddress_.GetLength() > 0 ? ipAddress_.GetValue() : nullptr;
}

std::uint8_t BACnetHostAddress::GetIpAddressLength() const {
    return static_cast<std::uint8_t>(ipAddress_.GetLength());
}

// An empty name also gives null, so a caller cannot tell it from a missing name by this method
// alone.
const char* BACnetHostAddress::GetHostName() const {
    return name_.IsValid() && name_.GetLength() > 0 ? name_.GetCString() : nullptr;
}

std::uint32_t BACnetHostAddress::GetHostNameLength() const {
    return name_.GetLength();
}

std::uint32_t BACnetHostAddress::GetHostNameCharacterSet() const {
    return name_.GetCharacterSet();
}

std::uint16_t BACnetHostAddress::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                        BACnetStackErrorContainer* errorContainer) {
    if (buffer == nullptr || length == 0) {
        BACNET_LOG_ERROR("Invalid parameters");
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    Reset();
    BACnetTag tag;
    // Read only to learn the arm. The tag's length is not added to anything, because each arm
    // decodes from the start of the buffer, tag included. An IPv4 address, 0x1C and four octets,
    // therefore gives 5; an IPv6 address, 0x1D 0x10 and sixteen octets, gives 18.
    if (tag.Decode(buffer, length, errorContainer) == 0) {
        BACNET_LOG_ERROR("Failed to decode the tag");
        return 0;
    }
    std::uint16_t used = 0;
    switch (tag.GetTagNumber()) {
        case kNone:
            used = none_.DecodeWithContext(buffer, length, errorContainer, kNone, false);
            if (used == 0) {
                BACNET_LOG_ERROR("Failed to decode the none hostAddress");
                return 0;
            }
            break;
        case kIpAddress:
            used = ipAddress_.DecodeWithContext(buffer, length, errorContainer, kIpAddress, false);
            if (used == 0) {
                BACNET_LOG_ERROR("Failed to decode the ipAddress hostAddress");
                return 0;
            }
            // An octet string may have any length on the wire, so one that decoded correctly can
            // still be no IP address.
            if (!IsIpAddressLength(ipAddress_.GetLength())) {
                BACNET_LOG_ERROR("Invalid decoded ipAddress length=[%u], must be 4 (IPv4) or 16 (IPv6)",
                                 static_cast<unsigned>(ipAddress_.GetLength()));
                RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
                return 0;
            }
            break;
        case kName:
            used = name_.DecodeWithContext(buffer, length, errorContainer, kName, false);
            if (used == 0) {
                BACNET_LOG_ERROR("Failed to decode the name hostAddress");
                return 0;
            }
            // What SetHostAddressName refuses, so that every copy holds the same name.
            if (name_.GetCharacterSet() != kNameCharacterSet) {
                BACNET_LOG_ERROR("Invalid decoded name character set=[%u], must be 0 (UTF-8)",
                                 static_cast<unsigned>(name_.GetCharacterSet()));
                RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
                return 0;
            }
            if (name_.GetLength() > BACnetPrimitiveCharSTRING::kMaxSetLength) {
                BACNET_LOG_ERROR("Invalid decoded name length=[%u], must be at most %u",
                                 static_cast<unsigned>(name_.GetLength()),
                                 static_cast<unsigned>(BACnetPrimitiveCharSTRING::kMaxSetLength));
                RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
                return 0;
            }
            break;
        default:
            BACNET_LOG_ERROR("Invalid type of host address");
            return 0;
    }
    // Set only after the arm has passed its checks. Until then the choice is the kNone left by
    // Reset, and the object is not marked valid.
    choice_ = tag.GetTagNumber();
    SetValid(true);
    return used;
}

std::uint16_t BACnetHostAddress::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                        BACnetStackErrorContainer* errorContainer) const {
    if (!CheckEncodeArguments(buffer, capacity, errorContainer, BACNET_LOG_SITE, "Invalid BACnetHostAddress object")) {
        return 0;
    }
    std::uint16_t written = 0;
    // A CHOICE adds no octets of its own, so the chosen arm's tagged encoding is the entire
    // result, and its length is returned unchanged, 0 on failure.
    switch (choice_) {
        case kNone:
            written = none_.EncodeWithContext(buffer, capacity, errorContainer, kNone);
            if (written == 0) {
                BACNET_LOG_ERROR("Failed to encode BACnetHostAddress none");
            }
            return written;
        case kIpAddress:
            written = ipAddress_.EncodeWithContext(buffer, capacity, errorContainer, kIpAddress);
            if (written == 0) {
                BACNET_LOG_ERROR("Failed to encode BACnetHostAddress ipAddress");
            }
            return written;
        case kName:
            written = name_.EncodeWithContext(buffer, capacity, errorContainer, kName);
            if (written == 0) {
                BACNET_LOG_ERROR("Failed to encode BACnetHostAddress name");
            }
            return written;
        default:
            BACNET_LOG_ERROR("Invalid type");
            return 0;
    }
}

// No extra octets are added for the context tags: such a small tag number fits into the first
// octet, just as an application tag does. Validity is not looked at, so a reset object reports the
// length of none.
std::uint16_t BACnetHostAddress::GetEncodedLength() const {
    switch (choice_) {
        case kNone:
            return none_.GetEncodedLength();
        case kIpAddress:
            return ipAddress_.GetEncodedLength();
        case kName:
            return name_.GetEncodedLength();
        default:
            return 0;
    }
}

bool BACnetHostAddress::IsEqual(const BACnetObjectBase* other) const {
    const auto* host = AsSameDatatype(*this, other);
    // Different choices are unequal at once, so the switch below compares arms of the same kind.
    if (host == nullptr || host->choice_ != choice_) {
        return false;
    }
    switch (choice_) {
        case kNone:
            // This arm carries no value, so equal choices are enough.
            return true;
        case kIpAddress:
            return ipAddress_.IsEqual(&host->ipAddress_);
        case kName:
            return name_.IsEqual(&host->name_);
        default:
            return false;
    }
}

// Adds exactly one element, the chosen arm, under the tag it has on the wire.
bool BACnetHostAddress::GetElements(RenderableElementList& elements) const {
    switch (choice_) {
        case kNone:
            RenderableValue::AddElement(elements, &none_, "None", kNone, {});
            return true;
        case kIpAddress:
            RenderableValue::AddElement(elements, &ipAddress_, "IpAddress", kIpAddress, {});
            return true;
        case kName:
            RenderableValue::AddElement(elements, &name_, "Name", kName, {});
            return true;
        default:
            return false;
    }
}

}  // namespace ZyrBACnetStack
