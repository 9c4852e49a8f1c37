/*
 * Converts the payloads of BVLC-Result, Address-Resolution-ACK, Advertisement, Connect-Request,
 * Connect-Accept and Proprietary-Message between octets and fields. A message's Decode first has
 * DecodeHeaderBeforePayload read the common header and set position to the payload; its Encode
 * does the reverse through EncodeHeaderBeforePayload, which returns that position. Both return the
 * octets used, or 0 on failure. Decode stores fields as it goes, so after a 0 the object may hold
 * a mix of old and new values and must not be used. Numbers of two octets are big-endian.
 */
#include "stack/sc/BACnetSCMessages.h"

#include "stack/encoding/BACnetBigEndian.h"
#include "stack/encoding/BACnetValueText.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/sc/BACnetSCHubConnectorHelpers.h"

#include <cstring>

namespace ZyrBACnetStack {

namespace {

// Needs position at or below total. A position one past the end would wrap to 65535 and defeat the
// space checks built on this.
std::uint16_t Remaining(std::uint16_t total, std::uint16_t position) {
    return static_cast<std::uint16_t>(total - position);
}

}  // namespace

// ---- Maximum lengths ---------------------------------------------------------

void BACnetSCMaximumLengths::Reset() {
    // The defaults are not symmetric: the BVLC length starts at its upper limit, the NPDU length
    // at its lower one.
    maximumBvlcLength_ = kMaxMaximumBvlcLength;
    maximumNpduLength_ = kMinMaximumNpduLength;
}

bool BACnetSCMaximumLengths::SetMaximumBVLCLength(std::uint16_t length, const Texts& texts) {
    // Only the lower bound is compared; the 16-bit parameter itself caps the value at 65535. A
    // refused length leaves the stored one unchanged.
    if (length < kMinMaximumBvlcLength) {
        BACNET_LOG_ERROR_AT(BACNET_LOG_SITE_OF(texts.logScope), "Invalid maximumBVLCLength.  Must be between %u and %u",
                            static_cast<unsigned>(kMinMaximumBvlcLength), static_cast<unsigned>(kMaxMaximumBvlcLength));
        return false;
    }
    maximumBvlcLength_ = length;
    return true;
}

bool BACnetSCMaximumLengths::SetMaximumNPDULength(std::uint16_t length, const Texts& texts) {
    if (length < kMinMaximumNpduLength || length > kMaxMaximumNpduLength) {
        BACNET_LOG_ERROR_AT(BACNET_LOG_SITE_OF(texts.logScope), "Invalid maximumNPDULength.  Must be between %u and %u",
                            static_cast<unsigned>(kMinMaximumNpduLength), static_cast<unsigned>(kMaxMaximumNpduLength));
        return false;
    }
    maximumNpduLength_ = length;
    return true;
}

// Reads four octets without a length check, so the caller must have made sure they are there. The
// octets 05 DC, for example, are read as 1500 and then go through the same range check as a value
// set locally. The BVLC length is already stored when the NPDU length is refused.
bool BACnetSCMaximumLengths::Decode(const std::uint8_t* octets, const Texts& texts) {
    if (!SetMaximumBVLCLength(static_cast<std::uint16_t>(ReadBigEndian(octets, 2)), texts)) {
        BACNET_LOG_ERROR_AT(BACNET_LOG_SITE_OF(texts.logScope), "Invalid maximumBVLCLength in %s", texts.messageName);
        return false;
    }
    if (!SetMaximumNPDULength(static_cast<std::uint16_t>(ReadBigEndian(octets + 2, 2)), texts)) {
        BACNET_LOG_ERROR_AT(BACNET_LOG_SITE_OF(texts.logScope), "Invalid maximumNPDULength in %s", texts.messageName);
        return false;
    }
    return true;
}

// Writes four octets in the order Decode reads them. The caller reserves the space by counting
// them in its payload length.
void BACnetSCMaximumLengths::Encode(std::uint8_t* octets) const {
    WriteBigEndian(octets, 2, maximumBvlcLength_);
    WriteBigEndian(octets + 2, 2, maximumNpduLength_);
}

// ---- BVLC-Result -------------------------------------------------------------

namespace {

// Marker, class and code of a NAK.
constexpr std::uint16_t kNakFixedLength = 5;

}  // namespace

void BACnetSCBVLCResult::Reset() {
    BACnetSCBVLL::Reset();
    resultForBvlcFunction_ = 0;
    // A fresh object is an ACK, so the error fields below are neither encoded nor meaningful until
    // SetNak or a decoded NAK fills them.
    resultCode_ = kResultAck;
    errorHeaderMarker_ = 0;
    errorClass_ = 0;
    errorCode_ = 0;
    errorDetails_.clear();
}

// Nothing is validated here and the result is true in every case; a text too long for the buffer
// only shows up later, when Encode returns 0.
bool BACnetSCBVLCResult::SetNak(std::uint8_t function, std::uint8_t errorHeaderMarker, std::uint16_t errorClass,
                                std::uint16_t errorCode, const char* details, std::uint32_t detailsLength) {
    resultForBvlcFunction_ = function;
    resultCode_ = kResultNak;
    errorHeaderMarker_ = errorHeaderMarker;
    errorClass_ = errorClass;
    errorCode_ = errorCode;
    if (details == nullptr || detailsLength == 0) {
        errorDetails_.clear();
    } else {
        // Copied by length and not up to a terminator, so the caller's buffer may go away
        // afterwards and zero octets inside the text are kept.
        errorDetails_.assign(details, detailsLength);
    }
    return true;
}

// Failures are reported through the log and the 0 return only; the error container is not used,
// here or in the other messages' Decode methods.
std::uint16_t BACnetSCBVLCResult::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                         BACnetStackErrorContainer* /*errorContainer*/) {
    std::uint16_t position = 0;
    if (!DecodeHeaderBeforePayload(buffer, length, position, BACNET_LOG_SITE, 2,
                                   "Not enough bytes to decode the Result for BVLC Function and Result Code")) {
        return 0;
    }
    resultForBvlcFunction_ = buffer[position];
    resultCode_ = buffer[position + 1];
    position = static_cast<std::uint16_t>(position + 2);
    // An ACK ends here and returns position, so octets after it are not counted as used. A NAK
    // returns length instead, because its text takes up the rest of the buffer.
    if (resultCode_ == kResultAck) {
        return position;
    }
    if (resultCode_ != kResultNak) {
        BACNET_LOG_ERROR("Invalid result code=[%u]", static_cast<unsigned>(resultCode_));
        return 0;
    }
    // The header step only guaranteed the function and result code, so the error parameters need a
    // check of their own before they are read.
    if (Remaining(length, position) < kNakFixedLength) {
        BACNET_LOG_ERROR("Received a NAK result, but there are not enough bytes to decode the error parameters");
        return 0;
    }
    errorHeaderMarker_ = buffer[position];
    errorClass_ = static_cast<std::uint16_t>(ReadBigEndian(buffer + position + 1, 2));
    errorCode_ = static_cast<std::uint16_t>(ReadBigEndian(buffer + position + 3, 2));
    position = static_cast<std::uint16_t>(position + kNakFixedLength);
    // The text has no length field: it is whatever follows the error code, possibly nothing. In a
    // payload of 12 octets, 2 for function and result and 5 fixed ones leave 5 octets of text.
    errorDetails_.assign(reinterpret_cast<const char*>(buffer + position), Remaining(length, position));
    return length;
}

