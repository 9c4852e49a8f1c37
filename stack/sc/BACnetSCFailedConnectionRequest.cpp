/*
 * Holds one record of a failed BACnet/SC connection attempt and converts it to and from its tagged
 * octets. Each setter checks its input first and changes the member only when the input is
 * accepted, so a refused call leaves the earlier value readable. Decode starts from Reset and
 * reads the members in tag order, while Encode writes them in the same order and leaves out
 * optional members that are empty. GetEncodedLength has to follow the same presence tests as
 * Encode. The valid flag links these paths: a failed Decode clears it, Encode checks it first, and
 * a successful setter raises it again.
 */
#include "stack/sc/BACnetSCFailedConnectionRequest.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/sc/BACnetSCStatusMembers.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint8_t kTimestampTag = 0;
constexpr std::uint8_t kPeerAddressTag = 1;
constexpr std::uint8_t kPeerVmacTag = 2;
constexpr std::uint8_t kPeerUuidTag = 3;
constexpr std::uint8_t kErrorTag = 4;
constexpr std::uint8_t kDetailsTag = 5;
constexpr auto kKeepRecord = BACnetMemberEncoder::FailureRecord::kKeepMemberRecord;

// Length zero is the only sign of absence, so no separate flag has to be kept in step with the
// octets. Encode and GetEncodedLength both ask this question for the VMAC and the UUID.
bool IsPresent(const BACnetPrimitiveOctSTRING& member) {
    return member.GetLength() != 0;
}

}  // namespace

BACnetSCFailedConnectionRequest::BACnetSCFailedConnectionRequest() {
    BACnetSCFailedConnectionRequest::Reset();
}

// Puts every member back to a value that can be encoded. The context tags are set after the
// assignments because the newly built values have not been given this record's tags. The VMAC and
// UUID get theirs in SetPeerOctets, once they have a value.
void BACnetSCFailedConnectionRequest::Reset() {
    BACnetObjectBase::Reset();
    timestamp_ = BACnetDateTime(0, 0);
    timestamp_.SetContextTag(kTimestampTag);
    peerAddress_ = BACnetHostNPort(std::uint16_t{0});
    peerAddress_.SetContextTag(kPeerAddressTag);
    peerVmac_.Reset();
    peerUuid_.Reset();
    error_.SetError(BACnetErrorClass::kServices, BACnetErrorCode::kOther);
    error_.SetContextTag(kErrorTag);
    errorDetails_.Reset();
    errorDetails_.SetContextTag(kDetailsTag);
    SetValid(true);
}

// The new value is built and checked apart from the member, so a time that cannot be represented
// leaves the stored time stamp as it was.
bool BACnetSCFailedConnectionRequest::SetTimestamp(std::time_t seconds) {
    const BACnetDateTime timestamp(seconds, 0);
    if (!timestamp.IsValid()) {
        BACNET_LOG_ERROR("Failed to set timestamp");
        return false;
    }
    timestamp_ = timestamp;
    timestamp_.SetContextTag(kTimestampTag);
    SetValid(true);
    return true;
}

bool BACnetSCFailedConnectionRequest::SetPeerAddress(const BACnetHostNPort& address) {
    if (!address.IsValid()) {
        BACNET_LOG_ERROR("Failed to set peerAddress");
        return false;
    }
    peerAddress_ = address;
    // The address comes from the caller and may have been used elsewhere, so this record's own tag
    // is put on after the copy.
    peerAddress_.SetContextTag(kPeerAddressTag);
    SetValid(true);
    return true;
}

namespace {

// A peer identifier of `expected` octets or none, logged at `site`.
bool SetPeerOctets(BACnetPrimitiveOctSTRING& member, const std::uint8_t* octets, std::uint16_t length,
                   std::uint16_t expected, std::uint8_t tagNumber, BACnetLogSite site, const char* name) {
    // A null pointer is refused even with length 0. To clear an identifier, pass a pointer that is
    // not null together with length 0.
    if (octets == nullptr) {
        BACNET_LOG_ERROR_AT(site, "Invalid %s, pointer does not exist", name);
        return false;
    }
    // With expected 6, as for the VMAC, lengths 0 and 6 pass and 5 or 7 are refused before the
    // member is touched.
    if (length != 0 && length != expected) {
        BACNET_LOG_ERROR_AT(site, "Invalid %s length=[%u]", name, static_cast<unsigned>(length));
        return false;
    }
    if (!member.SetValue(octets, length)) {
        BACNET_LOG_ERROR_AT(site, "Failed to set %s", name);
        return false;
    }
    member.SetContextTag(tagNumber);
    return true;
}

}  // namespace

bool BACnetSCFailedConnectionRequest::SetPeerVmac(const std::uint8_t* vmac, std::uint16_t length) {
    const bool set = SetPeerOctets(peerVmac_, vmac, length, 6, kPeerVmacTag,
                                   BACNET_LOG_SITE, "peerVmac");
    // The record becomes valid only through an accepted value; a refused one leaves the valid flag
    // as it stood.
    if (set) {
        SetValid(true);
    }
    return set;
}

bool BACnetSCFailedConnectionRequest::SetPeerUuid(const std::uint8_t* uuid, std::uint16_t length) {
    const bool set = SetPeerOctets(peerUuid_, uuid, length, 16, kPeerUuidTag,
                                   BACNET_LOG_SITE, "peerUuid");
    if (set) {
        SetValid(true);
    }
    return set;
}

