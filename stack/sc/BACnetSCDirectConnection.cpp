#include "stack/sc/BACnetSCDirectConnection.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"
#include "stack/sc/BACnetSCStatusMembers.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint8_t kUriTag = 0;
constexpr std::uint8_t kStateTag = 1;
constexpr std::uint8_t kConnectTag = 2;
constexpr std::uint8_t kDisconnectTag = 3;
constexpr std::uint8_t kPeerAddressTag = 4;
constexpr std::uint8_t kPeerVmacTag = 5;
constexpr std::uint8_t kPeerUuidTag = 6;
constexpr std::uint8_t kErrorTag = 7;
constexpr std::uint8_t kDetailsTag = 8;
constexpr std::uint16_t kVmacLength = 6;
constexpr std::uint16_t kUuidLength = 16;
constexpr auto kKeepRecord = BACnetMemberEncoder::FailureRecord::kKeepMemberRecord;

// Sets an identifier member of exactly `expected` octets, logged at `site`.
bool SetFixedOctets(BACnetPrimitiveOctSTRING& member, const std::uint8_t* octets, std::uint16_t length,
                    std::uint16_t expected, std::uint8_t tagNumber, BACnetLogSite site, const char* invalidText,
                    const char* failureText) {
    if (octets == nullptr || length != expected) {
        BACNET_LOG_ERROR_AT(site, "%s", invalidText);
        return false;
    }
    if (!member.SetValue(octets, length)) {
        BACNET_LOG_ERROR_AT(site, "%s", failureText);
        return false;
    }
    member.SetContextTag(tagNumber);
    return true;
}

}  // namespace

BACnetSCDirectConnection::BACnetSCDirectConnection() {
    BACnetSCDirectConnection::Reset();
}

void BACnetSCDirectConnection::Reset() {
    // An empty URI and state 0 (not connected), so that a value whose URI or
    // state alone is set encodes.
    uri_.SetValue({}, 0);
    uri_.SetContextTag(kUriTag);
    connectionState_.SetValue(BACnetSCConnectionState::kNotConnected);
    connectionState_.SetContextTag(kStateTag);
    peerAddress_.Reset();
    peerVmac_.Reset();
    peerUuid_.Reset();
    error_.Reset();
    errorDetails_.Reset();
    connectTimestamp_ = BACnetSCStatusMembers::UnspecifiedDateTime();
    connectTimestamp_.SetContextTag(kConnectTag);
    disconnectTimestamp_ = BACnetSCStatusMembers::UnspecifiedDateTime();
    disconnectTimestamp_.SetContextTag(kDisconnectTag);
    BACnetObjectBase::Reset();
}

bool BACnetSCDirectConnection::SetConnectionUri(std::string_view uri) {
    if (!BACnetSCStatusMembers::SetText(uri_, uri, kUriTag)) {
        BACNET_LOG_ERROR("Failed to set connectionUri");
        return false;
    }
    SetValid(true);
    return true;
}

bool BACnetSCDirectConnection::SetConnectionState(std::uint32_t state) {
    if (!BACnetSCStatusMembers::SetConnectionState(connectionState_, state, kStateTag,
                                                   BACNET_LOG_SITE)) {
        return false;
    }
    SetValid(true);
    return true;
}

bool BACnetSCDirectConnection::SetConnectTimestamp(const BACnetDateTime& timestamp) {
    connectTimestamp_ = timestamp;
    connectTimestamp_.SetContextTag(kConnectTag);
    return timestamp.IsValid();
}

bool BACnetSCDirectConnection::SetPeerVmac(const std::uint8_t* vmac, std::uint16_t length) {
    return SetFixedOctets(peerVmac_, vmac, length, kVmacLength, kPeerVmacTag,
                          BACNET_LOG_SITE, "Invalid peerVmac",
                          "Failed to set peerVmac");
}

bool BACnetSCDirectConnection::SetPeerUuid(const std::uint8_t* uuid, std::uint16_t length) {
    return SetFixedOctets(peerUuid_, uuid, length, kUuidLength, kPeerUuidTag,
                          BACNET_LOG_SITE, "Invalid peerUuid",
                          "Failed to set peerUuid");
}

std::uint16_t BACnetSCDirectConnection::GetPeerVmacLength() const {
    return peerVmac_.IsValid() ? static_cast<std::uint16_t>(peerVmac_.GetLength()) : 0;
}

