/*
 * Reads, writes, copies and compares one slot whose value can be of several datatypes. Decode
 * looks at the first tag to pick the class to create, lets that object decode itself and marks the
 * slot valid last. Encode and GetEncodedLength have no stored choice to consult: they derive the
 * tagging from the datatype of the held value. The held value and the valid flag are separate
 * state, since a primitive that failed to decode stays in the slot while the slot is not valid, so
 * Encode asks for both.
 */
#include "stack/datatypes/BACnetPriorityValue.h"

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

// The context tags of the two constructed arms.
constexpr std::uint8_t kConstructedValueTag = 0;
constexpr std::uint8_t kDatetimeTag = 1;

// Decodes the constructed arm `Arm` between context tags `tagNumber`; a
// failure is logged at the decoder's site.
template <class Arm>
std::unique_ptr<BACnetObjectBase> DecodeConstructedArm(BACnetMemberDecoder& decoder, std::uint8_t tagNumber,
                                                       const char* failureText) {
    // The nothrow form turns a failed allocation into a null pointer, which is recorded as an
    // abort instead of leaving as an exception.
    std::unique_ptr<BACnetObjectBase> arm(new (std::nothrow) Arm());
    if (arm == nullptr) {
        BACNET_LOG_ERROR_AT(decoder.Site(), "Out of memory");
        decoder.Errors()->SetAbort(BACnetAbortReasonCode::kOutOfResources);
        return nullptr;
    }
    // On failure the unique_ptr deletes the half-read arm, so the caller sees null for both kinds
    // of failure.
    if (!decoder.Required(*arm, tagNumber, failureText)) {
        return nullptr;
    }
    return arm;
}

}  // namespace

bool BACnetPriorityValue::IsAcceptedDatatype(std::uint8_t datatype) {
    // The primitive datatypes are numbered from 0, so one comparison covers them; the two
    // constructed arms are named singly.
    return datatype < BACnetStackDatatype::kPrimitiveCount || datatype == BACnetStackDatatype::kAbstractSyntaxType ||
           datatype == BACnetStackDatatype::kDateTime;
}

bool BACnetPriorityValue::SetPriorityValueAndTakeControl(BACnetObjectBase* value) {
    if (value == nullptr) {
        BACNET_LOG_ERROR("priorityValue does not exist");
        return false;
    }
    // Ownership is taken before the datatype is checked, so a refused value is deleted on return
    // and the caller must not use the pointer afterwards.
    std::unique_ptr<BACnetObjectBase> owned(value);
    const std::uint8_t datatype = owned->GetDatatype();
    if (!IsAcceptedDatatype(datatype)) {
        BACNET_LOG_ERROR("invalid object datatype=[%u] for the priorityValue", static_cast<unsigned>(datatype));
        return false;
    }
    // Replacing the pointer deletes the value held until now; pointers got earlier from GetValue
    // dangle from here on.
    value_ = std::move(owned);
    SetValid(true);
    return true;
}

std::uint8_t BACnetPriorityValue::GetDatatypeOfValue() const {
    return value_ != nullptr ? value_->GetDatatype() : BACnetStackDatatype::kNone;
}

