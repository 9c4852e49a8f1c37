/*
 * Builds, parses and writes a two-octet header followed by the one service request that the object
 * owns through serviceRequest_. Both setters end in TakeRequest, and both decoders run the header
 * step, which stores the service choice, before DecodeServiceRequest creates a request for that
 * choice and hands it the remaining octets. The base class's valid flag is raised last on each of
 * these paths, and Encode refuses a PDU without it. Decoding and encoding return 0 on failure,
 * otherwise the octets used with the header included.
 */
#include "stack/app/BACnetUnconfirmedRequestPDU.h"

#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/encoding/RenderableValue.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/network/BACnetNetworkDevice.h"
#include "stack/parameters/BACnetUnconfirmedServiceRequest.h"

#include <algorithm>
#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint8_t kServiceChoiceLimit = BACnetUnconfirmedServiceChoice::kYouAre + 1;

}  // namespace

BACnetUnconfirmedRequestPDU::~BACnetUnconfirmedRequestPDU() {
    delete serviceRequest_;
}

void BACnetUnconfirmedRequestPDU::Reset() {
    serviceChoice_ = 0;
    delete serviceRequest_;
    // The pointer is cleared after the delete because the destructor or the next TakeRequest
    // deletes it again.
    serviceRequest_ = nullptr;
    BACnetPDU::Reset();
}

// The request must not be null, which both callers check. The choice is read from the request
// itself, so the octet Encode writes matches the body that follows it.
void BACnetUnconfirmedRequestPDU::TakeRequest(BACnetUnconfirmedServiceRequest* request) {
    delete serviceRequest_;
    serviceRequest_ = request;
    serviceChoice_ = static_cast<std::uint8_t>(request->GetUnconfirmedServiceChoice());
    SetValid(true);
}

bool BACnetUnconfirmedRequestPDU::SetService(const BACnetUnconfirmedServiceRequest* request) {
    // Cleared before the checks, so after a refusal the PDU still holds its former request but
    // Encode will not send it.
    SetValid(false);
    if (request == nullptr || !request->IsValid()) {
        BACNET_LOG_ERROR("Unconfirmed service request is invalid");
        return false;
    }
    // The copy is made before TakeRequest deletes the former request, so a failure here costs only
    // the valid flag.
    BACnetUnconfirmedServiceRequest* copy = BACnetUnconfirmedRequestFactory(request);
    if (copy == nullptr) {
        BACNET_LOG_ERROR("Invalid unconfirmed service choice");
        return false;
    }
    TakeRequest(copy);
    return true;
}

bool BACnetUnconfirmedRequestPDU::SetServiceRequestAndTakeControl(BACnetUnconfirmedServiceRequest* request) {
    SetValid(false);
    if (request == nullptr) {
        BACNET_LOG_ERROR("serviceRequest does not exist");
        return false;
    }
    if (!request->IsValid()) {
        BACNET_LOG_ERROR("Unconfirmed service request is invalid");
        return false;
    }
    TakeRequest(request);
    return true;
}

BACnetUnconfirmedServiceRequest* BACnetUnconfirmedRequestPDU::GetServiceRequestForChoice(
    std::uint32_t expectedServiceChoice) const {
    // The PDU keeps ownership, so the pointer ends with Reset, a replacement or the PDU. Choice 0
    // is a real choice and also the default, so a match can still give null.
    return serviceChoice_ == expectedServiceChoice ? serviceRequest_ : nullptr;
}

std::uint16_t BACnetUnconfirmedRequestPDU::DecodeHeaderAndServiceChoice(const std::uint8_t* buffer,
                                                                        std::uint16_t length,
                                                                        BACnetStackErrorContainer* /*errorContainer*/) {
    const DecodeTexts texts{BACNET_LOG_SITE, "Not enough bytes to decode a unconfirmed request pdu",
                            "Invalid parameters ", "Invalid pdu type ",
                            "Reserved bits set in Unconfirmed-Request initial octet"};
    if (!CheckDecodeHeader(buffer, length, kHeaderLength, 0x0F, texts)) {
        return 0;
    }
    if (buffer[1] >= kServiceChoiceLimit) {
        BACNET_LOG_ERROR("Invalid unconfirmed service choice=[%s]",
                         BACnetLogName::UnconfirmedService(buffer[1]).Text());
        return 0;
    }
    serviceChoice_ = buffer[1];
    return kHeaderLength;
}

std::uint16_t BACnetUnconfirmedRequestPDU::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                  BACnetStackErrorContainer* errorContainer) {
    if (DecodeHeaderAndServiceChoice(buffer, length, errorContainer) == 0) {
        return 0;
    }
    // The log site is passed on so that errors in the shared step are logged under the decoder
    // that was called.
    return DecodeServiceRequest(buffer, length, errorContainer, BACNET_LOG_SITE);
}

std::uint16_t BACnetUnconfirmedRequestPDU::DecodeUsingSupportedServices(
    const std::uint8_t* buffer, std::uint16_t length, const std::vector<BACnetNetworkDevice*>& devices,
    BACnetStackErrorContainer* errorContainer) {
    if (DecodeHeaderAndServiceChoice(buffer, length, errorContainer) == 0) {
        return 0;
    }
    const std::uint8_t choice = serviceChoice_;
    // Null entries count as not supporting the service, and an empty list refuses every service,
    // since none_of is true for it. This comes before the request is created, so a refusal leaves
    // serviceRequest_ untouched.
    if (std::none_of(devices.begin(), devices.end(), [choice](const BACnetNetworkDevice* device) {
            return device != nullptr && device->IsUnconfirmedServiceSupported(choice);
        })) {
        BACNET_LOG_ERROR("Services is not supported service=[%s]", BACnetLogName::UnconfirmedService(choice).Text());
        return 0;
    }
    return DecodeServiceRequest(buffer, length, errorContainer, BACNET_LOG_SITE);
}

