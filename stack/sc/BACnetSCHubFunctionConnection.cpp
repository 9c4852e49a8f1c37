/*
 * Holds one peer's entry of the hub function's connection status and converts it to and from its
 * BACnet encoding. Decode and Encode walk the members in the same tag order, 0 to 7, and stop at
 * the first one that fails. The connection state comes first because it decides what the helper
 * functions in BACnetSCStatusMembers do with the optional error and its details. Decode marks the
 * record valid itself; after the setters the caller has to do that, or Encode refuses the record.
 */
#include "stack/sc/BACnetSCHubFunctionConnection.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElement.h"
#include "stack/encoding/RenderableValue.h"
#include "stack/sc/BACnetSCStatusMembers.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint8_t kStateTag = 0;
constexpr std::uint8_t kConnectTag = 1;
constexpr std::uint8_t kDisconnectTag = 2;
constexpr std::uint8_t kPeerAddressTag = 3;
constexpr std::uint8_t kPeerVmacTag = 4;
constexpr std::uint8_t kPeerUuidTag = 5;
constexpr std::uint8_t kErrorTag = 6;
constexpr std::uint8_t kDetailsTag = 7;
constexpr auto kKeepRecord = BACnetMemberEncoder::FailureRecord::kKeepMemberRecord;

// Copies `source` into `member` under `tagNumber`, validity included.
template <class Member>
bool CopyMember(Member& member, const Member& source, std::uint8_t tagNumber) {
    // The assignment replaces the whole member, so the tag has to be set after it. Validity is
    // written last and follows the source: copying an invalid timestamp leaves an invalid member
    // and returns false.
    member = source;
    member.SetContextTag(tagNumber);
    member.SetValid(source.IsValid());
    return source.IsValid();
}

bool CopyOctets(BACnetPrimitiveOctSTRING& member, const std::uint8_t* octets, std::uint16_t length,
                std::uint8_t tagNumber) {
    // The tag is set even when the octets are refused; the result tells whether the value was
    // taken.
    const bool set = member.SetValue(octets, length);
    member.SetContextTag(tagNumber);
    return set;
}

}  // namespace

BACnetSCHubFunctionConnection::BACnetSCHubFunctionConnection() {
    // Virtual dispatch does not reach derived classes during construction; the qualified name says
    // that this class's own Reset is meant.
    BACnetSCHubFunctionConnection::Reset();
}

void BACnetSCHubFunctionConnection::Reset() {
    connectionState_.Reset();
    connectTimestamp_.Reset();
    disconnectTimestamp_.Reset();
    peerAddress_.Reset();
    peerVmac_.Reset();
    peerUuid_.Reset();
    error_.Reset();
    errorDetails_.Reset();
    BACnetObjectBase::Reset();
}

bool BACnetSCHubFunctionConnection::SetConnectionState(std::uint32_t state) {
    const bool set = connectionState_.SetValue(state);
    connectionState_.SetContextTag(kStateTag);
    return set;
}

bool BACnetSCHubFunctionConnection::SetConnectTimestamp(const BACnetDateTime& timestamp) {
    return CopyMember(connectTimestamp_, timestamp, kConnectTag);
}

bool BACnetSCHubFunctionConnection::SetDisconnectTimestamp(const BACnetDateTime& timestamp) {
    return CopyMember(disconnectTimestamp_, timestamp, kDisconnectTag);
}

bool BACnetSCHubFunctionConnection::SetPeerAddress(const BACnetHostNPort& address) {
    return CopyMember(peerAddress_, address, kPeerAddressTag);
}

bool BACnetSCHubFunctionConnection::SetPeerVmac(const std::uint8_t* vmac, std::uint16_t length) {
    return CopyOctets(peerVmac_, vmac, length, kPeerVmacTag);
}

bool BACnetSCHubFunctionConnection::SetPeerUuid(const std::uint8_t* uuid, std::uint16_t length) {
    return CopyOctets(peerUuid_, uuid, length, kPeerUuidTag);
}

std::uint16_t BACnetSCHubFunctionConnection::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                    BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder members(buffer, length, errorContainer, BACNET_LOG_SITE);
    // Arguments are checked before the reset, so a call refused here leaves the earlier contents
    // as they were.
    if (!members.CheckArguments(nullptr)) {
        return 0;
    }
    // Nothing of an earlier value may survive a decode. If a member below fails, the ones before
    // it may already be filled, but the record stays not valid because SetValid(true) is not
    // reached.
    Reset();
    if (!members.Required(connectionState_, kStateTag, "decode connectionState") ||
        !members.Required(connectTimestamp_, kConnectTag, "decode connectTimestamp") ||
        !members.Required(disconnectTimestamp_, kDisconnectTag, "decode disconnectTimestamp") ||
        !members.Required(peerAddress_, kPeerAddressTag, "decode peerAddress") ||
        !members.Required(peerVmac_, kPeerVmacTag, "decode peerVmac") ||
        !members.Required(peerUuid_, kPeerUuidTag, "decode peerUuid") ||
        !BACnetSCStatusMembers::DecodeErrorAndDetails(members, error_, kErrorTag, errorDetails_, kDetailsTag)) {
        return 0;
    }
    // A decoded record ends up with the same context tags on its constructed members as one filled
    // by the setters.
    connectTimestamp_.SetContextTag(kConnectTag);
    disconnectTimestamp_.SetContextTag(kDisconnectTag);
    peerAddress_.SetContextTag(kPeerAddressTag);
    const std::uint32_t state = GetConnectionState();
    // A peer that sends an error with a state that does not allow one is tolerated: the pair is
    // dropped and logged, and the record still becomes valid. The check needs the decoded state,
    // so it comes after the chain above.
    if (BACnetSCStatusMembers::DropErrorOutsideErrorStates(state, error_, errorDetails_)) {
        BACNET_LOG_ERROR("Non-conformant BACnetSCHubFunctionConnection: error/error-details present with "
                         "connectionState=[%u] (cl. 12.56.93: shall be absent) - dropped",
                         static_cast<unsigned>(state));
    }
    SetValid(true);
    // The count includes the octets of a dropped error pair, so a caller reading a list finds the
    // next element at the right place.
    return members.Consumed();
}

