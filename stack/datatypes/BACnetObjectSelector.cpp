#include "stack/datatypes/BACnetObjectSelector.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

namespace ZyrBACnetStack {

BACnetObjectSelector::BACnetObjectSelector() {
    BACnetObjectSelector::Reset();
}

const BACnetObjectBase* BACnetObjectSelector::Arm(Choice choice) const {
    switch (choice) {
        case kNone:
            return &none_;
        case kObject:
            return &object_;
        case kType:
            return &type_;
        default:
            return nullptr;
    }
}

std::uint16_t BACnetObjectSelector::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                           BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments(nullptr)) {
        return 0;
    }
    Reset();
    BACnetTag tag;
    if (!decoder.PeekTag(tag)) {
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kOther);
        return 0;
    }
    if (tag.IsContextSpecific()) {
        BACNET_LOG_ERROR("ObjectSelector variants are application-tagged");
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    // The arm whose datatype is the tag number, in the order of the arms.
    BACnetObjectBase* const arms[] = {&none_, &object_, &type_};
    for (const Choice choice : {kNone, kObject, kType}) {
        BACnetObjectBase& arm = *arms[choice];
        if (tag.GetTagNumber() != arm.GetDatatype()) {
            continue;
        }
        if (!decoder.Plain(arm, nullptr)) {
            return 0;
        }
        choice_ = choice;
        SetValid(true);
        return decoder.Consumed();
    }
    BACNET_LOG_ERROR("Invalid ObjectSelector tag=[%u]", static_cast<unsigned>(tag.GetTagNumber()));
    decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
    return 0;
}

std::uint16_t BACnetObjectSelector::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                           BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetObjectSelector",
                                BACnetMemberEncoder::ArgumentLog::kInvalidOnly)) {
        return 0;
    }
    const BACnetObjectBase* arm = Arm(choice_);
    if (arm == nullptr) {
        encoder.Errors()->SetAbort(BACnetAbortReasonCode::kOther);
        return 0;
    }
    return encoder.Plain(*arm, nullptr, Record::kKeepMemberRecord) ? encoder.Written() : 0;
}

std::uint16_t BACnetObjectSelector::GetEncodedLength() const {
    const BACnetObjectBase* arm = Arm(choice_);
    return arm != nullptr ? arm->GetEncodedLength() : 0;
}

void BACnetObjectSelector::Reset() {
    choice_ = kNoChoice;
    none_.Reset();
    object_.Reset();
    type_.Reset();
    BACnetObjectBase::Reset();
}

bool BACnetObjectSelector::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && same->choice_ == choice_ && IsSameArm(Arm(choice_), same->Arm(choice_));
}

bool BACnetObjectSelector::GetElements(RenderableElementList& elements) const {
    static constexpr const char* kNames[] = {"None", "Object", "ObjectType"};
    AddArmElement(elements, Arm(choice_), kNames, choice_);
    return true;
}

}  // namespace ZyrBACnetStack