std::uint16_t BACnetSCDirectConnection::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                               BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder members(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!members.CheckArguments(nullptr)) {
        return 0;
    }
    Reset();
    using BACnetSCStatusMembers::DecodeOptionalConstructed;
    if (!members.Required(uri_, kUriTag, "Failed to decode connectionUri") ||
        !members.Required(connectionState_, kStateTag, "Failed to decode connectionState") ||
        !members.Required(connectTimestamp_, kConnectTag, "Failed to decode connectTimestamp") ||
        !members.Required(disconnectTimestamp_, kDisconnectTag, "Failed to decode disconnectTimestamp") ||
        !DecodeOptionalConstructed(members, peerAddress_, kPeerAddressTag, "Failed to decode peerAddress") ||
        !members.Optional(peerVmac_, kPeerVmacTag, "Failed to decode peerVmac") ||
        !members.Optional(peerUuid_, kPeerUuidTag, "Failed to decode peerUuid") ||
        !BACnetSCStatusMembers::DecodeErrorAndDetails(members, error_, kErrorTag, errorDetails_, kDetailsTag)) {
        SetValid(false);
        return 0;
    }
    connectTimestamp_.SetContextTag(kConnectTag);
    disconnectTimestamp_.SetContextTag(kDisconnectTag);
    const std::uint32_t state = GetConnectionState();
    if (BACnetSCStatusMembers::DropErrorOutsideErrorStates(state, error_, errorDetails_)) {
        BACNET_LOG_ERROR("Non-conformant BACnetSCDirectConnection: error/error-details present with "
                         "connectionState=[%u] (cl. 12.56.98: shall be absent) - dropped",
                         static_cast<unsigned>(state));
    }
    SetValid(true);
    return members.Consumed();
}

std::uint16_t BACnetSCDirectConnection::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                               BACnetStackErrorContainer* errorContainer) const {
    BACnetMemberEncoder members(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!members.CheckArguments(IsValid(), "Invalid BACnetSCDirectConnection",
                                BACnetMemberEncoder::ArgumentLog::kInvalidOnly)) {
        return 0;
    }
    const auto optional = [&](const BACnetObjectBase& member, std::uint8_t tagNumber) {
        return !member.IsValid() || members.Context(member, tagNumber, nullptr, kKeepRecord);
    };
    if (!members.Context(uri_, kUriTag, nullptr, kKeepRecord) ||
        !members.Context(connectionState_, kStateTag, nullptr, kKeepRecord) ||
        !members.Context(connectTimestamp_, kConnectTag, nullptr, kKeepRecord) ||
        !members.Context(disconnectTimestamp_, kDisconnectTag, nullptr, kKeepRecord) ||
        !optional(peerAddress_, kPeerAddressTag) || !optional(peerVmac_, kPeerVmacTag) ||
        !optional(peerUuid_, kPeerUuidTag) ||
        !BACnetSCStatusMembers::EncodeErrorAndDetails(members, GetConnectionState(), error_, kErrorTag, errorDetails_,
                                                      kDetailsTag, nullptr, nullptr)) {
        return 0;
    }
    return members.Written();
}

std::uint16_t BACnetSCDirectConnection::GetEncodedLength() const {
    const auto optional = [](const BACnetObjectBase& member, std::uint16_t brackets) {
        return member.IsValid() ? static_cast<std::uint16_t>(member.GetEncodedLength() + brackets) : std::uint16_t{0};
    };
    return static_cast<std::uint16_t>(
        uri_.GetEncodedLength() + connectionState_.GetEncodedLength() + connectTimestamp_.GetEncodedLength() +
        disconnectTimestamp_.GetEncodedLength() + 4 + optional(peerAddress_, 2) + optional(peerVmac_, 0) +
        optional(peerUuid_, 0) + BACnetSCStatusMembers::ErrorAndDetailsLength(GetConnectionState(), error_, errorDetails_));
}

bool BACnetSCDirectConnection::IsEqual(const BACnetObjectBase* other) const {
    const auto* connection = AsSameValue(*this, other);
    return connection != nullptr && connection->IsValid() == IsValid() && connection->uri_.IsEqual(&uri_) &&
           connection->connectionState_.IsEqual(&connectionState_) &&
           connection->connectTimestamp_.IsEqual(&connectTimestamp_) &&
           connection->disconnectTimestamp_.IsEqual(&disconnectTimestamp_) &&
           IsSameOptionalMember(peerAddress_, connection->peerAddress_) &&
           IsSameOptionalMember(peerVmac_, connection->peerVmac_) &&
           IsSameOptionalMember(peerUuid_, connection->peerUuid_) && IsSameOptionalMember(error_, connection->error_) &&
           IsSameOptionalMember(errorDetails_, connection->errorDetails_);
}

bool BACnetSCDirectConnection::GetElements(RenderableElementList& elements) const {
    RenderableValue::AddElement(elements, &uri_, "Uri", kUriTag, {});
    RenderableValue::AddElement(elements, &connectionState_, "ConnectionState", kStateTag, {});
    RenderableValue::AddElement(elements, &connectTimestamp_, "ConnectTimestamp", kConnectTag, {});
    RenderableValue::AddElement(elements, &disconnectTimestamp_, "DisconnectTimestamp", kDisconnectTag, {});
    const auto optional = [&](const BACnetObjectBase& member, const char* name, std::uint8_t tagNumber) {
        if (member.IsValid()) {
            RenderableValue::AddElement(elements, &member, name, tagNumber, {});
        }
    };
    optional(peerAddress_, "PeerAddress", kPeerAddressTag);
    optional(peerVmac_, "PeerVmac", kPeerVmacTag);
    optional(peerUuid_, "PeerUuid", kPeerUuidTag);
    BACnetSCStatusMembers::AddErrorAndDetailsElements(elements, GetConnectionState(), error_, kErrorTag, errorDetails_,
                                                      kDetailsTag);
    return true;
}

}  // namespace ZyrBACnetStack
