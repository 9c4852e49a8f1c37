#include "stack/datatypes/BACnetAddress.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetVariableLengthTag.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElement.h"
#include "stack/encoding/RenderableValue.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr auto kKeepRecord = BACnetMemberEncoder::FailureRecord::kKeepMemberRecord;

// A member in its application-tagged form. The primitive's own Decode, which
// also takes a context tag, decides what it refuses; a context tag it took
// is refused here with reject reason 4.
bool DecodeApplicationMember(BACnetMemberDecoder& members, BACnetPrimitiveBase& member, const char* failureText) {
    if (members.Remaining() == 0) {
        BACNET_LOG_ERROR_AT(members.Site(), "%s", failureText);
        RecordReject(members.Errors(), BACnetRejectReasonCode::kMissingRequiredParameter);
        return false;
    }
    if (!members.Plain(member, failureText)) {
        return false;
    }
    if (member.GetContextTag() != BACnetObjectBase::kNoContextTag) {
        BACNET_LOG_ERROR_AT(members.Site(), "%s", failureText);
        RecordReject(members.Errors(), BACnetRejectReasonCode::kInvalidTag);
        return false;
    }
    return true;
}

}  // namespace

BACnetAddress::BACnetAddress() {
    BACnetAddress::Reset();
}

BACnetAddress::BACnetAddress(std::uint16_t networkNumber, const std::uint8_t* mac, std::uint8_t macLength) {
    BACnetAddress::Reset();
    if (!SetAddress(networkNumber, mac, macLength)) {
        BACNET_LOG_ERROR("Failed to set the address");
    }
}

BACnetAddress::BACnetAddress(const BACnetAddress& other) : BACnetValue() {
    BACnetAddress::Reset();
    *this = other;
}

BACnetAddress& BACnetAddress::operator=(const BACnetAddress& other) {
    if (this == &other) {
        return *this;
    }
    networkNumber_.SetValid(networkNumber_.SetValue(other.networkNumber_.GetValue() & 0xFFFFu));
    const std::uint8_t macLength = other.GetMacAddressLength();
    macAddress_.SetValid(macAddress_.SetValue(macLength == 0 ? nullptr : other.macAddress_.GetValue(), macLength));
    BACnetObjectBase::operator=(other);
    return *this;
}

void BACnetAddress::Reset() {
    networkNumber_.Reset();
    macAddress_.Reset();
    BACnetObjectBase::Reset();
}

bool BACnetAddress::SetAddress(std::uint16_t networkNumber, const std::uint8_t* mac, std::uint8_t macLength) {
    const bool numberSet = networkNumber_.SetValue(networkNumber);
    const bool macSet = macAddress_.SetValue(mac, macLength);
    SetValid(numberSet && macSet);
    return IsValid();
}

const std::uint8_t* BACnetAddress::GetMacAddress() const {
    return macAddress_.GetLength() == 0 ? nullptr : macAddress_.GetValue();
}

std::uint16_t BACnetAddress::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                    BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder members(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!members.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!DecodeApplicationMember(members, networkNumber_, "Failed to decode networkNumber") ||
        !DecodeApplicationMember(members, macAddress_, "Failed to decode macAddress")) {
        return 0;
    }
    if (networkNumber_.GetValue() > kMaxNetworkNumber) {
        BACNET_LOG_ERROR("Invalid networkNumber=[%u], must be at most 65535",
                         static_cast<unsigned>(networkNumber_.GetValue()));
        RecordReject(errorContainer, BACnetRejectReasonCode::kParameterOutOfRange);
        return 0;
    }
    if (macAddress_.GetLength() > kMaxMacLength) {
        BACNET_LOG_ERROR("Invalid macAddress length=[%u], must be at most 255",
                         static_cast<unsigned>(macAddress_.GetLength()));
        RecordReject(errorContainer, BACnetRejectReasonCode::kParameterOutOfRange);
        return 0;
    }
    SetValid(true);
    return members.Consumed();
}

std::uint16_t BACnetAddress::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                    BACnetStackErrorContainer* errorContainer) const {
    if (!CheckEncodeArguments(buffer, capacity, errorContainer, BACNET_LOG_SITE, "Invalid BACnetAddress object")) {
        return 0;
    }
    BACnetMemberEncoder members(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!members.Plain(networkNumber_, "Failed to encode networkNumber", kKeepRecord) ||
        !members.Plain(macAddress_, "Failed to encode macAddress", kKeepRecord)) {
        return 0;
    }
    return members.Written();
}

std::uint16_t BACnetAddress::GetEncodedLength() const {
    return static_cast<std::uint16_t>(networkNumber_.GetEncodedLength() + macAddress_.GetEncodedLength());
}

bool BACnetAddress::IsEqual(const BACnetObjectBase* other) const {
    const auto* address = AsSameDatatype(*this, other);
    return address != nullptr && address->networkNumber_.GetValue() == networkNumber_.GetValue() &&
           address->macAddress_.IsEqual(&macAddress_);
}

bool BACnetAddress::GetElements(RenderableElementList& elements) const {
    RenderableValue::AddElement(elements, &networkNumber_, "NetworkNumber", RenderableElement::kNoContextTag, {});
    RenderableValue::AddElement(elements, &macAddress_, "MacAddress", RenderableElement::kNoContextTag, {});
    return true;
}

}  // namespace ZyrBACnetStack
