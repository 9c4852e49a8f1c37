/*
 * Decodes and encodes a whole packet: the NPDU first and then, unless it is a network layer
 * message, the APDU behind it. Both full decodes run through DecodeWith, which ends in
 * DecodeAPDUUsingSupportedServices; a caller can also run the two stages itself, with DecodeNPDU
 * first. The packet owns its APDU object, and valid_ decides whether Encode accepts the packet.
 * The decode and encode methods return the octets used or written, and 0 for failure.
 */
#include "stack/app/BACnetPacket.h"

#include "stack/app/BACnetAPDUFactory.h"
#include "stack/app/BACnetOpaquePDU.h"
#include "stack/app/BACnetPDU.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/encoding/RenderableValue.h"

#include <algorithm>
#include <new>

namespace ZyrBACnetStack {

namespace {

// Service choices a device may still send while its initiation is
// disabled: the announcements and the audit notifications.
constexpr std::uint8_t kConfirmedAuditNotification = 32;
constexpr std::uint8_t kIAm = 0;
constexpr std::uint8_t kIHave = 1;
constexpr std::uint8_t kUnconfirmedAuditNotification = 12;

// No container counts as no record, so the failure still gets logged.
bool HasRecord(const BACnetStackErrorContainer* errorContainer) {
    return errorContainer != nullptr && errorContainer->IsSet();
}

}  // namespace

// Defined here, where BACnetPDU is a complete type, as deleting the owned APDU requires.
BACnetPacket::~BACnetPacket() = default;

std::uint16_t BACnetPacket::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                   BACnetStackErrorContainer* errorContainer) {
    // Null marks the plain form: it selects the method name for the log, and DecodeWith later puts
    // an empty list in its place.
    return DecodeWith(buffer, length, nullptr, errorContainer);
}

std::uint16_t BACnetPacket::DecodeUsingSupportedServices(const std::uint8_t* buffer, std::uint16_t length,
                                                         const std::vector<BACnetDBDevice*>& devices,
                                                         BACnetStackErrorContainer* errorContainer) {
    return DecodeWith(buffer, length, &devices, errorContainer);
}

