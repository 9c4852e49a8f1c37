#include "stack/datatypes/BACnetChosenArm.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

namespace ZyrBACnetStack {

std::uint16_t BACnetChosenArm::GetEncodedLength() const {
    if (member_ == nullptr) {
        return 0;
    }
    return static_cast<std::uint16_t>(member_->GetEncodedLength() + (bracketed_ ? 2 : 0));
}

bool BACnetChosenArm::IsSameAs(const BACnetChosenArm& other) const {
    return exists_ && other.exists_ && IsSameHeldValue(member_, other.member_);
}

bool BACnetChosenArm::AddElement(RenderableElementList& elements, std::uint16_t contextTag,
                                 const std::string& annotation) const {
    if (member_ == nullptr) {
        return false;
    }
    RenderableValue::AddElement(elements, member_, elementName_, contextTag, annotation);
    return true;
}

bool PeekChoiceTag(BACnetMemberDecoder& decoder, BACnetTag& tag, const char* failureText, std::uint8_t reason) {
    if (decoder.PeekTag(tag)) {
        return true;
    }
    BACNET_LOG_ERROR_AT(decoder.Site(), "%s", failureText);
    decoder.Errors()->SetReject(reason);
    return false;
}

bool PeekContextArmTag(BACnetMemberDecoder& decoder, BACnetTag& tag, std::uint8_t armCount) {
    const char* refusal = !decoder.PeekTag(tag)            ? "Failed to decode tag"
                          : !tag.IsContextSpecific()       ? "tag is not a context tag as expected"
                          : tag.GetTagNumber() >= armCount ? "invalid context tag"
                                                           : nullptr;
    if (refusal == nullptr) {
        return true;
    }
    BACNET_LOG_ERROR_AT(decoder.Site(), "%s", refusal);
    decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
    return false;
}

}  // namespace ZyrBACnetStack
