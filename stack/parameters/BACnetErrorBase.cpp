#include "stack/parameters/BACnetErrorBase.h"

#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/encoding/RenderableValue.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetAuthRequestError.h"
#include "stack/parameters/BACnetChangeListError.h"
#include "stack/parameters/BACnetConfirmedPrivateTransferError.h"
#include "stack/parameters/BACnetCreateObjectError.h"
#include "stack/parameters/BACnetOpaqueServiceError.h"
#include "stack/parameters/BACnetSubscribeCOVPropertyMultipleError.h"
#include "stack/parameters/BACnetVTCloseError.h"
#include "stack/parameters/BACnetWritePropertyMultipleError.h"

#include <new>

namespace ZyrBACnetStack {

BACnetErrorBase::BACnetErrorBase(std::uint32_t errorChoice, std::uint32_t errorClass, std::uint32_t errorCode)
    : errorChoice_(errorChoice) {
    if (!error_.SetError(errorClass, errorCode)) {
        BACNET_LOG_ERROR_IN("SetError", "Failed to set the error");
        BACNET_LOG_ERROR("Failed to set the error");
        return;
    }
    SetValid(true);
}

BACnetErrorBase::BACnetErrorBase(const BACnetErrorBase& other)
    : BACnetValue(other), errorChoice_(other.errorChoice_), error_(other.error_) {
    SetValid(other.IsValid());
}

BACnetErrorBase& BACnetErrorBase::operator=(const BACnetErrorBase& other) {
    if (this != &other) {
        BACnetObjectBase::operator=(other);
        error_ = other.error_;
        errorChoice_ = other.errorChoice_;
        SetValid(other.IsValid());
    }
    return *this;
}

std::uint16_t BACnetErrorBase::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                      BACnetStackErrorContainer* errorContainer) {
    if (buffer == nullptr || length == 0) {
        BACNET_LOG_ERROR("Invalid parameters ");
        RecordReject(errorContainer, BACnetRejectReasonCode::kOther);
        return 0;
    }
    Reset();
    const std::uint16_t used = error_.Decode(buffer, length, errorContainer);
    if (used == 0 || !error_.IsValid()) {
        BACNET_LOG_ERROR("Failed to decode error ");
        return 0;
    }
    SetValid(true);
    return used;
}

