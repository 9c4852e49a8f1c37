/*
 * Builds, parses, copies and renders the PDU that carries a BACnet confirmed request. Decoding
 * runs through DecodeWith, which reads the header, screens the service choice, then either keeps
 * the octets of one segment or hands the body to a service request object. When the choice or the
 * body is refused, the reason goes both to the caller's error container and to the pending reject
 * or error fields, from which an answer can be made. Sending goes the other way: a setter installs
 * a request, Encode writes it whole, or EncodeSegmentSource and CreateSegmentPDU turn it into
 * segments. Request object and memory buffer are alternative stores, and the octets win when both
 * could apply.
 */
#include "stack/app/BACnetConfirmedRequestPDU.h"

#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetMaxApduLengthCodes.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/network/BACnetNetworkDevice.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>

namespace ZyrBACnetStack {

namespace {

// Flags in the low half of octet 0. DecodeWith reads them and Encode writes them back with the
// same masks.
constexpr std::uint8_t kSegmentedMessageBit = 0x08;
constexpr std::uint8_t kMoreFollowsBit = 0x04;
constexpr std::uint8_t kSegmentedResponseAcceptedBit = 0x02;
// The reserved bits must be zero on the wire: decoding refuses a PDU that has either set.
constexpr std::uint8_t kReservedBitOfOctet0 = 0x01;
constexpr std::uint8_t kReservedBitOfOctet1 = 0x80;

// Choices above this are rejected as unrecognized before any request object is created.
constexpr std::uint8_t kLargestServiceChoice = BACnetConfirmedServiceChoice::kAuthRequest;
// The wire gives this code four bits, so 6 to 15 can arrive but have no length assigned.
// DecodeWith and the setter both refuse them.
constexpr std::uint32_t kLargestMaxApduCode = 5;
constexpr std::uint32_t kLargestMaxSegmentsCode = 7;

// Indexed by max-segments code. Entry 0 is a nominal 1 for "unspecified", which is why
// SegmentsToSend treats code 0 apart; the last entry doubles as its ceiling when the device sets
// no limit.
constexpr std::array<std::uint32_t, 8> kMaxSegments = {1, 2, 4, 8, 16, 32, 64, 255};
// Null entries are skipped. An empty list supports nothing, so decoding against it rejects all
// services.
bool AnyDeviceSupports(const std::vector<BACnetNetworkDevice*>& devices, std::uint8_t serviceChoice) {
    return std::any_of(devices.begin(), devices.end(), [serviceChoice](const BACnetNetworkDevice* device) {
        return device != nullptr && device->IsConfirmedServiceSupported(serviceChoice);
    });
}

// Indexed by the same code as kMaxSegments, so the two tables must stay in step.
constexpr std::array<const char*, 8> kMaxSegmentsTexts = {"unspecified", "2", "4", "8", "16", "32", "64",
                                                          "greaterThan64"};

}  // namespace

// The PDU owns its request through a raw pointer, so destruction, copying and replacement must
// each deal with it explicitly.
BACnetConfirmedRequestPDU::~BACnetConfirmedRequestPDU() {
    DeleteRequest();
}

// The base is default-constructed and CopyFrom fills in the state. A request that cannot be copied
// is merely logged here, since a constructor has no result to return; Clone is the variant that
// reports it.
BACnetConfirmedRequestPDU::BACnetConfirmedRequestPDU(const BACnetConfirmedRequestPDU& other) : BACnetSegmentablePDU() {
    bool requestCopied = true;
    CopyFrom(other, BACNET_LOG_SITE, requestCopied);
}

BACnetConfirmedRequestPDU& BACnetConfirmedRequestPDU::operator=(const BACnetConfirmedRequestPDU& other) {
    // CopyFrom begins with Reset, which on self-assignment would delete the very request about to
    // be copied.
    if (this != &other) {
        bool requestCopied = true;
        CopyFrom(other, BACNET_LOG_SITE_IN("operator ="), requestCopied);
    }
    return *this;
}

// Makes this PDU a deep copy of the other one, pending answers included. The site names the
// calling operation in the log, and requestCopied is set to false on failure but never to true, so
// the caller must initialise it.
void BACnetConfirmedRequestPDU::CopyFrom(const BACnetConfirmedRequestPDU& other, BACnetLogSite site,
                                         bool& requestCopied) {
    Reset();
    segmentedMessage_ = other.segmentedMessage_;
    moreFollows_ = other.moreFollows_;
    segmentedResponseAccepted_ = other.segmentedResponseAccepted_;
    maxSegmentsAccepted_ = other.maxSegmentsAccepted_;
    // A PDU whose decoding failed on a reserved code still holds that code, for example 9. The
    // copy then keeps the 0 that Reset left.
    if (other.maxApduLengthAccepted_ <= kLargestMaxApduCode) {
        maxApduLengthAccepted_ = other.maxApduLengthAccepted_;
    }
    invokeId_ = other.invokeId_;
    sequenceNumber_ = other.sequenceNumber_;
    SetProposedWindowSize(other.proposedWindowSize_);
    // Needed on its own because a copied memory buffer holds just the body octets, and a
    // getAlarmSummary may have no request object to take the choice from.
    serviceChoice_ = other.serviceChoice_;
    // Octets take precedence over the object, so a PDU already encoded for segmenting is copied as
    // octets.
    if (other.UsesMemoryBuffer()) {
        SetApduMemoryBuffer(&other.memoryBuffer_);
    } else if (other.serviceRequest_ != nullptr && !SetServiceRequest(other.serviceRequest_)) {
        BACNET_LOG_ERROR_AT(site, "Failed to set the service request");
        requestCopied = false;
    }
    rejectPending_ = other.rejectPending_;
    rejectReason_ = other.rejectReason_;
    errorPending_ = other.errorPending_;
    errorClass_ = other.errorClass_;
    errorCode_ = other.errorCode_;
    errorElement_ = other.errorElement_;
    // Must come last: SetServiceRequest marks the PDU valid, and the copy has to end with the
    // validity of its source.
    SetValid(other.IsValid());
}

// The caller owns the result. Null means that memory ran out or the request could not be copied,
// so a partial clone is never handed out.
BACnetPDU* BACnetConfirmedRequestPDU::Clone() const {
    auto* clone = new (std::nothrow) BACnetConfirmedRequestPDU();
    if (clone == nullptr) {
        BACNET_LOG_ERROR("Out of memory when cloning BACnetConfirmedRequestPDU");
        return nullptr;
    }
    bool requestCopied = true;
    clone->CopyFrom(*this, BACNET_LOG_SITE, requestCopied);
    if (!requestCopied) {
        delete clone;
        return nullptr;
    }
    return clone;
}

void BACnetConfirmedRequestPDU::DeleteRequest() {
    delete serviceRequest_;
    serviceRequest_ = nullptr;
}

// Clears the pending reject and error along with the header fields, so that a reused PDU does not
// carry the answer meant for an earlier request.
void BACnetConfirmedRequestPDU::Reset() {
    ResetSegmentation();
    segmentedResponseAccepted_ = false;
    maxSegmentsAccepted_ = 0;
    maxApduLengthAccepted_ = 0;
    serviceChoice_ = 0;
    rejectPending_ = false;
    rejectReason_ = 0;
    errorPending_ = false;
    errorClass_ = 0;
    errorCode_ = 0;
    errorElement_.reset();
    DeleteRequest();
    BACnetPDU::Reset();
}

// --- code tables -----------------------------------------------------------

std::uint16_t BACnetConfirmedRequestPDU::MaxApduLengthEnumToValue(std::uint32_t code) {
    // The bound check matters for a PDU that failed to decode, since it can still hold a reserved
    // code that would index past the table.
    if (code >= kMaxApduLengthOfCode.size()) {
        BACNET_LOG_ERROR("Invalid apdu length");
        return 0;
    }
    return kMaxApduLengthOfCode[code];
}

std::uint32_t BACnetConfirmedRequestPDU::MaxSegmentsAcceptedEnumToValue(std::uint32_t code) {
    if (code >= kMaxSegments.size()) {
        BACNET_LOG_ERROR("Invalid max segments accepted");
        return 0;
    }
    return kMaxSegments[code];
}

std::uint32_t BACnetConfirmedRequestPDU::SegmentsToSend(std::uint32_t code, std::uint8_t ownLimit) {
    // A limit of 0 becomes 255. With code 3 (8 segments) and a limit of 5 the result is 5; with
    // code 0 and a limit of 0 it is 255. A code above 7 gives 0, because the lookup fails.
    const std::uint32_t own = ownLimit != 0 ? ownLimit : kMaxSegments.back();
    return code == 0 ? own : std::min(MaxSegmentsAcceptedEnumToValue(code), own);
}

std::uint8_t BACnetConfirmedRequestPDU::MaxApduLengthValueToEnum(std::uint16_t octets) {
    if (octets < kMaxApduLengthOfCode.front()) {
        return kNoCode;
    }
    // The largest code whose length does not exceed `octets`: a device given
    // that code is never sent more than it takes.
    const auto* above = std::upper_bound(kMaxApduLengthOfCode.begin(), kMaxApduLengthOfCode.end(), octets);
    // The search finds the first length above the given one, so the entry before it is the answer.
    // For 500 octets it stops at 1024, code 4, and the result is code 3, which is 480 octets. An
    // exact 480 also gives 3.
    return static_cast<std::uint8_t>(above - kMaxApduLengthOfCode.begin() - 1);
}

std::uint8_t BACnetConfirmedRequestPDU::MaxSegmentsAcceptedValueToEnum(std::uint32_t segments) {
    // Codes 1 to 6 stand for 2 to 64 segments; more than 64 is code 7.
    if (segments > 64) {
        return static_cast<std::uint8_t>(kLargestMaxSegmentsCode);
    }
    std::uint8_t code = 0;
    // For 20 segments the counts 2, 4, 8 and 16 fit, giving code 4, which promises 16. Values 0
    // and 1 leave code 0, the unspecified one.
    for (std::uint32_t count = 2; count <= segments; count *= 2) {
        ++code;
    }
    return code;
}

// --- setters ---------------------------------------------------------------

bool BACnetConfirmedRequestPDU::SetMaxSegmentsAccepted(std::uint32_t code) {
    if (code > kLargestMaxSegmentsCode) {
        BACNET_LOG_ERROR("Invalid maxSegmentsAccepted code=[%u], must be between 0 and 7 inclusive", code);
        return false;
    }
    maxSegmentsAccepted_ = code;
    return true;
}

// Refuses without logging, unlike SetMaxSegmentsAccepted; the setters below that use it log the
// failure themselves. The old code stays in place on refusal.
bool BACnetConfirmedRequestPDU::SetMaxApduLengthAccepted(std::uint32_t code) {
    if (code > kLargestMaxApduCode) {
        return false;
    }
    maxApduLengthAccepted_ = code;
    return true;
}

bool BACnetConfirmedRequestPDU::SetProposedWindowSize(std::uint8_t windowSize) {
    return StoreProposedWindowSize(windowSize, BACNET_LOG_SITE);
}

// The copy is made before the present request is deleted, and the caller keeps its own object
// whatever the result.
bool BACnetConfirmedRequestPDU::SetServiceRequest(const BACnetConfirmedServiceRequest* request) {
    if (request == nullptr || !request->IsValid()) {
        BACNET_LOG_ERROR("Service request is not valid");
        return false;
    }
    BACnetConfirmedServiceRequest* copy = BACnetConfirmedServiceRequest::BACnetConfirmedRequestFactory(request);
    if (copy == nullptr) {
        BACNET_LOG_ERROR("Invalid confirmed service choice");
        return false;
    }
    return SetServiceRequestAndTakeControl(copy);
}

bool BACnetConfirmedRequestPDU::SetServiceRequestAndTakeControl(BACnetConfirmedServiceRequest* request) {
    if (request == nullptr) {
        BACNET_LOG_ERROR("serviceRequest does not exist");
        return false;
    }
    if (!request->IsValid()) {
        BACNET_LOG_ERROR("Service request is not valid");
        return false;
    }
    // Both checks come before this point, so a refused request leaves the present one and any
    // stored octets untouched.
    DeleteRequest();
    // Stored octets would take precedence over the new object when encoding, so they have to go.
    memoryBuffer_.Release();
    serviceRequest_ = request;
    // The choice follows the request and overrides anything set earlier through SetServiceChoice.
    serviceChoice_ = static_cast<std::uint8_t>(request->GetServiceChoice());
    SetValid(true);
    return true;
}

bool BACnetConfirmedRequestPDU::SetConfirmedRequestAndTakeControl(std::int32_t maxApduLengthCode,
                                                                  std::uint8_t invokeId,
                                                                  BACnetConfirmedServiceRequest** request) {
    // Marked invalid up front, so that after any failure below Encode refuses the half-filled PDU.
    // Success turns it valid again through SetServiceRequestAndTakeControl.
    SetValid(false);
    if (request == nullptr || *request == nullptr) {
        BACNET_LOG_ERROR("serviceRequest does not exist");
        return false;
    }
    // The sign is tested before the cast. A kNoCode of 255 from the value conversion is refused
    // too, being above 5.
    if (maxApduLengthCode < 0 || !SetMaxApduLengthAccepted(static_cast<std::uint32_t>(maxApduLengthCode))) {
        BACNET_LOG_ERROR("Failed to set the max apdu length accepted");
        return false;
    }
    invokeId_ = invokeId;
    // The caller's pointer is cleared only after this succeeds, so on failure the caller still
    // owns the request and must delete it.
    if (!SetServiceRequestAndTakeControl(*request)) {
        BACNET_LOG_ERROR("Failed to set the service request");
        return false;
    }
    *request = nullptr;
    return true;
}

// Validity is withdrawn first and restored at the very end, so a failure part way leaves some
// fields changed but a PDU that will not encode. The octets are taken as they are, without
// decoding, since a segment may end in the middle of a parameter.
bool BACnetConfirmedRequestPDU::SetConfirmedRequestAsSegment(
    std::uint8_t invokeId, std::uint32_t maxSegmentsCode, std::int32_t maxApduLengthCode,
    bool segmentedResponseAccepted, std::uint8_t serviceChoice, const std::uint8_t* octets, std::uint16_t length,
    bool moreFollows, std::uint8_t sequenceNumber, std::uint8_t windowSize) {
    SetValid(false);
    invokeId_ = invokeId;
    if (!SetMaxSegmentsAccepted(maxSegmentsCode)) {
        BACNET_LOG_ERROR("Failed to set max segments accepted");
        return false;
    }
    if (maxApduLengthCode < 0 || !SetMaxApduLengthAccepted(static_cast<std::uint32_t>(maxApduLengthCode))) {
        BACNET_LOG_ERROR("Failed to set max apdu length accepted");
        return false;
    }
    segmentedResponseAccepted_ = segmentedResponseAccepted;
    if (!FillSegment(true, sequenceNumber, windowSize, moreFollows, octets, length, BACNET_LOG_SITE,
                     BACNET_LOG_SITE_IN("SetProposedWindowSize"))) {
        return false;
    }
    serviceChoice_ = serviceChoice;
    SetValid(true);
    return true;
}

bool BACnetConfirmedRequestPDU::SetApduMemoryBuffer(const BACnetStackMemoryBuffer* buffer) {
    return CopyIntoMemoryBuffer(buffer, BACNET_LOG_SITE);
}

// --- service request -------------------------------------------------------

BACnetConfirmedServiceRequest* BACnetConfirmedRequestPDU::GetServiceRequestForChoice(
    std::uint32_t expectedServiceChoice) const {
    // The object stays owned by the PDU. The result is also null for a matching choice when the
    // request has been moved into the memory buffer or arrived as a segment.
    return serviceChoice_ == expectedServiceChoice ? serviceRequest_ : nullptr;
}

// Calling it again is harmless, since stored octets end it at once. After success the object is
// gone: pointers obtained earlier from GetServiceRequestForChoice dangle, and the request can be
// had back only by decoding the buffer.
bool BACnetConfirmedRequestPDU::EncodeServiceRequestInMemoryBuffer() {
    if (UsesMemoryBuffer()) {
        return true;
    }
    if (!InsertBodyIntoMemoryBuffer(serviceRequest_, BACNET_LOG_SITE,
                                    "ServiceRequest is NULL, cannot encode into memory buffer",
                                    "Failed to insert encoded serviceRequest")) {
        return false;
    }
    DeleteRequest();
    return true;
}

// Used once the buffer holds the complete request, because one segment alone need not decode. The
// service choice must be set already, as it selects the decoder and is not part of the octets. The
// buffer itself is left as it was.
BACnetConfirmedServiceRequest* BACnetConfirmedRequestPDU::GetServiceRequestFromMemoryBufferAndTakeControl() const {
    if (serviceChoice_ == BACnetConfirmedServiceChoice::kGetAlarmSummary) {
        BACNET_LOG_ERROR("getAlarmSummary has no service-request payload to reassemble from a memory buffer");
        return nullptr;
    }
    std::unique_ptr<BACnetConfirmedServiceRequest> request(
        BACnetConfirmedServiceRequest::BACnetConfirmedRequestFactory(serviceChoice_));
    if (request == nullptr) {
        BACNET_LOG_ERROR("Out of memory when creating the service request");
        return nullptr;
    }
    BACnetStackErrorContainer error;
    // A count of 0 alone is no failure: a request without any parameters present consumes nothing
    // and is still valid. The error details stay local; the caller learns only that the result is
    // null.
    if (request->Decode(memoryBuffer_.GetData(), memoryBuffer_.GetLength(), &error) == 0 && !request->IsValid()) {
        BACNET_LOG_ERROR("Failed to decode the serviceRequest from the memory buffer");
        return nullptr;
    }
    return request.release();
}

std::uint16_t BACnetConfirmedRequestPDU::GetApduLength() const {
    return ApduLength(HeaderLength(), serviceRequest_);
}

// --- codec -----------------------------------------------------------------

void BACnetConfirmedRequestPDU::RecordRequestDecodeFailure(BACnetStackErrorContainer& errors, const std::uint8_t* body,
                                                           std::uint16_t length) {
    // Errors are sorted out before anything else, because the tag check further down would turn
    // them into a Reject.
    if (errors.IsSet() && errors.GetKind() == BACnetStackErrorContainer::kError) {
        // WriteProperty's decoder refuses a value out of range, a value not of
        // the property's datatype and a value whose datatype it cannot tell
        // with an Error, which the requester is answered with.
        if (serviceChoice_ == BACnetConfirmedServiceChoice::kWriteProperty) {
            errorPending_ = true;
            errorClass_ = errors.GetErrorClass();
            errorCode_ = errors.GetCode();
        } else if (errors.HasFirstFailedElementNumber() &&
                   (serviceChoice_ == BACnetConfirmedServiceChoice::kAddListElement ||
                    serviceChoice_ == BACnetConfirmedServiceChoice::kRemoveListElement)) {
            // The list services' decoders refuse an element so, with its
            // number, which the requester is answered with.
            errorPending_ = true;
            errorClass_ = errors.GetErrorClass();
            errorCode_ = errors.GetCode();
            errorElement_ = errors.GetFirstFailedElementNumber();
        } else if (errors.GetCode() == BACnetErrorCode::kValueOutOfRange) {
            // The container is rewritten from Error to Reject so that it agrees with the pending
            // answer.
            errors.SetReject(BACnetRejectReasonCode::kParameterOutOfRange);
            SetRejectPending(BACnetRejectReasonCode::kParameterOutOfRange);
        }
        return;
    }
    // Running out of resources says nothing about the request being malformed, so the abort is
    // left in the container and no reject is made pending.
    if (errors.IsSet() && errors.GetKind() == BACnetStackErrorContainer::kAbort &&
        errors.GetCode() == BACnetAbortReasonCode::kOutOfResources) {
        return;
    }
    // A malformed request. Its tags, when they are not well formed, are what
    // is wrong; when they are, a decoder that found nothing more specific
    // ran out of parameters.
    std::uint8_t reason = errors.IsSet() && errors.GetKind() == BACnetStackErrorContainer::kReject
                              ? static_cast<std::uint8_t>(errors.GetCode())
                              : BACnetRejectReasonCode::kOther;
    // This overrides even a specific reason from the decoder. If the tags hold together for 7 of
    // 10 octets, the answer is invalid-tag. If all 10 are well formed, a specific reason stands
    // and kOther becomes missing-required-parameter.
    if (BACnetTag::WellFormedLength(body, length) != length) {
        reason = BACnetRejectReasonCode::kInvalidTag;
    } else if (reason == BACnetRejectReasonCode::kOther) {
        reason = BACnetRejectReasonCode::kMissingRequiredParameter;
    }
    errors.SetReject(reason);
    SetRejectPending(reason);
}

std::uint16_t BACnetConfirmedRequestPDU::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                BACnetStackErrorContainer* errorContainer) {
    return DecodeWith(buffer, length, nullptr, errorContainer, BACNET_LOG_SITE);
}

