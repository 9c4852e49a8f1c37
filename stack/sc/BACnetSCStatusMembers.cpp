/*
 * Holds the error-and-details handling that several BACnet/SC status values share, so that
 * decoding, encoding, length counting and rendering follow one rule. StateCarriesError gates the
 * encoder, the length count and the renderer alike, which keeps the counted octets equal to the
 * written ones. Decoding does not look at the state: it reads what is there, and
 * DropErrorOutsideErrorStates then clears what the decoded state does not allow.
 */
#include "stack/sc/BACnetSCStatusMembers.h"

#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/encoding/RenderableValue.h"

namespace ZyrBACnetStack::BACnetSCStatusMembers {

namespace {

constexpr std::uint8_t kUnspecified = 0xFF;
constexpr auto kKeepRecord = BACnetMemberEncoder::FailureRecord::kKeepMemberRecord;

}  // namespace

BACnetDateTime UnspecifiedDateTime() {
    return BACnetDateTime(BACnetPrimitiveDATE(kUnspecified, kUnspecified, kUnspecified, kUnspecified),
                          BACnetPrimitiveTIME(kUnspecified, kUnspecified, kUnspecified, kUnspecified));
}

bool DecodeOptionalConstructed(BACnetMemberDecoder& members, BACnetObjectBase& member, std::uint8_t tagNumber,
                               const char* failureText) {
    BACnetTag tag;
    // PeekTag fails at the end of the data, which counts as absent, not as an error. The closing
    // tag of an enclosing value may carry the same number, so it must not be taken for the start
    // of this member.
    if (!members.PeekTag(tag) || !tag.IsContextTag(tagNumber) || tag.IsClosingTag()) {
        member.Reset();
        return true;
    }
    if (members.Required(member, tagNumber, failureText, BACnetRejectReasonCode::kInvalidTag)) {
        member.SetContextTag(tagNumber);
        return true;
    }
    // Set after Required has failed, so that the last reject reason recorded here is the invalid
    // tag.
    members.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
    return false;
}

bool DecodeErrorAndDetails(BACnetMemberDecoder& members, BACnetError& error, std::uint8_t errorTag,
                           BACnetPrimitiveCharSTRING& details, std::uint8_t detailsTag) {
    // The error precedes the details in the encoding, so the order matters; if the error fails,
    // the details are not read.
    return DecodeOptionalConstructed(members, error, errorTag, "Failed to decode error") &&
           members.Optional(details, detailsTag, "Failed to decode errorDetails");
}

bool EncodeErrorAndDetails(BACnetMemberEncoder& members, std::uint32_t state, const BACnetError& error,
                           std::uint8_t errorTag, const BACnetPrimitiveCharSTRING& details, std::uint8_t detailsTag,
                           const char* errorText, const char* detailsText) {
    // Nothing to write counts as success, even when an error is still stored.
    if (!StateCarriesError(state)) {
        return true;
    }
    return (!error.IsValid() || members.Context(error, errorTag, errorText, kKeepRecord)) &&
           (!details.IsValid() || members.Context(details, detailsTag, detailsText, kKeepRecord));
}

std::uint16_t ErrorAndDetailsLength(std::uint32_t state, const BACnetError& error,
                                    const BACnetPrimitiveCharSTRING& details) {
    if (!StateCarriesError(state)) {
        return 0;
    }
    // The error is constructed, so its opening and closing tags add 2 octets, one each for tag
    // numbers up to 14. An error of 4 octets with details of 10 gives 4 + 2 + 10 = 16.
    const std::uint16_t errorLength = error.IsValid() ? static_cast<std::uint16_t>(error.GetEncodedLength() + 2) : 0;
    const std::uint16_t detailsLength = details.IsValid() ? details.GetEncodedLength() : 0;
    return static_cast<std::uint16_t>(errorLength + detailsLength);
}

bool SetConnectionState(BACnetSCConnectionState& member, std::uint32_t state, std::uint8_t tagNumber,
                        BACnetLogSite site) {
    // Failed to connect is the highest state, so 3 passes and 4 is refused before the member is
    // touched.
    if (state > BACnetSCConnectionState::kFailedToConnect) {
        BACNET_LOG_ERROR_AT(site, "Invalid connectionState=[%u]", static_cast<unsigned>(state));
        return false;
    }
    if (!member.SetValue(state)) {
        BACNET_LOG_ERROR_AT(site, "Failed to set connectionState=[%u]", static_cast<unsigned>(state));
        return false;
    }
    member.SetContextTag(tagNumber);
    return true;
}

bool DropErrorOutsideErrorStates(std::uint32_t state, BACnetError& error, BACnetPrimitiveCharSTRING& details) {
    // False also when there was nothing to drop, so true means that data was really discarded.
    if (StateCarriesError(state) || (!error.IsValid() && !details.IsValid())) {
        return false;
    }
    error.Reset();
    details.Reset();
    return true;
}

void AddErrorAndDetailsElements(RenderableElementList& elements, std::uint32_t state, const BACnetError& error,
                                std::uint16_t errorTag, const BACnetPrimitiveCharSTRING& details,
                                std::uint16_t detailsTag) {
    if (!StateCarriesError(state)) {
        return;
    }
    if (error.IsValid()) {
        RenderableValue::AddElement(elements, &error, "Error", errorTag, {});
    }
    if (details.IsValid()) {
        RenderableValue::AddElement(elements, &details, "ErrorDetails", detailsTag, {});
    }
}

bool SetText(BACnetPrimitiveCharSTRING& member, std::string_view text, std::uint8_t tagNumber) {
    // Value and tag are completed in a local first, so the member changes in one step or not at
    // all.
    BACnetPrimitiveCharSTRING value;
    if (!value.SetValue(text, 0)) {
        return false;
    }
    value.SetContextTag(tagNumber);
    member = value;
    return true;
}

}  // namespace ZyrBACnetStack::BACnetSCStatusMembers
