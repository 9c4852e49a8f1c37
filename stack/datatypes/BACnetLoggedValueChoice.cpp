#include "stack/datatypes/BACnetLoggedValueChoice.h"

#include "stack/datatypes/BACnetChosenArm.h"
#include "stack/datatypes/BACnetError.h"
#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveBitSTRING.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"

#include <array>
#include <memory>
#include <new>

namespace ZyrBACnetStack {

namespace {

using ArmKind = BACnetLoggedValueChoice::ArmKind;

// The datatype of the object an arm of `kind` holds.
std::uint8_t DatatypeOf(ArmKind kind) {
    switch (kind) {
        case ArmKind::kBitString:
            return BACnetStackDatatype::kBitString;
        case ArmKind::kBoolean:
            return BACnetStackDatatype::kBoolean;
        case ArmKind::kReal:
            return BACnetStackDatatype::kReal;
        case ArmKind::kEnumerated:
            return BACnetStackDatatype::kEnumerated;
        case ArmKind::kUnsigned:
            return BACnetStackDatatype::kUnsignedInteger;
        case ArmKind::kInteger:
            return BACnetStackDatatype::kSignedInteger;
        case ArmKind::kNull:
            return BACnetStackDatatype::kNull;
        case ArmKind::kFailure:
            return BACnetStackDatatype::kError;
        case ArmKind::kAny:
            break;
    }
    return BACnetStackDatatype::kAbstractSyntaxType;
}

// A new, empty object of the kind an arm holds; null when memory runs out.
BACnetObjectBase* NewArmObject(ArmKind kind) {
    switch (kind) {
        case ArmKind::kBitString:
            return new (std::nothrow) BACnetPrimitiveBitSTRING();
        case ArmKind::kBoolean:
            return new (std::nothrow) BACnetPrimitiveBOOL();
        case ArmKind::kReal:
            return new (std::nothrow) BACnetPrimitiveREAL();
        case ArmKind::kEnumerated:
            return new (std::nothrow) BACnetPrimitiveENUM();
        case ArmKind::kUnsigned:
            return new (std::nothrow) BACnetPrimitiveUINT();
        case ArmKind::kInteger:
            return new (std::nothrow) BACnetPrimitiveINT();
        case ArmKind::kNull:
            return new (std::nothrow) BACnetPrimitiveNULL();
        case ArmKind::kFailure:
            return new (std::nothrow) BACnetError();
        case ArmKind::kAny:
            break;
    }
    return nullptr;
}

// The arm's primitive with its context tag; null when memory runs out.
template <class Primitive, typename Value>
BACnetObjectBase* TaggedPrimitive(std::uint8_t choice, Value value) {
    auto* primitive = new (std::nothrow) Primitive();
    if (primitive != nullptr) {
        primitive->SetValue(value);
        primitive->SetContextTag(choice);
    }
    return primitive;
}

// Brackets around the arm's value: the Error and the any-value.
bool IsBracketed(ArmKind kind) {
    return kind == ArmKind::kFailure || kind == ArmKind::kAny;
}

}  // namespace

BACnetLoggedValueChoice::BACnetLoggedValueChoice(const Arms& arms) : arms_(&arms) {}

BACnetLoggedValueChoice::BACnetLoggedValueChoice(const BACnetLoggedValueChoice& other)
    : BACnetObjectBase(other), arms_(other.arms_), value_(other.value_), choice_(other.choice_) {
    SetValid(other.IsValid() && value_.IsValid());
}

BACnetLoggedValueChoice& BACnetLoggedValueChoice::operator=(const BACnetLoggedValueChoice& other) {
    if (this != &other) {
        choice_ = other.choice_;
        value_ = other.value_;
        SetValid(other.IsValid() && value_.IsValid());
    }
    return *this;
}

BACnetLoggedValueChoice::~BACnetLoggedValueChoice() = default;

std::uint8_t BACnetLoggedValueChoice::ChoiceForGivenValue(ArmKind kind) const {
    for (std::uint8_t choice = 0; choice < arms_->count; ++choice) {
        if (arms_->arms[choice].kind == kind && arms_->arms[choice].takesGivenValue) {
            return choice;
        }
    }
    return AnyChoice();
}

void BACnetLoggedValueChoice::TakeGivenValue(const BACnetAbstractSyntaxType& value) {
    const BACnetLogSite site = BACNET_LOG_SITE_OF(arms_->logScope);
    const std::uint8_t datatype =
        value.GetNumberOfObjects() == 1 ? value.GetDatatypeAtOffset(0) : BACnetStackDatatype::kNone;
    const BACnetObjectBase* object = value.GetObjectByDatatype(datatype, 0);
    switch (datatype) {
        case BACnetStackDatatype::kNull:
            if (object == nullptr || !object->IsValid()) {
                BACNET_LOG_ERROR_AT(site, "could not extract a null value");
                return;
            }
            SetNull(ChoiceForGivenValue(ArmKind::kNull));
            return;
        case BACnetStackDatatype::kBoolean:
            if (const auto* boolean = dynamic_cast<const BACnetPrimitiveBOOL*>(object)) {
                SetBoolean(ChoiceForGivenValue(ArmKind::kBoolean), boolean->GetValue());
            } else {
                BACNET_LOG_ERROR_AT(site, "could not extract a boolean value");
            }
            return;
        case BACnetStackDatatype::kUnsignedInteger:
            if (const auto* number = dynamic_cast<const BACnetPrimitiveUINT*>(object)) {
                SetUnsigned(ChoiceForGivenValue(ArmKind::kUnsigned), number->GetValue());
            } else {
                BACNET_LOG_ERROR_AT(site, "could not extract a unsigned value");
            }
            return;
        case BACnetStackDatatype::kSignedInteger:
            if (const auto* number = dynamic_cast<const BACnetPrimitiveINT*>(object)) {
                SetInteger(ChoiceForGivenValue(ArmKind::kInteger), number->GetValue());
            } else {
                BACNET_LOG_ERROR_AT(site, "could not extract a integer value");
            }
            return;
        case BACnetStackDatatype::kReal:
            if (const auto* real = dynamic_cast<const BACnetPrimitiveREAL*>(object)) {
                SetReal(ChoiceForGivenValue(ArmKind::kReal), real->GetValue());
            } else {
                BACNET_LOG_ERROR_AT(site, "could not extract a real value");
            }
            return;
        case BACnetStackDatatype::kBitString: {
            const auto* bitString = dynamic_cast<const BACnetPrimitiveBitSTRING*>(object);
            if (bitString == nullptr) {
                BACNET_LOG_ERROR_AT(site, "could not extract a bitstring value");
                return;
            }
            std::array<bool, kMaxDecodedBits> bits{};
            if (!bitString->GetBits(bits.data(), kMaxDecodedBits)) {
                BACNET_LOG_ERROR_AT(site, "could not get the bitstring from the value");
                return;
            }
            SetBitString(ChoiceForGivenValue(ArmKind::kBitString), bits.data(), bitString->GetLength());
            return;
        }
        case BACnetStackDatatype::kEnumerated:
            if (const auto* enumerated = dynamic_cast<const BACnetPrimitiveENUM*>(object)) {
                SetEnumerated(ChoiceForGivenValue(ArmKind::kEnumerated), enumerated->GetValue());
            } else {
                BACNET_LOG_ERROR_AT(site, "could not extract a enumerated value");
            }
            return;
        default:
            break;
    }
    choice_ = AnyChoice();
    value_ = value;
    SetValid(value_.IsValid());
}

bool BACnetLoggedValueChoice::Hold(std::uint8_t choice, BACnetObjectBase* object) {
    std::unique_ptr<BACnetObjectBase> owned(object);
    choice_ = choice;
    value_.Reset();
    if (owned == nullptr || !value_.InsertObjectAndTakeOwnership(owned.get())) {
        BACNET_LOG_ERROR_AT(BACNET_LOG_SITE_OF(arms_->logScope), "%s", arms_->arms[choice].insertText);
        SetValid(false);
        return false;
    }
    owned.release();
    SetValid(true);
    return true;
}

bool BACnetLoggedValueChoice::SetBitString(std::uint8_t choice, const bool* bits, std::uint32_t bitCount) {
    auto* bitString = new (std::nothrow) BACnetPrimitiveBitSTRING();
    if (bitString != nullptr) {
        bitString->SetValue(bits, bitCount);
        bitString->SetContextTag(choice);
    }
    return Hold(choice, bitString);
}

bool BACnetLoggedValueChoice::SetBoolean(std::uint8_t choice, bool value) {
    return Hold(choice, TaggedPrimitive<BACnetPrimitiveBOOL>(choice, value));
}

bool BACnetLoggedValueChoice::SetReal(std::uint8_t choice, float value) {
    return Hold(choice, TaggedPrimitive<BACnetPrimitiveREAL>(choice, value));
}

bool BACnetLoggedValueChoice::SetEnumerated(std::uint8_t choice, std::uint32_t value) {
    return Hold(choice, TaggedPrimitive<BACnetPrimitiveENUM>(choice, value));
}

bool BACnetLoggedValueChoice::SetUnsigned(std::uint8_t choice, std::uint32_t value) {
    return Hold(choice, TaggedPrimitive<BACnetPrimitiveUINT>(choice, value));
}

bool BACnetLoggedValueChoice::SetInteger(std::uint8_t choice, std::int32_t value) {
    return Hold(choice, TaggedPrimitive<BACnetPrimitiveINT>(choice, value));
}

bool BACnetLoggedValueChoice::SetNull(std::uint8_t choice) {
    auto* null = new (std::nothrow) BACnetPrimitiveNULL();
    if (null != nullptr) {
        null->SetContextTag(choice);
        null->SetValid(true);
    }
    return Hold(choice, null);
}

bool BACnetLoggedValueChoice::SetFailure(std::uint8_t choice, std::uint32_t errorClass, std::uint32_t errorCode) {
    return Hold(choice, new (std::nothrow) BACnetError(errorClass, errorCode));
}

std::uint16_t BACnetLoggedValueChoice::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                              BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE_OF(arms_->logScope));
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    BACnetTag tag;
    if (!PeekContextArmTag(decoder, tag, arms_->count)) {
        return 0;
    }
    const std::uint8_t choice = tag.GetTagNumber();
    const Arm& arm = arms_->arms[choice];
    if (arm.kind == ArmKind::kAny) {
        if (!decoder.Required(value_, choice, "failed to decode any value")) {
            return 0;
        }
    } else {
        std::unique_ptr<BACnetObjectBase> object(NewArmObject(arm.kind));
        if (object == nullptr) {
            BACNET_LOG_ERROR_AT(decoder.Site(), "Out of memory");
            decoder.Errors()->SetAbort(BACnetAbortReasonCode::kOutOfResources);
            return 0;
        }
        if (!decoder.Required(*object, choice, arm.decodeText)) {
            return 0;
        }
        const auto* bitString = dynamic_cast<const BACnetPrimitiveBitSTRING*>(object.get());
        if (bitString != nullptr && bitString->GetLength() > kMaxDecodedBits) {
            BACNET_LOG_ERROR_AT(decoder.Site(), "%s", arm.extractText);
            decoder.Errors()->SetAbort(BACnetAbortReasonCode::kOther);
            return 0;
        }
        if (!value_.InsertObjectAndTakeOwnership(object.get())) {
            BACNET_LOG_ERROR_AT(decoder.Site(), "%s", arm.setText);
            decoder.Errors()->SetAbort(BACnetAbortReasonCode::kOther);
            return 0;
        }
        object.release();
    }
    choice_ = choice;
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetLoggedValueChoice::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                              BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE_OF(arms_->logScope));
    if (!encoder.CheckArguments(IsValid(), arms_->invalidText)) {
        return 0;
    }
    if (choice_ >= arms_->count) {
        BACNET_LOG_ERROR_AT(encoder.Site(), "Invalid context");
        encoder.Errors()->SetAbort(BACnetAbortReasonCode::kOther);
        return 0;
    }
    const Arm& arm = arms_->arms[choice_];
    if (arm.kind == ArmKind::kAny) {
        return encoder.Context(value_, choice_, "failed to encode anyValue", Record::kAbortOther) ? encoder.Written()
                                                                                                  : 0;
    }
    const BACnetObjectBase* object = value_.GetObjectByDatatype(DatatypeOf(arm.kind), 0);
    if (object == nullptr) {
        BACNET_LOG_ERROR_AT(encoder.Site(), "%s", arm.missingText);
        encoder.Errors()->SetAbort(BACnetAbortReasonCode::kOther);
        return 0;
    }
    return encoder.Context(*object, choice_, arm.encodeText, Record::kAbortOther) ? encoder.Written() : 0;
}

std::uint16_t BACnetLoggedValueChoice::GetEncodedLength() const {
    const bool bracketed = choice_ < arms_->count && IsBracketed(arms_->arms[choice_].kind);
    return static_cast<std::uint16_t>(value_.GetEncodedLength() + (bracketed ? 2 : 0));
}

void BACnetLoggedValueChoice::Reset() {
    value_.Reset();
    choice_ = 0;
    BACnetObjectBase::Reset();
}

bool BACnetLoggedValueChoice::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && same->choice_ == choice_ && value_.IsEqual(&same->value_);
}

bool BACnetLoggedValueChoice::GetElements(RenderableElementList& elements) const {
    if (choice_ >= arms_->count) {
        return false;
    }
    const Arm& arm = arms_->arms[choice_];
    const BACnetObjectBase* object =
        arm.kind == ArmKind::kAny ? &value_ : value_.GetObjectByDatatype(DatatypeOf(arm.kind), 0);
    if (object == nullptr) {
        return false;
    }
    AddContextElement(elements, *object, arm.elementName, choice_);
    return true;
}

}  // namespace ZyrBACnetStack