bool BACnetSCFailedConnectionRequest::SetError(std::uint32_t errorClass, std::uint32_t errorCode) {
    if (!error_.SetError(errorClass, errorCode)) {
        BACNET_LOG_ERROR("Failed to set error errorClass=[%s] errorCode=[%s]",
                         BACnetLogName::ErrorClass(errorClass).Text(), BACnetLogName::ErrorCode(errorCode).Text());
        return false;
    }
    error_.SetContextTag(kErrorTag);
    SetValid(true);
    return true;
}

bool BACnetSCFailedConnectionRequest::SetErrorDetails(std::string_view details) {
    if (!BACnetSCStatusMembers::SetText(errorDetails_, details, kDetailsTag)) {
        BACNET_LOG_ERROR("Failed to set errorDetails");
        return false;
    }
    SetValid(true);
    return true;
}

std::uint16_t BACnetSCFailedConnectionRequest::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                      BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder members(buffer, length, errorContainer,
                                BACNET_LOG_SITE);
    // On bad arguments the members keep their old contents and only the valid flag falls, since
    // Reset has not run yet.
    if (!members.CheckArguments("Invalid parameters")) {
        SetValid(false);
        return 0;
    }
    // Clearing first matters for the optional members: one that is missing from this buffer would
    // otherwise keep the value of an earlier Decode.
    Reset();
    // The chain stops at the first member that fails, so the order here must stay the tag order of
    // the sequence, 0 to 5. Later members then keep their Reset values.
    const bool decoded = members.Required(timestamp_, kTimestampTag, "Failed to decode timestamp") &&
                         members.Required(peerAddress_, kPeerAddressTag, "Failed to decode peerAddress") &&
                         members.Optional(peerVmac_, kPeerVmacTag, "Failed to decode peerVmac") &&
                         members.Optional(peerUuid_, kPeerUuidTag, "Failed to decode peerUuid") &&
                         members.Required(error_, kErrorTag, "Failed to decode error") &&
                         members.Optional(errorDetails_, kDetailsTag, "Failed to decode errorDetails");
    if (!decoded) {
        SetValid(false);
        return 0;
    }
    // The three constructed members get their tags again after being read, so that they match what
    // the setters leave behind.
    timestamp_.SetContextTag(kTimestampTag);
    peerAddress_.SetContextTag(kPeerAddressTag);
    error_.SetContextTag(kErrorTag);
    SetValid(true);
    return members.Consumed();
}

std::uint16_t BACnetSCFailedConnectionRequest::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                      BACnetStackErrorContainer* errorContainer) const {
    BACnetMemberEncoder members(buffer, capacity, errorContainer,
                                BACNET_LOG_SITE);
    if (!members.CheckArguments(IsValid(), "Invalid BACnetSCFailedConnectionRequest object")) {
        return 0;
    }
    // An absent optional member makes its bracket true without calling the encoder, so the chain
    // goes on to the next tag. A present one has to be written successfully.
    const bool written =
        members.Context(timestamp_, kTimestampTag, "Failed to encode timestamp", kKeepRecord) &&
        members.Context(peerAddress_, kPeerAddressTag, "Failed to encode peerAddress", kKeepRecord) &&
        (!IsPresent(peerVmac_) || members.Context(peerVmac_, kPeerVmacTag, "Failed to encode peerVmac", kKeepRecord)) &&
        (!IsPresent(peerUuid_) || members.Context(peerUuid_, kPeerUuidTag, "Failed to encode peerUuid", kKeepRecord)) &&
        members.Context(error_, kErrorTag, "Failed to encode error", kKeepRecord) &&
        (errorDetails_.GetLength() == 0 ||
         members.Context(errorDetails_, kDetailsTag, "Failed to encode errorDetails", kKeepRecord));
    // The result 0 means failure even if earlier members have already reached the buffer, so the
    // buffer's contents count only with a result other than 0.
    return written ? members.Written() : 0;
}

// The time stamp, the address and the error are each wrapped in an opening and a closing tag of
// one octet, hence the three additions of 2. A date and time of 10 octets thus counts as 12.
// Absent optional members add 0, as Encode writes nothing for them.
std::uint16_t BACnetSCFailedConnectionRequest::GetEncodedLength() const {
    const std::uint16_t vmac = IsPresent(peerVmac_) ? peerVmac_.GetEncodedLength() : 0;
    const std::uint16_t uuid = IsPresent(peerUuid_) ? peerUuid_.GetEncodedLength() : 0;
    const std::uint16_t details = errorDetails_.GetLength() != 0 ? errorDetails_.GetEncodedLength() : 0;
    return static_cast<std::uint16_t>(timestamp_.GetEncodedLength() + 2 + peerAddress_.GetEncodedLength() + 2 + vmac +
                                      uuid + error_.GetEncodedLength() + 2 + details);
}

bool BACnetSCFailedConnectionRequest::IsEqual(const BACnetObjectBase* other) const {
    const auto* request = AsSameValue(*this, other);
    // A null result from AsSameValue ends the comparison before any member is read through it.
    return request != nullptr && request->timestamp_.IsEqual(&timestamp_) &&
           request->peerAddress_.IsEqual(&peerAddress_) && request->peerVmac_.IsEqual(&peerVmac_) &&
           request->peerUuid_.IsEqual(&peerUuid_) && request->error_.IsEqual(&error_) &&
           request->errorDetails_.IsEqual(&errorDetails_);
}

}  // namespace ZyrBACnetStack