std::uint16_t BACnetSCBVLCResult::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                         BACnetStackErrorContainer* errorContainer) const {
    std::uint16_t position = EncodeHeaderBeforePayload(
        buffer, capacity, errorContainer, BACNET_LOG_SITE, 2,
        "Not enough bytes to encode the Result for BVLC Function and Result Code");
    if (position == 0) {
        return 0;
    }
    buffer[position] = resultForBvlcFunction_;
    buffer[position + 1] = resultCode_;
    position = static_cast<std::uint16_t>(position + 2);
    if (resultCode_ == kResultAck) {
        return position;
    }
    // From here on a 0 return leaves the header and the two octets above in the buffer, so the
    // caller must discard its content.
    if (resultCode_ != kResultNak) {
        BACNET_LOG_ERROR("Invalid result code=[%u]", static_cast<unsigned>(resultCode_));
        return 0;
    }
    // The sum is formed in size_t, so a very long text cannot wrap it and slip past the check. It
    // also makes the narrowing of the returned length harmless.
    if (Remaining(capacity, position) < kNakFixedLength + errorDetails_.size()) {
        BACNET_LOG_ERROR("Encoding a NAK result, but there are not enough bytes to encode the error parameters");
        return 0;
    }
    buffer[position] = errorHeaderMarker_;
    WriteBigEndian(buffer + position + 1, 2, errorClass_);
    WriteBigEndian(buffer + position + 3, 2, errorCode_);
    position = static_cast<std::uint16_t>(position + kNakFixedLength);
    if (!errorDetails_.empty()) {
        std::memcpy(buffer + position, errorDetails_.data(), errorDetails_.size());
    }
    return static_cast<std::uint16_t>(position + errorDetails_.size());
}

