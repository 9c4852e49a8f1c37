#pragma once

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetError.h"
#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/IRenderable.h"
#include "stack/enums/BACnetNetworkEnumerations.h"

#include <cstdint>

namespace ZyrBACnetStack {

// Steps that the BACnet/SC status values (direct, hub and hub-function
// connections, failed connection requests, health) share for their members.
namespace BACnetSCStatusMembers {

// A date-time with every date and time field unspecified (255): the time
// stamp of what has not happened yet.
BACnetDateTime UnspecifiedDateTime();

// Whether a connection state (BACnetSCConnectionState) carries an error and
// error details: disconnected with errors, failed to connect.
inline bool StateCarriesError(std::uint32_t state) {
    return state == BACnetSCConnectionState::kDisconnectedWithErrors ||
           state == BACnetSCConnectionState::kFailedToConnect;
}

// A constructed member that may be left out: read when the next tag is a
// context tag of `tagNumber` (other than a closing tag), else absent (the
// member reset). One that starts but does not decode is refused with reject
// reason 4.
bool DecodeOptionalConstructed(BACnetMemberDecoder& members, BACnetObjectBase& member, std::uint8_t tagNumber,
                               const char* failureText);

// The error (constructed) and the error details of a connection, read as
// optional members; false when either starts but does not decode.
bool DecodeErrorAndDetails(BACnetMemberDecoder& members, BACnetError& error, std::uint8_t errorTag,
                           BACnetPrimitiveCharSTRING& details, std::uint8_t detailsTag);

// Writes the error and the error details that are present, in a state that
// carries them; `errorText` and `detailsText` are logged when one fails.
bool EncodeErrorAndDetails(BACnetMemberEncoder& members, std::uint32_t state, const BACnetError& error,
                           std::uint8_t errorTag, const BACnetPrimitiveCharSTRING& details, std::uint8_t detailsTag,
                           const char* errorText, const char* detailsText);

// The octets EncodeErrorAndDetails writes.
std::uint16_t ErrorAndDetailsLength(std::uint32_t state, const BACnetError& error,
                                    const BACnetPrimitiveCharSTRING& details);

// Stores a connection state 0 to 3 under `tagNumber`; one out of range or
// refused is logged at `site`.
bool SetConnectionState(BACnetSCConnectionState& member, std::uint32_t state, std::uint8_t tagNumber,
                        BACnetLogSite site);

// Resets the error and the error details when a decoded state does not
// carry them; true when either was present and is now dropped.
bool DropErrorOutsideErrorStates(std::uint32_t state, BACnetError& error, BACnetPrimitiveCharSTRING& details);

// Renders the error and the error details that are present, in a state that
// carries them, under the given context tags (or RenderableElement::kNoContextTag).
void AddErrorAndDetailsElements(RenderableElementList& elements, std::uint32_t state, const BACnetError& error,
                                std::uint16_t errorTag, const BACnetPrimitiveCharSTRING& details,
                                std::uint16_t detailsTag);

// Stores `text` (character set 0) under `tagNumber` only when it is
// accepted, so that a refused text leaves the member as it was.
bool SetText(BACnetPrimitiveCharSTRING& member, std::string_view text, std::uint8_t tagNumber);

}  // namespace BACnetSCStatusMembers

}  // namespace ZyrBACnetStack
