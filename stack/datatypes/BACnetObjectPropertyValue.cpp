#include "stack/datatypes/BACnetObjectPropertyValue.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

// Quiet encoder: a failing member leaves only its own record.
constexpr BACnetObjectPropertyAddress::Texts kValueTexts = {
    "Failed to decode object-identifier", "Failed to decode property-identifier",
    "propertyArrayIndex is present but malformed", nullptr, nullptr, nullptr,
    BACnetMemberEncoder::FailureRecord::kKeepMemberRecord,
};

constexpr std::uint32_t kLowestPriority = 16;

}  // namespace

BACnetObjectPropertyValue::BACnetObjectPropertyValue() : BACnetValue(kValueTexts) {
    BACnetObjectPropertyValue::Reset();
}

BACnetObjectPropertyValue::BACnetObjectPropertyValue(const BACnetObjectPropertyValue& other)
    : BACnetValue(other), value_(CloneHeldValue(other.value_.get())), priority_(other.priority_) {
    SetValid(other.IsValid() && (other.value_ == nullptr) == (value_ == nullptr));
}

BACnetObjectPropertyValue& BACnetObjectPropertyValue::operator=(const BACnetObjectPropertyValue& other) {
    if (this != &other) {
        BACnetObjectPropertyAddress::operator=(other);
        value_ = CloneHeldValue(other.value_.get());
        priority_ = other.priority_;
        SetValid(other.IsValid() && (other.value_ == nullptr) == (value_ == nullptr));
    }
    return *this;
}

std::uint16_t BACnetObjectPropertyValue::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!DecodeAddress(decoder) || !DecodeHeldValue(decoder, value_, kValueTag, "Failed to decode property-value") ||
        !decoder.Optional(priority_, kPriorityTag, "priority is present but malformed")) {
        return 0;
    }
    if (IsPriorityPresent() && (priority_.GetValue() < 1 || priority_.GetValue() > kLowestPriority)) {
        BACNET_LOG_ERROR_AT(decoder.Site(), "priority=[%u] is out of the defined domain (1-16)",
                            static_cast<unsigned>(priority_.GetValue()));
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kParameterOutOfRange);
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetObjectPropertyValue::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid() && value_ != nullptr, "Invalid BACnetObjectPropertyValue object",
                                BACnetMemberEncoder::ArgumentLog::kInvalidOnly) ||
        !EncodeAddress(encoder) || !encoder.Context(*value_, kValueTag, nullptr, Record::kKeepMemberRecord) ||
        (IsPriorityPresent() && !encoder.Context(priority_, kPriorityTag, nullptr, Record::kKeepMemberRecord))) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetObjectPropertyValue::GetEncodedLength() const {
    std::uint32_t length = GetAddressEncodedLength() + 2u;
    if (value_ != nullptr) {
        length += value_->GetEncodedLength();
    }
    if (IsPriorityPresent()) {
        length += priority_.GetEncodedLength();
    }
    return static_cast<std::uint16_t>(length > 0xFFFF ? 0xFFFF : length);
}

void BACnetObjectPropertyValue::Reset() {
    BACnetObjectBase::Reset();
    ResetAddress();
    value_.reset();
    priority_.Reset();
}

bool BACnetObjectPropertyValue::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && IsSameHeldValue(value_.get(), same->value_.get()) && IsSameAddress(*same) &&
           IsSameOptionalMember(priority_, same->priority_);
}

bool BACnetObjectPropertyValue::GetElements(RenderableElementList& elements) const {
    AddAddressElements(elements, {"ObjectIdentifier", "PropertyIdentifier", "PropertyArrayIndex"}, false);
    RenderableValue::AddElement(elements, value_.get(), "PropertyValue", kNoContextTag, "");
    if (IsPriorityPresent()) {
        RenderableValue::AddElement(elements, &priority_, "Priority", kNoContextTag, "");
    }
    return true;
}

}  // namespace ZyrBACnetStack