bool BACnetSCBVLCResult::GetAttributes(RenderableAttributes& attributes) const {
    BACnetSCBVLL::GetAttributes(attributes);
    attributes["resultForBVLCFunction"] = UInt64ToString(resultForBvlcFunction_);
    attributes["resultCode"] = UInt64ToString(resultCode_);
    // The error attributes are listed for an ACK too, with whatever the fields hold; resultCode
    // tells whether they mean anything.
    attributes["errorHeaderMarker"] = UInt64ToString(errorHeaderMarker_);
    attributes["errorClass"] = UInt64ToString(errorClass_);
    attributes["errorCode"] = UInt64ToString(errorCode_);
    // The details come from a peer: shown escaped and cut.
    attributes["errorDetails"] = EscapeForLog(errorDetails_, 128);
    return true;
}

// ---- Address-Resolution-ACK --------------------------------------------------

void BACnetSCAddressResolutionACK::Reset() {
    BACnetSCBVLL::Reset();
    uris_.clear();
}

std::uint16_t BACnetSCAddressResolutionACK::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                   BACnetStackErrorContainer* /*errorContainer*/) {
    std::uint16_t position = 0;
    // A minimum of 0 octets makes an empty payload valid: the loop below then does not run and the
    // message simply adds no URI.
    if (!DecodeHeaderBeforePayload(buffer, length, position, BACNET_LOG_SITE, 0, nullptr)) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(buffer + position), Remaining(length, position));
    std::size_t start = 0;
    // Splits at spaces and skips empty pieces, so leading, trailing and doubled spaces do no harm.
    // For "ws1  ws2" with two spaces, start 0 yields "ws1", start 4 finds a space at once and
    // yields nothing, start 5 yields "ws2", and start 9 ends the loop past the 8 characters.
    while (start < text.size()) {
        const std::size_t space = text.find(' ', start);
        const std::size_t end = space == std::string_view::npos ? text.size() : space;
        if (end > start) {
            uris_.emplace_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return length;
}

std::uint16_t BACnetSCAddressResolutionACK::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                   BACnetStackErrorContainer* errorContainer) const {
    std::uint16_t position = EncodeHeaderBeforePayload(buffer, capacity, errorContainer, BACNET_LOG_SITE, 0, nullptr);
    if (position == 0) {
        return 0;
    }
    for (std::size_t index = 0; index < uris_.size(); ++index) {
        const std::string& uri = uris_[index];
        // The last URI gets no separator, so the list may fill the buffer exactly: two URIs of 10
        // and 12 octets need 23.
        const bool separated = index + 1 < uris_.size();
        // Counts the separator together with the URI, which is why the space below can be written
        // without another check.
        if (Remaining(capacity, position) < uri.size() + (separated ? 1 : 0)) {
            BACNET_LOG_ERROR("Not enough space in the buffer to encode websockerURI at index=[%u]",
                             static_cast<unsigned>(index));
            return 0;
        }
        if (!uri.empty()) {
            std::memcpy(buffer + position, uri.data(), uri.size());
        }
        position = static_cast<std::uint16_t>(position + uri.size());
        if (separated) {
            buffer[position++] = ' ';
        }
    }
    return position;
}

// An index past the end gives an empty string, which looks the same as a stored empty URI; the
// caller has to keep to the number of URIs to tell them apart.
std::string BACnetSCAddressResolutionACK::GetWebSocketUri(std::uint32_t index) const {
    return index < uris_.size() ? uris_[index] : std::string();
}

