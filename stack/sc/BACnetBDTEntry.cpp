#include "stack/sc/BACnetBDTEntry.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetVariableLengthTag.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr auto kKeepRecord = BACnetMemberEncoder::FailureRecord::kKeepMemberRecord;

}  // namespace

namespace {

constexpr std::uint8_t kBbmdAddressTag = 0;
constexpr std::uint8_t kBroadcastMaskTag = 1;

}  // namespace

BACnetBDTEntry::BACnetBDTEntry() {
    BACnetBDTEntry::Reset();
}

BACnetBDTEntry::BACnetBDTEntry(const std::uint8_t* ipAddress, std::uint8_t ipAddressLength, std::uint16_t port,
                               const std::uint8_t* mask, std::uint8_t maskLength) {
    BACnetBDTEntry::Reset();
    if (SetBbmdAddress(ipAddress, ipAddressLength, port)) {
        SetBroadcastMask(mask, maskLength);
    }
}

void BACnetBDTEntry::Reset() {
    bbmdAddress_.Reset();
    broadcastMask_.Reset();
    BACnetObjectBase::Reset();
}

bool BACnetBDTEntry::SetBbmdAddress(const std::uint8_t* ipAddress, std::uint8_t length, std::uint16_t port) {
    if (ipAddress == nullptr || length < kIpv4Length || !bbmdAddress_.SetHostIpAddress(ipAddress, kIpv4Length)) {
        BACNET_LOG_ERROR("failed to set the ipAddress OctString");
        return false;
    }
    bbmdAddress_.SetContextTag(kBbmdAddressTag);
    SetValid(true);
    return bbmdAddress_.SetPort(port);
}

bool BACnetBDTEntry::SetBroadcastMask(const std::uint8_t* mask, std::uint8_t length) {
    if (mask == nullptr || length < kIpv4Length || !broadcastMask_.SetValue(mask, kIpv4Length)) {
        BACNET_LOG_ERROR("failed to set the broadcastMask OctString");
        broadcastMask_.Reset();
        return false;
    }
    broadcastMask_.SetContextTag(kBroadcastMaskTag);
    return true;
}

const std::uint8_t* BACnetBDTEntry::GetBbmdIpAddress() const {
    return bbmdAddress_.GetHost().IsIpAddress() ? bbmdAddress_.GetHost().GetIpAddress() : nullptr;
}

std::uint8_t BACnetBDTEntry::GetBbmdIpAddressLength() const {
    return GetBbmdIpAddress() != nullptr ? bbmdAddress_.GetHost().GetIpAddressLength() : 0;
}

const std::uint8_t* BACnetBDTEntry::GetBroadcastMask() const {
    return HasBroadcastMask() ? broadcastMask_.GetValue() : nullptr;
}

std::uint8_t BACnetBDTEntry::GetBroadcastMaskLength() const {
    return HasBroadcastMask() ? static_cast<std::uint8_t>(broadcastMask_.GetLength()) : 0;
}

std::uint16_t BACnetBDTEntry::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                     BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder members(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!members.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!members.Required(bbmdAddress_, kBbmdAddressTag, "Failed to decode bbmdAddress") ||
        !members.Optional(broadcastMask_, kBroadcastMaskTag, "Failed to decode broadcastMask")) {
        return 0;
    }
    bbmdAddress_.SetContextTag(kBbmdAddressTag);
    if (HasBroadcastMask() && broadcastMask_.GetLength() != kIpv4Length) {
        BACNET_LOG_ERROR("Invalid broadcastMask length");
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    SetValid(true);
    return members.Consumed();
}

std::uint16_t BACnetBDTEntry::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                     BACnetStackErrorContainer* errorContainer) const {
    if (!CheckEncodeArguments(buffer, capacity, errorContainer, BACNET_LOG_SITE, "Invalid BACnetBDTEntry object")) {
        return 0;
    }
    BACnetMemberEncoder members(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!members.Context(bbmdAddress_, kBbmdAddressTag, "Failed to encode bacnetIpAddress", kKeepRecord) ||
        (HasBroadcastMask() && !members.Context(broadcastMask_, kBroadcastMaskTag, "Failed to encode broadcastMask", kKeepRecord))) {
        return 0;
    }
    return members.Written();
}

std::uint16_t BACnetBDTEntry::GetEncodedLength() const {
    const std::uint16_t mask = HasBroadcastMask() ? broadcastMask_.GetEncodedLength() : 0;
    return static_cast<std::uint16_t>(bbmdAddress_.GetEncodedLength() + 2 + mask);
}

bool BACnetBDTEntry::IsEqual(const BACnetObjectBase* other) const {
    const auto* entry = AsSameDatatype(*this, other);
    return entry != nullptr && entry->bbmdAddress_.IsEqual(&bbmdAddress_) &&
           entry->HasBroadcastMask() == HasBroadcastMask() &&
           (!HasBroadcastMask() || entry->broadcastMask_.IsEqual(&broadcastMask_));
}

bool BACnetBDTEntry::GetElements(RenderableElementList& elements) const {
    RenderableValue::AddElement(elements, &bbmdAddress_, "bbmdAddress", kBbmdAddressTag, {});
    if (HasBroadcastMask()) {
        RenderableValue::AddElement(elements, &broadcastMask_, "broadcastMask", kBroadcastMaskTag, {});
    }
    return true;
}

}  // namespace ZyrBACnetStack
