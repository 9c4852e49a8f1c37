#include "stack/datatypes/BACnetNameValueCollection.h"

#include "stack/datatypes/BACnetHeldValues.h"
#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

namespace ZyrBACnetStack {

BACnetNameValueCollection::BACnetNameValueCollection() {
    BACnetNameValueCollection::Reset();
}

BACnetNameValueCollection::BACnetNameValueCollection(const BACnetNameValueCollection& other)
    : BACnetNameValueCollection() {
    *this = other;
}

BACnetNameValueCollection& BACnetNameValueCollection::operator=(const BACnetNameValueCollection& other) {
    if (this == &other) {
        return *this;
    }
    Reset();
    members_ = other.members_;
    if (members_.GetNumberOfElements() != other.members_.GetNumberOfElements()) {
        BACNET_LOG_ERROR_IN("operator=",
                            "BACnetNameValueCollection::operator= - failed to clone a member (out of memory)");
        Reset();
        return *this;
    }
    SetValid(other.IsValid());
    return *this;
}

std::uint16_t BACnetNameValueCollection::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("BACnetNameValueCollection::Decode - Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!decoder.Required(members_, kMembersTag, "BACnetNameValueCollection::Decode - Failed to decode members")) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetNameValueCollection::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                BACnetStackErrorContainer* errorContainer) const {
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    LogEncodeArgumentRefusal(buffer, capacity, BACNET_LOG_SITE,
                             "BACnetNameValueCollection::Encode - Invalid parameters",
                             "BACnetNameValueCollection::Encode - Out of buffer space, segmentation not supported");
    if (!encoder.CheckArguments(true, nullptr, BACnetMemberEncoder::ArgumentLog::kInvalidOnly) ||
        !encoder.Context(members_, kMembersTag, "BACnetNameValueCollection::Encode - Failed to encode members",
                         BACnetMemberEncoder::FailureRecord::kKeepMemberRecord)) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetNameValueCollection::GetEncodedLength() const {
    return static_cast<std::uint16_t>(members_.GetEncodedLength() + 2);
}

void BACnetNameValueCollection::Reset() {
    members_.Reset();
    BACnetObjectBase::Reset();
}

bool BACnetNameValueCollection::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && members_.IsEqual(&same->members_);
}

bool BACnetNameValueCollection::GetElements(RenderableElementList& elements) const {
    for (std::size_t i = 0; i < GetMemberCount(); ++i) {
        RenderableValue::AddElement(elements, GetMemberAt(i), "", kNoContextTag, "");
    }
    return true;
}

}  // namespace ZyrBACnetStack