// Stores a copy without looking at the text. Since a space separates the URIs on the wire, the
// caller must pass one URI without spaces; "a b" would come back from Decode as two entries.
bool BACnetSCAddressResolutionACK::InsertWebSocketUri(std::string_view uri) {
    uris_.emplace_back(uri);
    return true;
}

// ---- Advertisement -----------------------------------------------------------

const BACnetSCMaximumLengths::Texts BACnetSCAdvertisement::kLengthTexts{kLogScope, "Advertisement"};

void BACnetSCAdvertisement::Reset() {
    BACnetSCBVLL::Reset();
    hubConnectionStatus_ = 0;
    acceptDirectConnections_ = 0;
    lengths_.Reset();
}

bool BACnetSCAdvertisement::SetHubConnectionStatus(std::uint8_t status) {
    // The check comes before the assignment, so a refused value leaves the previous status in
    // place.
    if (status > 2) {
        BACNET_LOG_ERROR("Invalid hubConnectionStatus, must be 0 = Not Connected, 1 = Connected to Primary, 2 = "
                         "Connected to Failover");
        return false;
    }
    hubConnectionStatus_ = status;
    return true;
}

bool BACnetSCAdvertisement::SetAcceptDirectConnections(std::uint8_t accept) {
    if (accept > 1) {
        BACNET_LOG_ERROR("Invalid acceptDirectConnections, must be 0 = Not supported, 1 = supported");
        return false;
    }
    acceptDirectConnections_ = accept;
    return true;
}

bool BACnetSCAdvertisement::SetMaximumBVLCLength(std::uint16_t length) {
    return lengths_.SetMaximumBVLCLength(length, kLengthTexts);
}

bool BACnetSCAdvertisement::SetMaximumNPDULength(std::uint16_t length) {
    return lengths_.SetMaximumNPDULength(length, kLengthTexts);
}

bool BACnetSCAdvertisement::SetAdvertisementProperties(std::uint8_t status, std::uint8_t acceptDirectConnections,
                                                       std::uint16_t maximumBvlcLength,
                                                       std::uint16_t maximumNpduLength) {
    // Stops at the first refused value and does not undo the earlier ones. With status 1 and
    // acceptDirectConnections 2, the status is already changed while the other three fields keep
    // their old values.
    return SetHubConnectionStatus(status) && SetAcceptDirectConnections(acceptDirectConnections) &&
           SetMaximumBVLCLength(maximumBvlcLength) && SetMaximumNPDULength(maximumNpduLength);
}

std::uint16_t BACnetSCAdvertisement::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                            BACnetStackErrorContainer* /*errorContainer*/) {
    std::uint16_t position = 0;
    if (!DecodeHeaderBeforePayload(buffer, length, position, BACNET_LOG_SITE, kPayloadLength,
                                   "Not enough bytes to decode the Advertisement properties")) {
        return 0;
    }
    const std::uint8_t* payload = buffer + position;
    // A peer's values pass through the same setters as local ones, so the ranges are defined in
    // one place. A refusal logs twice: the setter names the range, the line here names the
    // message.
    if (!SetHubConnectionStatus(payload[0])) {
        BACNET_LOG_ERROR("Invalid hubConnectionStatus in Advertisement");
        return 0;
    }
    if (!SetAcceptDirectConnections(payload[1])) {
        BACNET_LOG_ERROR("Invalid acceptDirectConnections in Advertisement");
        return 0;
    }
    // The two lengths follow the two single octets, at payload offsets 2 to 5. This call logs its
    // own failures with the message name from kLengthTexts.
    if (!lengths_.Decode(payload + 2, kLengthTexts)) {
        return 0;
    }
    return static_cast<std::uint16_t>(position + kPayloadLength);
}

