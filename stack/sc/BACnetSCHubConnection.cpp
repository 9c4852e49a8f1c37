/*
 * Keeps the status of one hub connection: its state, two time stamps and, for the error states, an
 * error with details. The state governs the optional part, so Decode, Encode, GetEncodedLength and
 * GetElements all hand it to shared helpers that deal with the error and details.
 * SetConnectionState and Decode also remove an error that does not fit the state. Changing how
 * presence is decided in one of these paths means changing it in the others, or the announced
 * length and the written octets drift apart.
 */
#include "stack/sc/BACnetSCHubConnection.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/sc/BACnetSCStatusMembers.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint8_t kStateTag = 0;
constexpr std::uint8_t kConnectTag = 1;
constexpr std::uint8_t kDisconnectTag = 2;
constexpr std::uint8_t kErrorTag = 3;
constexpr std::uint8_t kDetailsTag = 4;
constexpr auto kKeepRecord = BACnetMemberEncoder::FailureRecord::kKeepMemberRecord;

using BACnetSCStatusMembers::StateCarriesError;

}  // namespace

BACnetSCHubConnection::BACnetSCHubConnection() {
    BACnetSCHubConnection::Reset();
}

void BACnetSCHubConnection::Reset() {
    BACnetObjectBase::Reset();
    connectionState_.SetValue(BACnetSCConnectionState::kNotConnected);
    connectionState_.SetContextTag(kStateTag);
    connectTimestamp_ = BACnetSCStatusMembers::UnspecifiedDateTime();
    connectTimestamp_.SetContextTag(kConnectTag);
    disconnectTimestamp_ = BACnetSCStatusMembers::UnspecifiedDateTime();
    disconnectTimestamp_.SetContextTag(kDisconnectTag);
    // The error and details are left without a context tag here; SetError and SetErrorDetails
    // supply it when there is something to carry.
    DropError();
    SetValid(true);
}

// After this both optional members read as absent, which is why the getters' results have to be
// checked for validity before use.
void BACnetSCHubConnection::DropError() {
    error_.Reset();
    errorDetails_.Reset();
}

// The helper checks and stores the state first, so a refused number changes neither the state nor
// the error. Moving from 2 to 3 keeps the error, while moving from 2 to 1 drops it together with
// the details.
bool BACnetSCHubConnection::SetConnectionState(std::uint32_t state) {
    if (!BACnetSCStatusMembers::SetConnectionState(connectionState_, state, kStateTag,
                                                   BACNET_LOG_SITE)) {
        return false;
    }
    if (!StateCarriesError(state)) {
        DropError();
    }
    SetValid(true);
    return true;
}

// Unlike SetConnectionState, this leaves the valid flag alone. After a failed Decode the value
// therefore stays invalid until the state is set, Reset runs or a later Decode succeeds.
bool BACnetSCHubConnection::SetConnectTimestamp(const BACnetDateTime& timestamp) {
    if (!timestamp.IsValid()) {
        BACNET_LOG_ERROR("Invalid connectTimestamp");
        return false;
    }
    connectTimestamp_ = timestamp;
    connectTimestamp_.SetContextTag(kConnectTag);
    return true;
}

bool BACnetSCHubConnection::SetDisconnectTimestamp(const BACnetDateTime& timestamp) {
    if (!timestamp.IsValid()) {
        BACNET_LOG_ERROR("Invalid disconnectTimestamp");
        return false;
    }
    disconnectTimestamp_ = timestamp;
    disconnectTimestamp_.SetContextTag(kDisconnectTag);
    return true;
}

// The current state is not consulted, so an error may be set before the state that carries it. A
// later change to a state without errors removes it again.
bool BACnetSCHubConnection::SetError(std::uint32_t errorClass, std::uint32_t errorCode) {
    if (!error_.SetError(errorClass, errorCode)) {
        BACNET_LOG_ERROR("Failed to set error errorClass=[%s] errorCode=[%s]",
                         BACnetLogName::ErrorClass(errorClass).Text(), BACnetLogName::ErrorCode(errorCode).Text());
        return false;
    }
    error_.SetContextTag(kErrorTag);
    return true;
}

bool BACnetSCHubConnection::SetErrorDetails(std::string_view details) {
    if (!BACnetSCStatusMembers::SetText(errorDetails_, details, kDetailsTag)) {
        BACNET_LOG_ERROR("Failed to set errorDetails");
        return false;
    }
    return true;
}

