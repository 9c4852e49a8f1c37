#include "stack/datatypes/BACnetRecipientProcess.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

namespace {

// The two octets of the opening and closing tag of the recipient.
constexpr std::uint16_t kBrackets = 2;

}  // namespace

BACnetRecipientProcess::BACnetRecipientProcess() {
    BACnetRecipientProcess::Reset();
}

BACnetRecipientProcess::BACnetRecipientProcess(const BACnetRecipient& recipient, std::uint32_t processIdentifier)
    : BACnetRecipientProcess() {
    if (!SetRecipientProcess(recipient, processIdentifier)) {
        BACNET_LOG_ERROR("Failed to set the recipient process");
    }
}

BACnetRecipientProcess::BACnetRecipientProcess(const BACnetRecipientProcess& other) : BACnetRecipientProcess() {
    *this = other;
}

BACnetRecipientProcess& BACnetRecipientProcess::operator=(const BACnetRecipientProcess& other) {
    if (this == &other) {
        return *this;
    }
    if (other.recipient_.IsValid()) {
        recipient_ = other.recipient_;
    } else {
        recipient_.Reset();
    }
    processIdentifier_ = other.processIdentifier_;
    SetValid(other.IsValid());
    return *this;
}

bool BACnetRecipientProcess::SetRecipientProcess(const BACnetRecipient& recipient, std::uint32_t processIdentifier) {
    if (!recipient.IsValid()) {
        BACNET_LOG_ERROR("Invalid recipient - cannot set an invalid recipient");
        return false;
    }
    recipient_ = recipient;
    processIdentifier_.SetValue(processIdentifier);
    processIdentifier_.SetContextTag(kProcessIdentifierTag);
    SetValid(true);
    return true;
}

std::uint16_t BACnetRecipientProcess::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                             BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!decoder.Required(recipient_, kRecipientTag, "Failed to decode recipient") ||
        !decoder.Required(processIdentifier_, kProcessIdentifierTag, "Failed to decode processIdentifier")) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetRecipientProcess::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                             BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetRecipientProcess object") ||
        !encoder.Context(recipient_, kRecipientTag, "Failed to encode recipient", Record::kKeepMemberRecord) ||
        !encoder.Context(processIdentifier_, kProcessIdentifierTag, "Failed to encode processIdentifier",
                         Record::kKeepMemberRecord)) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetRecipientProcess::GetEncodedLength() const {
    return static_cast<std::uint16_t>(recipient_.GetEncodedLength() + kBrackets +
                                      processIdentifier_.GetEncodedLength());
}

void BACnetRecipientProcess::Reset() {
    recipient_.Reset();
    processIdentifier_.Reset();
    BACnetObjectBase::Reset();
}

bool BACnetRecipientProcess::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && processIdentifier_.IsEqual(&same->processIdentifier_) &&
           recipient_.IsEqual(&same->recipient_);
}

bool BACnetRecipientProcess::GetElements(RenderableElementList& elements) const {
    AddContextElement(elements, recipient_, "Recipient", kRecipientTag);
    AddContextElement(elements, processIdentifier_, "ProcessIdentifier", kProcessIdentifierTag);
    return true;
}

}  // namespace ZyrBACnetStack