std::uint16_t BACnetSCHubFunctionConnection::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                    BACnetStackErrorContainer* errorContainer) const {
    BACnetMemberEncoder members(buffer, capacity, errorContainer,
                                BACNET_LOG_SITE);
    if (!members.CheckArguments(IsValid(), "Invalid BACnetSCHubFunctionConnection",
                                BACnetMemberEncoder::ArgumentLog::kInvalidOnly)) {
        return 0;
    }
    // A result of 0 means failure, and the buffer may then already hold the members written before
    // the one that failed.
    if (!members.Context(connectionState_, kStateTag, nullptr, kKeepRecord) ||
        !members.Context(connectTimestamp_, kConnectTag, nullptr, kKeepRecord) ||
        !members.Context(disconnectTimestamp_, kDisconnectTag, nullptr, kKeepRecord) ||
        !members.Context(peerAddress_, kPeerAddressTag, nullptr, kKeepRecord) ||
        !members.Context(peerVmac_, kPeerVmacTag, nullptr, kKeepRecord) ||
        !members.Context(peerUuid_, kPeerUuidTag, nullptr, kKeepRecord) ||
        !BACnetSCStatusMembers::EncodeErrorAndDetails(members, GetConnectionState(), error_, kErrorTag, errorDetails_,
                                                      kDetailsTag, nullptr, nullptr)) {
        return 0;
    }
    return members.Written();
}

std::uint16_t BACnetSCHubFunctionConnection::GetEncodedLength() const {
    // Each constructed member is wrapped in an opening and a closing tag of one octet each, as its
    // tag number is below 15. The two timestamps and the peer address therefore add 3 * 2 = 6
    // octets; the primitive members get no such addition. The error pair is counted by state, in
    // line with Encode.
    return static_cast<std::uint16_t>(
        connectionState_.GetEncodedLength() + connectTimestamp_.GetEncodedLength() + 2 +
        disconnectTimestamp_.GetEncodedLength() + 2 + peerAddress_.GetEncodedLength() + 2 +
        peerVmac_.GetEncodedLength() + peerUuid_.GetEncodedLength() +
        BACnetSCStatusMembers::ErrorAndDetailsLength(GetConnectionState(), error_, errorDetails_));
}

bool BACnetSCHubFunctionConnection::IsEqual(const BACnetObjectBase* other) const {
    // A null result ends the comparison before it is dereferenced. The optional members go through
    // IsSameOptionalMember, since they may be absent on either side.
    const auto* connection = AsSameValue(*this, other);
    return connection != nullptr && connection->connectionState_.IsEqual(&connectionState_) &&
           connection->connectTimestamp_.IsEqual(&connectTimestamp_) &&
           connection->disconnectTimestamp_.IsEqual(&disconnectTimestamp_) &&
           connection->peerAddress_.IsEqual(&peerAddress_) && connection->peerVmac_.IsEqual(&peerVmac_) &&
           connection->peerUuid_.IsEqual(&peerUuid_) && IsSameOptionalMember(error_, connection->error_) &&
           IsSameOptionalMember(errorDetails_, connection->errorDetails_);
}

bool BACnetSCHubFunctionConnection::GetElements(RenderableElementList& elements) const {
    constexpr auto kNoTag = RenderableElement::kNoContextTag;
    // Elements are listed in encoding order without context tags; the state again decides about
    // the error pair.
    RenderableValue::AddElement(elements, &connectionState_, "ConnectionState", kNoTag, {});
    RenderableValue::AddElement(elements, &connectTimestamp_, "ConnectTimestamp", kNoTag, {});
    RenderableValue::AddElement(elements, &disconnectTimestamp_, "DisconnectTimestamp", kNoTag, {});
    RenderableValue::AddElement(elements, &peerAddress_, "PeerAddress", kNoTag, {});
    RenderableValue::AddElement(elements, &peerVmac_, "PeerVmac", kNoTag, {});
    RenderableValue::AddElement(elements, &peerUuid_, "PeerUuid", kNoTag, {});
    BACnetSCStatusMembers::AddErrorAndDetailsElements(elements, GetConnectionState(), error_, kNoTag, errorDetails_,
                                                      kNoTag);
    return true;
}

}  // namespace ZyrBACnetStack