std::uint16_t BACnetSCAdvertisement::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                            BACnetStackErrorContainer* errorContainer) const {
    // Reserves the whole fixed payload together with the header, so the writes below need no
    // further check.
    const std::uint16_t position =
        EncodeHeaderBeforePayload(buffer, capacity, errorContainer, BACNET_LOG_SITE, kPayloadLength,
                                  "Not enough bytes to encode the Advertisement properties");
    if (position == 0) {
        return 0;
    }
    std::uint8_t* payload = buffer + position;
    payload[0] = hubConnectionStatus_;
    payload[1] = acceptDirectConnections_;
    lengths_.Encode(payload + 2);
    return static_cast<std::uint16_t>(position + kPayloadLength);
}

// ---- Connect-Request and Connect-Accept --------------------------------------

void BACnetSCConnectMessage::Reset() {
    BACnetSCBVLL::Reset();
    // An all-zero VMAC and UUID stand for "not set yet"; Encode does not check for them, so
    // SetConnectionProperties has to come first when sending.
    vmac_.fill(0);
    uuid_.fill(0);
    lengths_.Reset();
}

bool BACnetSCConnectMessage::SetMaximumBVLCLength(std::uint16_t length) {
    // texts_ points to the table of the concrete message, so this shared code logs under the name
    // of the Connect-Request or the Connect-Accept.
    return lengths_.SetMaximumBVLCLength(length, texts_->lengths);
}

bool BACnetSCConnectMessage::SetMaximumNPDULength(std::uint16_t length) {
    return lengths_.SetMaximumNPDULength(length, texts_->lengths);
}

bool BACnetSCConnectMessage::SetConnectionProperties(const std::uint8_t* vmac, std::uint8_t vmacLength,
                                                     const std::uint8_t* uuid, std::uint8_t uuidLength,
                                                     std::uint16_t maximumBvlcLength,
                                                     std::uint16_t maximumNpduLength, std::uint8_t capabilities) {
    // The exact length matters because the copy below takes a fixed 6 octets from the caller and
    // fills a fixed array.
    if (vmac == nullptr || vmacLength != kVmacLength) {
        BACNET_LOG_ERROR_AT(BACNET_LOG_SITE_OF(texts_->lengths.logScope),
                            "Invalid vmacAddress, must be an octet string of length 6");
        return false;
    }
    std::memcpy(vmac_.data(), vmac, kVmacLength);
    // The VMAC is already replaced at this point: a UUID of 15 octets makes the call fail with the
    // new VMAC stored next to the old UUID.
    if (uuid == nullptr || uuidLength != kUuidLength) {
        BACNET_LOG_ERROR_AT(BACNET_LOG_SITE_OF(texts_->lengths.logScope),
                            "Invalid deviceUUID, must be an octet string of length 16");
        return false;
    }
    std::memcpy(uuid_.data(), uuid, kUuidLength);
    // The Hello option comes last, so it is added only once both lengths have been accepted.
    return SetMaximumBVLCLength(maximumBvlcLength) && SetMaximumNPDULength(maximumNpduLength) &&
           BACnetSCHubConnectorHelpers::EnsureHelloOption(this, capabilities);
}

// The capabilities have no field in the payload. They travel in the header's destination options,
// where SetConnectionProperties puts them, so the value is looked up there on each call.
std::uint8_t BACnetSCConnectMessage::GetHelloCapabilities() const {
    return BACnetSCHubConnectorHelpers::GetHelloCapabilities(GetDestinationOptions());
}

std::uint16_t BACnetSCConnectMessage::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                             BACnetStackErrorContainer* /*errorContainer*/) {
    const BACnetLogSite site = BACNET_LOG_SITE_OF(texts_->lengths.logScope);
    std::uint16_t position = 0;
    if (!DecodeHeaderBeforePayload(buffer, length, position, site, kPayloadLength, texts_->decodeShortText)) {
        return 0;
    }
    const std::uint8_t* payload = buffer + position;
    // The payload holds the VMAC at offsets 0 to 5, the UUID at 6 to 21 and the two lengths at 22
    // to 25. Encode must keep to the same layout. The VMAC and UUID are taken as they come; only
    // the lengths are range-checked.
    std::memcpy(vmac_.data(), payload, kVmacLength);
    std::memcpy(uuid_.data(), payload + kVmacLength, kUuidLength);
    if (!lengths_.Decode(payload + kVmacLength + kUuidLength, texts_->lengths)) {
        return 0;
    }
    return static_cast<std::uint16_t>(position + kPayloadLength);
}

