/*
 * Turns an Error-PDU into octets and back, around one heap-allocated error object that the PDU
 * owns. Decoding checks the header, has the factory make the error that fits the error choice,
 * lets it decode the remaining octets and marks the PDU valid as its last step. Encoding writes
 * the three header octets and leaves the rest to the error. The constructor and Clone both go
 * through InsertErrorAndTakeOwnership, which sets the error, its choice and the invoke id
 * together.
 */
#include "stack/app/BACnetErrorPDU.h"

#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/encoding/RenderableValue.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetErrorBase.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

// The choice is held in 32 bits but read from one octet, so 128..255 can arrive; Decode refuses
// those before it asks the factory.
constexpr std::uint8_t kLargestErrorChoice = 127;

// The cast gives null when there is no copy or the copy is not a BACnetErrorBase;
// InsertErrorAndTakeOwnership turns that null into false.
BACnetErrorBase* CloneError(const BACnetErrorBase& error) {
    return dynamic_cast<BACnetErrorBase*>(error.Clone());
}

}  // namespace

BACnetErrorPDU::BACnetErrorPDU(const BACnetErrorBase& error, std::uint8_t invokeId) {
    // A constructor returns nothing, so a failed clone shows only in the log and in IsValid, which
    // stays false.
    if (!InsertErrorAndTakeOwnership(CloneError(error), invokeId)) {
        BACNET_LOG_ERROR("Failed to set error");
    }
}

BACnetErrorPDU::~BACnetErrorPDU() {
    delete error_;
}

void BACnetErrorPDU::Reset() {
    invokeId_ = 0;
    errorChoice_ = BACnetErrorBase::kNoErrorChoice;
    delete error_;
    // Without the null, the destructor or the next insert would delete the same error again.
    error_ = nullptr;
    BACnetPDU::Reset();
}

// Ownership passes only when this returns true; on false the PDU is unchanged.
bool BACnetErrorPDU::InsertErrorAndTakeOwnership(BACnetErrorBase* error, std::uint8_t invokeId) {
    if (error == nullptr) {
        BACNET_LOG_ERROR("error does not exist");
        return false;
    }
    // Inserting the error already held must not delete it; such a call only refreshes the invoke
    // id and the choice.
    if (error != error_) {
        delete error_;
        error_ = error;
    }
    invokeId_ = invokeId;
    errorChoice_ = error->GetErrorChoice();
    SetValid(true);
    return true;
}

std::uint16_t BACnetErrorPDU::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                     BACnetStackErrorContainer* errorContainer) {
    const DecodeTexts texts{BACNET_LOG_SITE, "Buffer does not have enough bytes to decode a proper Error message",
                            "Invalid parameters ", "Invalid pdu type ", "Reserved bits set in Error-PDU initial octet"};
    // Has to come first: the code below reads octets 1 and 2 and subtracts the header length
    // without testing the length again.
    if (!CheckDecodeHeader(buffer, length, kMinimumLength, 0x0F, texts)) {
        return 0;
    }
    invokeId_ = buffer[1];
    errorChoice_ = buffer[2];
    if (errorChoice_ > kLargestErrorChoice) {
        BACNET_LOG_ERROR("Invalid error choice=[%s]", BACnetLogName::ConfirmedService(errorChoice_).Text());
        return 0;
    }
    error_ = BACnetErrorFactory(errorChoice_);
    if (error_ == nullptr) {
        BACNET_LOG_ERROR("Invalid error choice");
        return 0;
    }
    // The error sees only what follows the header: of a 20-octet APDU it gets 17 octets, starting
    // at octet 3.
    const std::uint16_t used =
        error_->Decode(buffer + kHeaderLength, static_cast<std::uint16_t>(length - kHeaderLength), errorContainer);
    if (used == 0) {
        BACNET_LOG_ERROR("Unable to decode the BACnet error");
        return 0;
    }
    // The choice lies in the header, outside the octets the error was given, so it is handed over
    // separately.
    error_->SetErrorChoice(errorChoice_);
    auto offset = static_cast<std::uint16_t>(kHeaderLength + used);
    if (!ConsumeTrailingZeros(buffer, length, offset, errorContainer, BACNET_LOG_SITE)) {
        return 0;
    }
    SetValid(true);
    return offset;
}

std::uint16_t BACnetErrorPDU::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                     BACnetStackErrorContainer* errorContainer) const {
    if (!CheckEncodeRoom(buffer, capacity, kMinimumLength, errorContainer, BACNET_LOG_SITE, "Invalid error pdu object",
                         "Not enough space to encode this object")) {
        return 0;
    }
    buffer[0] = FirstOctet(0);
    buffer[1] = invokeId_;
    // The PDU's own choice goes out, not the error's, so a value given to SetErrorChoice after the
    // insert takes effect here.
    buffer[2] = static_cast<std::uint8_t>(errorChoice_);
    // The header octets are already in the buffer at this point; the returned 0, not the buffer,
    // tells the caller that nothing usable was encoded.
    if (error_ == nullptr) {
        BACNET_LOG_ERROR("m_error does not exist");
        RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
        return 0;
    }
    const std::uint16_t used =
        error_->Encode(buffer + kHeaderLength, static_cast<std::uint16_t>(capacity - kHeaderLength), errorContainer);
    if (used == 0) {
        BACNET_LOG_ERROR("Error occurred while encoding the BACnetError");
        return 0;
    }
    return static_cast<std::uint16_t>(kHeaderLength + used);
}

BACnetPDU* BACnetErrorPDU::Clone() const {
    auto* clone = new (std::nothrow) BACnetErrorPDU();
    if (clone == nullptr) {
        BACNET_LOG_ERROR("Out of memory when cloning BACnetErrorPDU");
        return nullptr;
    }
    if (error_ != nullptr && !clone->InsertErrorAndTakeOwnership(CloneError(*error_), invokeId_)) {
        BACNET_LOG_ERROR("Failed to copy the error and invokeId of the error");
        delete clone;
        return nullptr;
    }
    // The insert took the choice from the error and set the valid flag. Both are put back to this
    // PDU's values, so a choice changed by SetErrorChoice or a cleared flag survives the copy.
    clone->errorChoice_ = errorChoice_;
    clone->SetValid(IsValid());
    return clone;
}

bool BACnetErrorPDU::GetAttributes(RenderableAttributes& attributes) const {
    attributes["originalInvokeId"] = UIntToString(invokeId_);
    attributes["errorChoice"] = BACnetPrimitiveENUM::EnumValueToString(errorChoice_, ConfirmedServiceNames());
    return true;
}

bool BACnetErrorPDU::GetElements(RenderableElementList& elements) const {
    if (error_ == nullptr || !error_->IsValid()) {
        return false;
    }
    RenderableValue::AddElement(elements, error_, "error", RenderableElement::kNoContextTag, "");
    return true;
}

}  // namespace ZyrBACnetStack