std::uint16_t BACnetErrorBase::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                      BACnetStackErrorContainer* errorContainer) const {
    if (buffer == nullptr) {
        BACNET_LOG_ERROR("Invalid parameters");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    if (capacity == 0) {
        BACNET_LOG_ERROR("Out of buffer space, segmentation not supported");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kSegmentationNotSupported);
        return 0;
    }
    if (!IsValid()) {
        BACNET_LOG_ERROR("Invalid BACnetError object");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    const std::uint16_t used = error_.Encode(buffer, capacity, errorContainer);
    if (used == 0) {
        BACNET_LOG_ERROR("Unable to encode the BACnetErrorClass");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
    }
    return used;
}

void BACnetErrorBase::Reset() {
    BACnetObjectBase::Reset();
    error_.Reset();
    errorChoice_ = kNoErrorChoice;
}

bool BACnetErrorBase::IsEqual(const BACnetObjectBase* other) const {
    if (other == nullptr || other->GetDatatype() != GetDatatype()) {
        return false;
    }
    const auto* otherError = dynamic_cast<const BACnetErrorBase*>(other);
    return otherError != nullptr && otherError->errorChoice_ == errorChoice_ && error_.IsEqual(&otherError->error_);
}

bool BACnetErrorBase::GetElements(RenderableElementList& elements) const {
    RenderableValue::AddElement(elements, &error_, "error", RenderableElement::kNoContextTag, "");
    return true;
}

namespace {

constexpr std::uint8_t kOpeningTag0 = 0x0E;
constexpr std::uint8_t kClosingTag0 = 0x0F;

}  // namespace

std::uint16_t BACnetErrorBase::DecodeErrorInContextTag0(const std::uint8_t* buffer, std::uint16_t length,
                                                        BACnetStackErrorContainer* errorContainer,
                                                        BACnetLogSite site) {
    const std::uint32_t choice = GetErrorChoice();
    // [0] opening tag, the error (at least two octets), [0] closing tag.
    if (buffer == nullptr || length < 4 || buffer[0] != kOpeningTag0) {
        BACNET_LOG_ERROR_AT(site, "Failed to decode error ");
        RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    const std::uint16_t used =
        BACnetErrorBase::Decode(buffer + 1, static_cast<std::uint16_t>(length - 1), errorContainer);
    SetErrorChoice(choice);
    const auto closing = static_cast<std::uint16_t>(1 + used);
    if (used == 0 || closing >= length || buffer[closing] != kClosingTag0) {
        BACNET_LOG_ERROR_AT(site, "Failed to decode error ");
        RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidTag);
        SetValid(false);
        return 0;
    }
    return static_cast<std::uint16_t>(closing + 1);
}

std::uint16_t BACnetErrorBase::EncodeErrorInContextTag0(std::uint8_t* buffer, std::uint16_t capacity,
                                                        BACnetStackErrorContainer* errorContainer) const {
    if (buffer == nullptr || capacity == 0 || !IsValid()) {
        // Refused as for every error.
        return BACnetErrorBase::Encode(buffer, capacity, errorContainer);
    }
    if (capacity < GetEncodedLength()) {
        RecordAbort(errorContainer, BACnetAbortReasonCode::kSegmentationNotSupported);
        return 0;
    }
    const std::uint16_t used =
        BACnetErrorBase::Encode(buffer + 1, static_cast<std::uint16_t>(capacity - 1), errorContainer);
    if (used == 0) {
        return 0;
    }
    buffer[0] = kOpeningTag0;
    buffer[1 + used] = kClosingTag0;
    return static_cast<std::uint16_t>(2 + used);
}

bool BACnetErrorBase::SetError(const BACnetError& error) {
    if (!error_.SetError(error.GetErrorClass(), error.GetErrorCode())) {
        BACNET_LOG_ERROR("Failed to set the error");
        SetValid(false);
        return false;
    }
    SetValid(true);
    return true;
}

BACnetErrorBase* BACnetErrorFactory(std::uint32_t serviceChoice) {
    if (serviceChoice == BACnetConfirmedServiceChoice::kWritePropertyMultiple) {
        return new (std::nothrow) BACnetWritePropertyMultipleError();
    }
    if (serviceChoice == BACnetConfirmedServiceChoice::kAddListElement ||
        serviceChoice == BACnetConfirmedServiceChoice::kRemoveListElement) {
        return new (std::nothrow) BACnetChangeListError(serviceChoice);
    }
    if (serviceChoice == BACnetConfirmedServiceChoice::kCreateObject) {
        return new (std::nothrow) BACnetCreateObjectError();
    }
    if (serviceChoice == BACnetConfirmedServiceChoice::kConfirmedPrivateTransfer) {
        return new (std::nothrow) BACnetConfirmedPrivateTransferError();
    }
    if (serviceChoice == BACnetConfirmedServiceChoice::kVtClose) {
        return new (std::nothrow) BACnetVTCloseError();
    }
    if (serviceChoice == BACnetConfirmedServiceChoice::kAuthRequest) {
        return new (std::nothrow) BACnetAuthRequestError();
    }
    if (serviceChoice == BACnetConfirmedServiceChoice::kSubscribeCovPropertyMultiple) {
        return new (std::nothrow) BACnetSubscribeCOVPropertyMultipleError();
    }
    // The other services whose errors carry more than class and code.
    if (BACnetOpaqueServiceError::HasServiceParameters(serviceChoice)) {
        return new (std::nothrow) BACnetOpaqueServiceError(serviceChoice);
    }
    // Choices without an error form: the withdrawn readPropertyConditional,
    // authenticate and requestKey, and the numbers past the last confirmed
    // service but for 127, "no service".
    const bool hasErrorForm = serviceChoice != BACnetConfirmedServiceChoice::kReadPropertyConditional &&
                              serviceChoice != BACnetConfirmedServiceChoice::kAuthenticate &&
                              serviceChoice != BACnetConfirmedServiceChoice::kRequestKey &&
                              (serviceChoice <= BACnetConfirmedServiceChoice::kAuthRequest ||
                               serviceChoice == BACnetErrorBase::kNoErrorChoice);
    if (!hasErrorForm) {
        return nullptr;
    }
    auto* error = new (std::nothrow) BACnetErrorBase();
    if (error != nullptr) {
        error->SetErrorChoice(serviceChoice);
    }
    return error;
}

}  // namespace ZyrBACnetStack