std::uint16_t BACnetConfirmedRequestPDU::DecodeUsingSupportedServices(const std::uint8_t* buffer, std::uint16_t length,
                                                                      const std::vector<BACnetNetworkDevice*>& devices,
                                                                      BACnetStackErrorContainer* errorContainer) {
    return DecodeWith(buffer, length, &devices, errorContainer,
                      BACNET_LOG_SITE);
}

// Shared by both public decoders; a null device list means that support is not checked. Returns
// the octets consumed, or 0 on failure.
std::uint16_t BACnetConfirmedRequestPDU::DecodeWith(const std::uint8_t* buffer, std::uint16_t length,
                                                    const std::vector<BACnetNetworkDevice*>* devices,
                                                    BACnetStackErrorContainer* errorContainer, BACnetLogSite site) {
    const DecodeTexts texts{site, "Not enough bytes to decode a confirmed request pdu", "Invalid parameters ",
                            "Invalid pdu type ", "Reserved bit set in Confirmed-Request initial octet"};
    if (!CheckDecodeHeader(buffer, length, kHeaderLength, kReservedBitOfOctet0, texts)) {
        return 0;
    }
    segmentedMessage_ = (buffer[0] & kSegmentedMessageBit) != 0;
    moreFollows_ = (buffer[0] & kMoreFollowsBit) != 0;
    segmentedResponseAccepted_ = (buffer[0] & kSegmentedResponseAcceptedBit) != 0;
    if ((buffer[1] & kReservedBitOfOctet1) != 0) {
        BACNET_LOG_ERROR_AT(site, "Reserved bit set in Confirmed-Request second octet");
        return 0;
    }
    // An octet of 0x45 gives max-APDU code 5, which is 1476 octets, and max-segments code 4, which
    // is 16 segments.
    maxApduLengthAccepted_ = buffer[1] & 0x0Fu;
    maxSegmentsAccepted_ = (buffer[1] >> 4) & 0x07u;
    if (maxApduLengthAccepted_ > kLargestMaxApduCode) {
        BACNET_LOG_ERROR_AT(site, "Reserved max-apdu-length-accepted code in Confirmed-Request");
        return 0;
    }
    invokeId_ = buffer[2];
    // Set as soon as it is known, so that errors recorded from here on can be tied to the request.
    // Failures above leave the container without it.
    if (errorContainer != nullptr) {
        errorContainer->SetInvokeId(invokeId_);
    }

    // The service choice follows at index 3, or at index 5 when the sequence number and window
    // size come in between.
    std::uint16_t offset = 3;
    if (segmentedMessage_) {
        if (!DecodeSegmentFields(buffer, length, kSegmentedHeaderLength, offset, errorContainer,
                                 {site, "Confirmed-Request", true})) {
            return 0;
        }
    }
    serviceChoice_ = buffer[offset++];
    // Both service checks come before the segment branch, so an unusable service is turned away at
    // the first segment instead of after the whole request has been gathered.
    if (serviceChoice_ > kLargestServiceChoice) {
        BACNET_LOG_ERROR_AT(site, "Unrecognized service=[%s]", BACnetLogName::ConfirmedService(serviceChoice_).Text());
        RecordReject(errorContainer, BACnetRejectReasonCode::kUnrecognizedService);
        SetRejectPending(BACnetRejectReasonCode::kUnrecognizedService);
        return 0;
    }
    if (devices != nullptr && !AnyDeviceSupports(*devices, serviceChoice_)) {
        BACNET_LOG_ERROR_AT(site, "Services is not supported service=[%s]",
                            BACnetLogName::ConfirmedService(serviceChoice_).Text());
        RecordReject(errorContainer, BACnetRejectReasonCode::kUnrecognizedService);
        SetRejectPending(BACnetRejectReasonCode::kUnrecognizedService);
        return 0;
    }

    // A segment's octets are kept undecoded, as its parameters may continue in the next one. All
    // of the input counts as consumed.
    if (segmentedMessage_) {
        if (!StoreSegmentOctets(buffer, length, offset, site)) {
            return 0;
        }
        SetValid(true);
        return length;
    }

    // getAlarmSummary has no parameters, so its request pointer stays null and Encode writes just
    // the header for it.
    if (serviceChoice_ != BACnetConfirmedServiceChoice::kGetAlarmSummary) {
        serviceRequest_ = BACnetConfirmedServiceRequest::BACnetConfirmedRequestFactory(serviceChoice_);
        if (serviceRequest_ == nullptr) {
            BACNET_LOG_ERROR_AT(site, "Unrecognized service=[%s]",
                                BACnetLogName::ConfirmedService(serviceChoice_).Text());
            RecordReject(errorContainer, BACnetRejectReasonCode::kUnrecognizedService);
            SetRejectPending(BACnetRejectReasonCode::kUnrecognizedService);
            return 0;
        }
        BACnetStackErrorContainer ownErrors;
        // Choosing the answer depends on what the decoder recorded, so a container is needed even
        // when the caller passed none.
        BACnetStackErrorContainer& errors = errorContainer != nullptr ? *errorContainer : ownErrors;
        const auto bodyLength = static_cast<std::uint16_t>(length - offset);
        const std::uint16_t used = serviceRequest_->Decode(buffer + offset, bodyLength, &errors);
        // Zero octets used is acceptable when the request is valid without any; both conditions
        // together mean failure.
        if (used == 0 && !serviceRequest_->IsValid()) {
            BACNET_LOG_ERROR_AT(site, "Unable to decode the BACnet Confirmed Service Request");
            RecordRequestDecodeFailure(errors, buffer + offset, bodyLength);
            DeleteRequest();
            return 0;
        }
        offset = static_cast<std::uint16_t>(offset + used);
    }
    // Deals with octets left after the request. If they are refused, the request is dropped
    // although it decoded, and a reject is made pending.
    if (!ConsumeTrailingZeros(buffer, length, offset, errorContainer, site)) {
        SetRejectPending(BACnetRejectReasonCode::kInvalidTag);
        DeleteRequest();
        return 0;
    }
    SetValid(true);
    return offset;
}