std::uint16_t BACnetPriorityValue::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                          BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("BACnetPriorityValue::Decode - Invalid parameters")) {
        return 0;
    }
    // Bad arguments have returned by now and leave the old value alone; a later failure has
    // already lost it.
    Reset();
    BACnetTag tag;
    // The tag is looked at without being used up, because the chosen arm decodes it again as its
    // own first tag.
    if (!decoder.PeekTag(tag)) {
        BACNET_LOG_ERROR("BACnetPriorityValue::Decode - Unable to decode the choice tag");
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kOther);
        return 0;
    }

    const std::uint8_t tagNumber = tag.GetTagNumber();
    if (!tag.IsContextSpecific()) {
        // An application tag number serves directly as the datatype number: with thirteen
        // primitive datatypes, tag 4 (Real) asks the factory for datatype 4, while 13 is refused
        // before the factory is called.
        if (tagNumber >= BACnetStackDatatype::kPrimitiveCount) {
            BACNET_LOG_ERROR("invalid application tag number");
            decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
            return 0;
        }
        value_.reset(BACnetPrimitiveBase::PrimitiveFactory(tagNumber));
        if (value_ == nullptr) {
            BACNET_LOG_ERROR("Out of memory");
            decoder.Errors()->SetAbort(BACnetAbortReasonCode::kOutOfResources);
            return 0;
        }
        // The log line below names the datatype, so no failure text is handed to the decoder.
        if (!decoder.Plain(*value_, nullptr)) {
            BACNET_LOG_ERROR("Unable to decode the primitive of type=[%u]", static_cast<unsigned>(tagNumber));
            decoder.Errors()->SetReject(BACnetRejectReasonCode::kOther);
            return 0;
        }
    } else if (tagNumber == kConstructedValueTag) {
        value_ = DecodeConstructedArm<BACnetAbstractSyntaxType>(
            decoder, kConstructedValueTag, "BACnetPriorityValue::Decode - Failed to decode constructedValue");
    } else if (tagNumber == kDatetimeTag) {
        value_ = DecodeConstructedArm<BACnetDateTime>(decoder, kDatetimeTag,
                                                      "BACnetPriorityValue::Decode - Failed to decode datetime");
    } else {
        BACNET_LOG_ERROR("BACnetPriorityValue::Decode - Invalid context tag choice=[%u]",
                         static_cast<unsigned>(tagNumber));
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    // Catches a failure of either constructed arm; the application branch has returned by itself
    // if it had no value.
    if (value_ == nullptr) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetPriorityValue::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                          BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    static constexpr const char* kFailureText = "error occurred when encoding the PriorityValue";
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid() && value_ != nullptr, "Invalid BACnetPriorityValue object")) {
        return 0;
    }
    bool encoded = false;
    // Primitives carry their own application tag and are written plainly; the two constructed
    // datatypes get the context tag that Decode maps back to the same class.
    switch (value_->GetDatatype()) {
        case BACnetStackDatatype::kAbstractSyntaxType:
            encoded = encoder.Context(*value_, kConstructedValueTag, kFailureText, Record::kAbortOther);
            break;
        case BACnetStackDatatype::kDateTime:
            encoded = encoder.Context(*value_, kDatetimeTag, kFailureText, Record::kAbortOther);
            break;
        default:
            encoded = encoder.Plain(*value_, kFailureText, Record::kAbortOther);
            break;
    }
    return encoded ? encoder.Written() : 0;
}

BACnetObjectBase* BACnetPriorityValue::Clone() const {
    auto* copy = new (std::nothrow) BACnetPriorityValue();
    // One return serves two cases: null when the slot itself could not be allocated, and a new
    // empty slot as the copy of an empty one.
    if (copy == nullptr || value_ == nullptr) {
        return copy;
    }
    BACnetObjectBase* value = value_->Clone();
    // A copy without its value would pass for an empty slot, so it is given up as a whole.
    if (value == nullptr) {
        delete copy;
        return nullptr;
    }
    // A slot whose value failed to decode stays not valid in the copy too.
    copy->SetValid(copy->SetPriorityValueAndTakeControl(value) && IsValid());
    return copy;
}

std::uint8_t BACnetPriorityValue::GetDatatype() const {
    return BACnetStackDatatype::kPriorityValue;
}

std::uint16_t BACnetPriorityValue::GetEncodedLength() const {
    if (value_ == nullptr) {
        return 0;
    }
    const std::uint8_t datatype = value_->GetDatatype();
    const bool bracketed =
        datatype == BACnetStackDatatype::kAbstractSyntaxType || datatype == BACnetStackDatatype::kDateTime;
    // Context tags 0 and 1 need one octet each for opening and closing: a date-time of 10 octets
    // counts as 12, a primitive as its own length.
    return static_cast<std::uint16_t>(value_->GetEncodedLength() + (bracketed ? 2 : 0));
}

void BACnetPriorityValue::Reset() {
    value_.reset();
    BACnetObjectBase::Reset();
}

bool BACnetPriorityValue::IsEqual(const BACnetObjectBase* other) const {
    if (other == nullptr || other->GetDatatype() != BACnetStackDatatype::kPriorityValue) {
        return false;
    }
    // The datatype number is what the object reports of itself; the cast confirms the class before
    // its members are read.
    const auto* same = dynamic_cast<const BACnetPriorityValue*>(other);
    if (same == nullptr) {
        return false;
    }
    return IsSameHeldValue(value_.get(), same->value_.get());
}

bool BACnetPriorityValue::GetElements(RenderableElementList& elements) const {
    // Asks the held value, not the slot, whether it is valid, so an empty slot adds no element.
    if (value_ == nullptr || !value_->IsValid()) {
        return false;
    }
    RenderableValue::AddElement(elements, value_.get(), "", kNoContextTag, "context");
    return true;
}

}  // namespace ZyrBACnetStack