std::uint16_t BACnetSCHubConnection::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                            BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder members(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!members.CheckArguments("Invalid parameters")) {
        SetValid(false);
        return 0;
    }
    Reset();
    // Reset has just marked the value valid, so the flag is lowered at once. Each early return
    // below then leaves the value invalid without having to say so.
    SetValid(false);
    // The members are read in tag order and the first failure ends the chain. The optional error
    // and details come last, in one helper that is given both tags.
    if (!members.Required(connectionState_, kStateTag, "Failed to decode connectionState") ||
        !members.Required(connectTimestamp_, kConnectTag, "Failed to decode connectTimestamp") ||
        !members.Required(disconnectTimestamp_, kDisconnectTag, "Failed to decode disconnectTimestamp") ||
        !BACnetSCStatusMembers::DecodeErrorAndDetails(members, error_, kErrorTag, errorDetails_, kDetailsTag)) {
        return 0;
    }
    connectTimestamp_.SetContextTag(kConnectTag);
    disconnectTimestamp_.SetContextTag(kDisconnectTag);
    // The check has to wait until the state has been read from the buffer. A message in state 1
    // that carries an error is still accepted: the error is removed, a line is logged, and the
    // result still counts all that members consumed.
    const std::uint32_t state = GetConnectionState();
    if (BACnetSCStatusMembers::DropErrorOutsideErrorStates(state, error_, errorDetails_)) {
        BACNET_LOG_ERROR("Non-conformant BACnetSCHubConnection: error/error-details present with connectionState=[%u] "
                         "(cl. 12.56.88: shall be absent) - dropped",
                         static_cast<unsigned>(state));
    }
    SetValid(true);
    return members.Consumed();
}

std::uint16_t BACnetSCHubConnection::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                            BACnetStackErrorContainer* errorContainer) const {
    BACnetMemberEncoder members(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!members.CheckArguments(IsValid(), "Invalid BACnetSCHubConnection object")) {
        return 0;
    }
    // The state is passed along so that the helper can decide whether the optional part is
    // written. The chain ends at the first failure and the result is then 0, whatever has already
    // been put in the buffer.
    if (!members.Context(connectionState_, kStateTag, "Failed to encode connectionState", kKeepRecord) ||
        !members.Context(connectTimestamp_, kConnectTag, "Failed to encode connectTimestamp", kKeepRecord) ||
        !members.Context(disconnectTimestamp_, kDisconnectTag, "Failed to encode disconnectTimestamp", kKeepRecord) ||
        !BACnetSCStatusMembers::EncodeErrorAndDetails(members, GetConnectionState(), error_, kErrorTag, errorDetails_,
                                                      kDetailsTag, "Failed to encode error",
                                                      "Failed to encode errorDetails")) {
        return 0;
    }
    return members.Written();
}

// Each time stamp gets 2 extra octets for its opening and closing tag, while the state's own
// length already includes its tag. In state 0, without an error, that makes 2 + 12 + 12 = 26
// octets.
std::uint16_t BACnetSCHubConnection::GetEncodedLength() const {
    return static_cast<std::uint16_t>(
        connectionState_.GetEncodedLength() + connectTimestamp_.GetEncodedLength() + 2 +
        disconnectTimestamp_.GetEncodedLength() + 2 +
        BACnetSCStatusMembers::ErrorAndDetailsLength(GetConnectionState(), error_, errorDetails_));
}

bool BACnetSCHubConnection::IsEqual(const BACnetObjectBase* other) const {
    const auto* connection = AsSameValue(*this, other);
    return connection != nullptr && connection->connectionState_.IsEqual(&connectionState_) &&
           connection->connectTimestamp_.IsEqual(&connectTimestamp_) &&
           connection->disconnectTimestamp_.IsEqual(&disconnectTimestamp_) &&
           IsSameOptionalMember(error_, connection->error_) &&
           IsSameOptionalMember(errorDetails_, connection->errorDetails_);
}

// The elements are added in tag order, and the state is passed on so that the error and details
// follow the same rule as in Encode.
bool BACnetSCHubConnection::GetElements(RenderableElementList& elements) const {
    RenderableValue::AddElement(elements, &connectionState_, "ConnectionState", kStateTag, {});
    RenderableValue::AddElement(elements, &connectTimestamp_, "ConnectTimestamp", kConnectTag, {});
    RenderableValue::AddElement(elements, &disconnectTimestamp_, "DisconnectTimestamp", kDisconnectTag, {});
    BACnetSCStatusMembers::AddErrorAndDetailsElements(elements, GetConnectionState(), error_, kErrorTag, errorDetails_,
                                                      kDetailsTag);
    return true;
}

}  // namespace ZyrBACnetStack