std::uint16_t BACnetPacket::DecodeWith(const std::uint8_t* buffer, std::uint16_t length,
                                       const std::vector<BACnetDBDevice*>* devices,
                                       BACnetStackErrorContainer* errorContainer) {
    const char* const method = devices == nullptr ? "ZyrBACnetStack::BACnetPacket::Decode"
                                                  : "ZyrBACnetStack::BACnetPacket::DecodeUsingSupportedServices";
    if (buffer == nullptr || length == 0) {
        BACNET_LOG_ERROR(method, "Invalid parameters ");
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    const std::uint16_t npduLength = npdu_.Decode(buffer, length, errorContainer);
    if (npduLength == 0) {
        BACNET_LOG_ERROR(method, "Unable to decode the NPDU");
        return 0;
    }
    if (npdu_.IsNetworkLayerMessage()) {
        // An APDU left from an earlier decode has to go: IsConfirmedRequest and
        // IsBlockedByDisabledInitiation look at apdu_ first and would judge this message by the
        // old one.
        apdu_.reset();
        valid_ = true;
        return npduLength;
    }
    // Stored before the APDU is looked at, so the NPDU's length stays known even when the APDU is
    // absent or refused.
    decodedNpduLength_ = npduLength;
    // Also keeps the subtraction below above zero: 20 octets with a 7-octet NPDU leave 13 for the
    // APDU, while 7 with 7 stop here.
    if (npduLength >= length) {
        BACNET_LOG_ERROR(method, "Truncated PDU - no APDU bytes after the NPDU");
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    // The next method takes a reference, so the plain form needs a real, empty list to pass.
    static const std::vector<BACnetDBDevice*> kNoDevices;
    const std::uint16_t apduLength =
        DecodeAPDUUsingSupportedServices(buffer + npduLength, static_cast<std::uint16_t>(length - npduLength),
                                         devices != nullptr ? *devices : kNoDevices, errorContainer);
    if (apduLength == 0) {
        return 0;
    }
    return static_cast<std::uint16_t>(npduLength + apduLength);
}

// Changes only the NPDU and its stored length. valid_ and apdu_ stay as they were; it is the APDU
// stage that sets them.
std::uint16_t BACnetPacket::DecodeNPDU(const std::uint8_t* buffer, std::uint16_t length,
                                       BACnetStackErrorContainer* errorContainer) {
    constexpr const char* kMethod = "ZyrBACnetStack::BACnetPacket::DecodeNPDU";
    if (buffer == nullptr || length == 0) {
        BACNET_LOG_ERROR(kMethod, "Invalid parameters ");
        return 0;
    }
    const std::uint16_t npduLength = npdu_.Decode(buffer, length, errorContainer);
    if (npduLength == 0) {
        BACNET_LOG_ERROR(kMethod, "Unable to decode the NPDU");
        return 0;
    }
    decodedNpduLength_ = npduLength;
    return npduLength;
}

std::uint16_t BACnetPacket::DecodeAPDUUsingSupportedServices(const std::uint8_t* buffer, std::uint16_t length,
                                                             const std::vector<BACnetDBDevice*>& devices,
                                                             BACnetStackErrorContainer* errorContainer) {
    constexpr const char* kMethod = "ZyrBACnetStack::BACnetPacket::DecodeAPDUUsingSupportedServices";
    if (buffer == nullptr || length == 0) {
        BACNET_LOG_ERROR(kMethod, "Invalid parameters ");
        return 0;
    }
    const std::uint8_t pduType = static_cast<std::uint8_t>(buffer[0] >> 4);
    // The new object replaces the old one before it is decoded, so after a failed decode apdu_
    // holds the refused APDU, not the previous one.
    apdu_.reset(BACnetAPDUFactory(pduType));
    if (apdu_ == nullptr) {
        BACNET_LOG_ERROR(kMethod, "Invalid PDU Type");
        return 0;
    }
    // Only requests are matched against the devices' services. The base class version of
    // DecodeUsingSupportedServices returns 0, so a PDU class that does not override it would fail
    // to decode on that path.
    const bool request = pduType == BACnetPDUType::kConfirmedRequest || pduType == BACnetPDUType::kUnconfirmedRequest;
    const std::uint16_t apduLength = request
                                         ? apdu_->DecodeUsingSupportedServices(buffer, length, devices, errorContainer)
                                         : apdu_->Decode(buffer, length, errorContainer);
    if (apduLength == 0) {
        // When a reason has already been recorded in the container, the general message is left
        // out.
        if (!HasRecord(errorContainer)) {
            BACNET_LOG_ERROR(kMethod, "Unable to decode the APDU");
        }
        return 0;
    }
    valid_ = true;
    return apduLength;
}

std::uint16_t BACnetPacket::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                   BACnetStackErrorContainer* errorContainer) const {
    constexpr const char* kMethod = "ZyrBACnetStack::BACnetPacket::Encode";
    if (buffer == nullptr || capacity == 0 || !valid_) {
        BACNET_LOG_ERROR(kMethod, "%s",
                         buffer == nullptr || capacity == 0 ? "Invalid parameters" : "Invalid packet object");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    const std::uint16_t npduLength = npdu_.Encode(buffer, capacity, errorContainer);
    if (npduLength == 0) {
        BACNET_LOG_ERROR(kMethod, "Error occurred while encoding the NPDU");
        return 0;
    }
    if (npdu_.IsNetworkLayerMessage()) {
        return npduLength;
    }
    if (apdu_ == nullptr) {
        BACNET_LOG_FYI(kMethod, "APDU is NULL");
        return 0;
    }
    // The APDU gets the smaller of the space left and the APDU limit. With an NPDU of 10 octets
    // and a limit of 480, a capacity of 1500 gives 480 and a capacity of 300 gives 290.
    const std::uint16_t room =
        std::min<std::uint16_t>(static_cast<std::uint16_t>(capacity - npduLength), maxApduLength_);
    const std::uint16_t apduLength = apdu_->Encode(buffer + npduLength, room, errorContainer);
    if (apduLength == 0) {
        BACNET_LOG_ERROR(kMethod, "PANIC - should not get here when encoding an apdu to send");
        return 0;
    }
    return static_cast<std::uint16_t>(npduLength + apduLength);
}

BACnetPacket* BACnetPacket::Clone() const {
    auto* copy = new (std::nothrow) BACnetPacket();
    if (copy == nullptr) {
        BACNET_LOG_ERROR("ZyrBACnetStack::BACnetPacket::Clone", "Out of memory when cloning BACnetPacket");
        return nullptr;
    }
    // CopyInto runs first and sets the copy's flag along the way, so the final value is set after
    // it. If the APDU could not be copied, the caller still gets a packet, but an invalid one;
    // null means only that the packet itself could not be allocated.
    copy->SetValid(CopyInto(*copy) && valid_);
    return copy;
}

bool BACnetPacket::CopyInto(BACnetPacket& copy) const {
    // SetNPDU marks the copy valid, and the insert below then replaces that with the APDU's own
    // state, so the order matters.
    copy.SetNPDU(npdu_);
    copy.decodedNpduLength_ = decodedNpduLength_;
    // Having no APDU counts as success; a failed APDU clone arrives as null, which the insert
    // refuses.
    return apdu_ == nullptr || copy.InsertAPDUAndTakeOwnership(apdu_->Clone());
}

void BACnetPacket::Reset() {
    npdu_.Reset();
    apdu_.reset();
    valid_ = false;
    decodedNpduLength_ = 0;
    // The APDU limit returns to its default as well, so a caller with its own limit has to set it
    // again after a reset.
    maxApduLength_ = kDefaultMaxApduLength;
}

// On false nothing was taken and the packet is unchanged. On true the packet owns the APDU and the
// one held before is deleted.
bool BACnetPacket::InsertAPDUAndTakeOwnership(BACnetPDU* apdu) {
    if (apdu == nullptr) {
        BACNET_LOG_ERROR("ZyrBACnetStack::BACnetPacket::InsertAPDUAndTakeOwnership", "APDU does not exist");
        return false;
    }
    apdu_.reset(apdu);
    // The packet is as valid as its APDU, whatever the flag was before.
    valid_ = apdu->IsValid();
    return true;
}

bool BACnetPacket::IsConfirmedRequest() const {
    return apdu_ != nullptr && apdu_->GetPDUType() == BACnetPDUType::kConfirmedRequest;
}

// An NPDU alone makes the packet valid, which suits a network layer message. With an APDU, call
// this before the insert: called afterwards, it would mark the packet valid even when the APDU is
// not.
void BACnetPacket::SetNPDU(const BACnetNPDU& npdu) {
    npdu_ = npdu;
    valid_ = true;
}

// True means the packet must not be sent while initiation is disabled. With no APDU, a network
// layer message passes and anything else is blocked.
bool BACnetPacket::IsBlockedByDisabledInitiation() const {
    if (apdu_ == nullptr) {
        return !npdu_.IsNetworkLayerMessage();
    }
    const auto* opaque = dynamic_cast<const BACnetOpaquePDU*>(apdu_.get());
    // A request of another class than BACnetOpaquePDU gets the value for no service, matches none
    // of the exceptions below and is therefore blocked.
    const std::uint8_t service = opaque != nullptr ? opaque->GetServiceChoice() : BACnetOpaquePDU::kNoServiceChoice;
    // Only requests start an exchange, so acknowledgements, errors, rejects and aborts pass. An
    // unconfirmed request with service 0 passes too, while one with service 8 is blocked.
    switch (apdu_->GetPDUType()) {
        case BACnetPDUType::kConfirmedRequest: return service != kConfirmedAuditNotification;
        case BACnetPDUType::kUnconfirmedRequest:
            return service != kIAm && service != kIHave && service != kUnconfirmedAuditNotification;
        default: return false;
    }
}

bool BACnetPacket::GetAttributes(RenderableAttributes& attributes) const {
    // Indexed by the network type, so the order matters: 0 gives "IP" and 2 gives "SC", while 3 or
    // more makes the method return false.
    static constexpr const char* kNames[] = {"IP", "MSTP", "SC"};
    const std::uint8_t networkType = GetNetworkType();
    if (networkType >= sizeof kNames / sizeof kNames[0]) {
        return false;
    }
    attributes["networkType"] = kNames[networkType];
    return true;
}

bool BACnetPacket::GetElements(RenderableElementList& elements) const {
    if (!npdu_.IsValid()) {
        return false;
    }
    // Added before the APDU is checked, so the list keeps the NPDU even when a missing or invalid
    // APDU makes the result false.
    RenderableValue::AddElement(elements, &npdu_, "NPDU", RenderableElement::kNoContextTag, {});
    if (npdu_.IsNetworkLayerMessage()) {
        return true;
    }
    if (apdu_ == nullptr || !apdu_->IsValid()) {
        return false;
    }
    RenderableValue::AddElement(elements, apdu_.get(), "APDU", RenderableElement::kNoContextTag, {});
    return true;
}

}  // namespace ZyrBACnetStack