std::uint16_t BACnetUnconfirmedRequestPDU::DecodeServiceRequest(const std::uint8_t* buffer, std::uint16_t length,
                                                                BACnetStackErrorContainer* errorContainer,
                                                                BACnetLogSite site) {
    serviceRequest_ = BACnetUnconfirmedRequestFactory(serviceChoice_);
    if (serviceRequest_ == nullptr) {
        BACNET_LOG_ERROR_AT(site, "Invalid unconfirmed service choice ");
        return 0;
    }
    const std::uint16_t used = serviceRequest_->Decode(buffer + kHeaderLength,
                                                       static_cast<std::uint16_t>(length - kHeaderLength),
                                                       errorContainer);
    // A count of 0 normally means failure, but for Who-Is it can be a full decode, so validity
    // decides: the two octets 0x10 0x08 leave length 0 for the request, used is 0 and the result
    // is 2.
    if (serviceChoice_ == BACnetUnconfirmedServiceChoice::kWhoIs) {
        // A Who-Is without limits has no octets at all.
        if (!serviceRequest_->IsValid()) {
            BACNET_LOG_ERROR_AT(site, "Unable to decode the BACnet Unconfirmed Who-Is Request");
            return 0;
        }
    } else if (used == 0) {
        BACNET_LOG_ERROR_AT(site, "Unable to decode the BACnet Unconfirmed Service Request");
        return 0;
    }
    SetValid(true);
    return static_cast<std::uint16_t>(kHeaderLength + used);
}

std::uint16_t BACnetUnconfirmedRequestPDU::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                  BACnetStackErrorContainer* errorContainer) const {
    if (buffer == nullptr || capacity == 0) {
        BACNET_LOG_ERROR("Invalid parameters");
        return 0;
    }
    if (capacity < kHeaderLength) {
        BACNET_LOG_ERROR("Not enough bytes to decode a unconfirmed request pdu");
        return 0;
    }
    if (!IsValid() || serviceRequest_ == nullptr) {
        BACNET_LOG_ERROR("Invalid unconfirmed request pdu object");
        return 0;
    }
    // The header goes in before the request is encoded, so a failure below leaves it in the buffer
    // and only the return value tells.
    buffer[0] = FirstOctet(0);
    buffer[1] = serviceChoice_;
    const std::uint16_t used = serviceRequest_->Encode(buffer + kHeaderLength,
                                                       static_cast<std::uint16_t>(capacity - kHeaderLength),
                                                       errorContainer);
    // Only a Who-Is without limits encodes to nothing; one whose limits did
    // not fit must not go out as a Who-Is to every device.
    if (used == 0 &&
        (serviceChoice_ != BACnetUnconfirmedServiceChoice::kWhoIs || serviceRequest_->GetEncodedLength() != 0)) {
        BACNET_LOG_ERROR("Error occurred while encoding the BACnetUnconfirmedRequest");
        return 0;
    }
    return static_cast<std::uint16_t>(kHeaderLength + used);
}

BACnetPDU* BACnetUnconfirmedRequestPDU::Clone() const {
    auto* clone = new (std::nothrow) BACnetUnconfirmedRequestPDU();
    if (clone == nullptr) {
        BACNET_LOG_ERROR("Out of memory when cloning BACnetUnconfirmedRequestPDU");
        return nullptr;
    }
    clone->serviceChoice_ = serviceChoice_;
    // A held request that is not valid makes the whole clone fail; a PDU with none is cloned with
    // its choice alone.
    if (serviceRequest_ != nullptr && !clone->SetService(serviceRequest_)) {
        BACNET_LOG_ERROR("Failed to set the service request");
        delete clone;
        return nullptr;
    }
    // SetService has marked the clone valid, so the original's flag is copied last: after a
    // refused setter the original can hold a valid request yet be invalid itself.
    clone->SetValid(IsValid());
    return clone;
}

bool BACnetUnconfirmedRequestPDU::GetAttributes(RenderableAttributes& attributes) const {
    attributes["serviceChoice"] = BACnetPrimitiveENUM::EnumValueToString(serviceChoice_, UnconfirmedServiceNames());
    return true;
}

bool BACnetUnconfirmedRequestPDU::GetElements(RenderableElementList& elements) const {
    if (serviceRequest_ == nullptr || !serviceRequest_->IsValid()) {
        return false;
    }
    RenderableValue::AddElement(elements, serviceRequest_, "serviceRequest", RenderableElement::kNoContextTag, "");
    return true;
}

bool BACnetUnconfirmedRequestPDU::IsBlockedByDisabledInitiation() const {
    const std::uint8_t choice = GetServiceChoice();
    // These three choices are the ones not blocked; choice 0 is I-Am, so a fresh or Reset PDU is
    // not blocked either.
    return choice != BACnetUnconfirmedServiceChoice::kIAm && choice != BACnetUnconfirmedServiceChoice::kIHave &&
           choice != BACnetUnconfirmedServiceChoice::kUnconfirmedAuditNotification;
}

}  // namespace ZyrBACnetStack