std::uint16_t BACnetConfirmedRequestPDU::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                BACnetStackErrorContainer* errorContainer) const {
    if (buffer == nullptr || capacity == 0) {
        BACNET_LOG_ERROR("Invalid parameters");
        return 0;
    }
    if (!IsValid()) {
        BACNET_LOG_ERROR("Invalid confirmedRequest pdu object");
        return 0;
    }
    const std::uint16_t header = HeaderLength();
    // The abort recorded here sets lack of room apart from an invalid PDU or bad arguments, which
    // record nothing. WouldExceedMaxSegments depends on that difference.
    if (capacity < header) {
        BACNET_LOG_ERROR("Not enough bytes to encode a confirmed request pdu");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    buffer[0] = FirstOctet(static_cast<std::uint8_t>((segmentedMessage_ ? kSegmentedMessageBit : 0) |
                                                     (moreFollows_ ? kMoreFollowsBit : 0) |
                                                     (segmentedResponseAccepted_ ? kSegmentedResponseAcceptedBit : 0)));
    // The fields cannot overlap as long as the codes stay within 7 and 5, which the setters and
    // decoder ensure. Codes 4 and 5 give 0x45, with the reserved top bit clear.
    buffer[1] = static_cast<std::uint8_t>((maxSegmentsAccepted_ << 4) | maxApduLengthAccepted_);
    buffer[2] = invokeId_;
    const std::uint16_t choiceOffset = EncodeSegmentFields(buffer, 3);
    buffer[choiceOffset] = serviceChoice_;
    // With stored octets present the normal path is taken, so that they are written as for any
    // other service.
    if (serviceChoice_ == BACnetConfirmedServiceChoice::kGetAlarmSummary && !UsesMemoryBuffer()) {
        return header;
    }

    return EncodeService(buffer, capacity, header, serviceRequest_, errorContainer,
                         {.site = BACNET_LOG_SITE,
                          .noRoomText = "Not enough space to copy the memory-buffer-encoded service request",
                          .missingText = "ServiceRequest does not exist",
                          .failedText = "Error occurred while encoding the BACnetConfirmedRequest",
                          .quietWhenShortOfRoom = false});
}

// Decides by trial encoding, first into one APDU and then into the combined room of all segments.
// False also covers cases that cannot be judged, such as a null or invalid PDU or failed
// allocation, so it does not prove that the PDU can be sent.
bool BACnetConfirmedRequestPDU::WouldExceedMaxSegments(const BACnetConfirmedRequestPDU* pdu,
                                                       std::uint16_t maxApduLength, bool segmentationAllowed,
                                                       std::uint8_t maxSegments) {
    if (!segmentationAllowed || pdu == nullptr || !pdu->IsValid() || maxApduLength == 0) {
        return false;
    }
    std::unique_ptr<std::uint8_t[]> unsegmented(new (std::nothrow) std::uint8_t[maxApduLength]);
    if (unsegmented == nullptr) {
        return false;
    }
    BACnetStackErrorContainer error;
    // Encoding that succeeds means no segments are needed, and a failure without a recorded error
    // is not about size. A maxSegments of 0 sets no bound here.
    if (pdu->Encode(unsegmented.get(), maxApduLength, &error) != 0 || !error.IsSet() || maxSegments == 0) {
        return false;
    }
    // The segment header takes six octets, so below seven there is no room for any of the request.
    if (maxApduLength < 7) {
        return true;
    }
    // Every segment carries maxApduLength less its 6 header octets.
    const std::uint32_t room = std::min<std::uint32_t>(
        (std::uint32_t{maxApduLength} - kSegmentedHeaderLength) * maxSegments + kHeaderLength,
        BACnetStackMemoryBuffer::kMaxCapacity);
    std::unique_ptr<std::uint8_t[]> segmented(new (std::nothrow) std::uint8_t[room]);
    if (segmented == nullptr) {
        return false;
    }
    BACnetStackErrorContainer segmentedError;
    return pdu->Encode(segmented.get(), static_cast<std::uint16_t>(room), &segmentedError) == 0 &&
           segmentedError.IsSet();
}

// --- rendering -------------------------------------------------------------

bool BACnetConfirmedRequestPDU::GetAttributes(RenderableAttributes& attributes) const {
    attributes["serviceChoice"] = BACnetPrimitiveENUM::EnumValueToString(serviceChoice_, ConfirmedServiceNames());
    attributes["invokeId"] = UIntToString(invokeId_);
    attributes["segmentedResponseAccepted"] = FlagText(segmentedResponseAccepted_);
    // The size check guards the text table; the APDU limit below is shown in octets rather than as
    // its code.
    attributes["maxSegmentsAccepted"] =
        maxSegmentsAccepted_ < kMaxSegmentsTexts.size() ? kMaxSegmentsTexts[maxSegmentsAccepted_] : "unspecified";
    attributes["maxApduLengthAccepted"] = UIntToString(MaxApduLengthEnumToValue(maxApduLengthAccepted_));
    AddSegmentAttributes(attributes);
    return true;
}

bool BACnetConfirmedRequestPDU::GetElements(RenderableElementList& elements) const {
    return AddBodyElement(elements, serviceRequest_, "serviceRequest");
}

bool BACnetConfirmedRequestPDU::IsBlockedByDisabledInitiation() const {
    // Confirmed audit notifications are the one exception; all other confirmed services answer
    // true.
    return GetServiceChoice() != BACnetConfirmedServiceChoice::kConfirmedAuditNotification;
}

// Segments are cut from encoded octets, so the object is turned into them first and no longer
// exists afterwards. Both header lengths are supplied because whole and segmented PDUs differ by
// two octets.
bool BACnetConfirmedRequestPDU::EncodeSegmentSource(SegmentSource& source, BACnetLogSite site) {
    if (!EncodeServiceRequestInMemoryBuffer()) {
        BACNET_LOG_ERROR_AT(site, "Could not encode the serviceRequest into the memory buffer");
        return false;
    }
    source.payload = GetApduMemoryBuffer();
    source.headerLength = kHeaderLength;
    source.segmentHeaderLength = kSegmentedHeaderLength;
    return true;
}

BACnetPDU* BACnetConfirmedRequestPDU::CreateSegmentPDU(const std::uint8_t* octets, std::uint16_t length,
                                                       bool moreFollows, std::uint8_t sequenceNumber,
                                                       std::uint8_t windowSize, BACnetLogSite site) const {
    std::unique_ptr<BACnetConfirmedRequestPDU> piece(new (std::nothrow) BACnetConfirmedRequestPDU());
    if (piece == nullptr) {
        BACNET_LOG_ERROR_AT(site, "Out of memory when creating segmented ConfirmedRequest");
        return nullptr;
    }
    // Header values are repeated from this PDU, so all pieces share its invoke id and service
    // choice; octets, sequence number, window size and the more-follows flag come from the caller.
    // On refusal the piece is freed here, on success the caller owns it.
    if (!piece->SetConfirmedRequestAsSegment(GetInvokeId(), GetMaxSegmentsAccepted(),
                                             static_cast<std::int32_t>(GetMaxApduLengthAccepted()),
                                             IsSegmentedResponseAccepted(), GetServiceChoice(), octets, length,
                                             moreFollows, sequenceNumber, windowSize)) {
        BACNET_LOG_ERROR_AT(site, "Failed to set the segment");
        return nullptr;
    }
    return piece.release();
}

}  // namespace ZyrBACnetStack