std::uint16_t BACnetSCConnectMessage::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                             BACnetStackErrorContainer* errorContainer) const {
    const BACnetLogSite site = BACNET_LOG_SITE_OF(texts_->lengths.logScope);
    const std::uint16_t position =
        EncodeHeaderBeforePayload(buffer, capacity, errorContainer, site, kPayloadLength, texts_->encodeShortText);
    if (position == 0) {
        return 0;
    }
    std::uint8_t* payload = buffer + position;
    std::memcpy(payload, vmac_.data(), kVmacLength);
    std::memcpy(payload + kVmacLength, uuid_.data(), kUuidLength);
    lengths_.Encode(payload + kVmacLength + kUuidLength);
    return static_cast<std::uint16_t>(position + kPayloadLength);
}

// The base class reads this table through a pointer for as long as a message exists, so it has to
// be a static object and not a temporary.
const BACnetSCConnectMessage::Texts BACnetSCConnectRequest::kTexts{
    {kLogScope, "ConnectRequest"},
    "Not enough bytes to decode the ConnectRequest properties",
    "Not enough bytes to encode the ConnectRequest properties",
};

const BACnetSCConnectMessage::Texts BACnetSCConnectAccept::kTexts{
    {kLogScope, "ConnectAccept"},
    "Not enough bytes to decode the ConnectAccept properties",
    "Not enough bytes to encode the ConnectAccept properties",
};

BACnetSCConnectRequest::BACnetSCConnectRequest() : BACnetSCConnectMessage(kConnectRequest, kTexts) {}

BACnetSCConnectAccept::BACnetSCConnectAccept() : BACnetSCConnectMessage(kConnectAccept, kTexts) {}

// ---- Proprietary-Message -----------------------------------------------------

void BACnetSCProprietaryMessage::Reset() {
    BACnetSCBVLL::Reset();
    vendorIdentifier_ = 0;
    proprietaryFunction_ = 0;
    data_.clear();
}

bool BACnetSCProprietaryMessage::SetProprietaryData(const std::uint8_t* data, std::uint16_t length) {
    // Null with length 0 is allowed and simply empties the data.
    if (data == nullptr && length > 0) {
        BACNET_LOG_ERROR("Proprietary data does not exist");
        return false;
    }
    data_.assign(data, data + length);
    return true;
}

std::uint16_t BACnetSCProprietaryMessage::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                 BACnetStackErrorContainer* /*errorContainer*/) {
    std::uint16_t position = 0;
    if (!DecodeHeaderBeforePayload(buffer, length, position, BACNET_LOG_SITE, kFixedPayloadLength,
                                   "Not enough bytes to decode the Proprietary Message payload")) {
        return 0;
    }
    vendorIdentifier_ = static_cast<std::uint16_t>(ReadBigEndian(buffer + position, 2));
    proprietaryFunction_ = buffer[position + 2];
    position = static_cast<std::uint16_t>(position + kFixedPayloadLength);
    // The data has no length field and runs to the end of the buffer, so the caller must pass the
    // length of exactly one message. A payload of 01 02 03 AA BB gives vendor identifier 258,
    // function 3 and the data AA BB.
    data_.assign(buffer + position, buffer + length);
    return length;
}

std::uint16_t BACnetSCProprietaryMessage::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                 BACnetStackErrorContainer* errorContainer) const {
    // The required size includes the data, so this one check covers everything written below.
    std::uint16_t position =
        EncodeHeaderBeforePayload(buffer, capacity, errorContainer, BACNET_LOG_SITE, kFixedPayloadLength + data_.size(),
                                  "Not enough bytes to encode the Proprietary Message payload");
    if (position == 0) {
        return 0;
    }
    WriteBigEndian(buffer + position, 2, vendorIdentifier_);
    buffer[position + 2] = proprietaryFunction_;
    position = static_cast<std::uint16_t>(position + kFixedPayloadLength);
    // An empty vector may return a null data(), which memcpy does not accept even for 0 octets.
    if (!data_.empty()) {
        std::memcpy(buffer + position, data_.data(), data_.size());
    }
    return static_cast<std::uint16_t>(position + data_.size());
}

}  // namespace ZyrBACnetStack
