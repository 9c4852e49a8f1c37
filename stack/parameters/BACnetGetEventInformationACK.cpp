#include "stack/parameters/BACnetGetEventInformationACK.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/RenderableValue.h"

#include <algorithm>

namespace ZyrBACnetStack {

namespace {

constexpr std::uint8_t kSummariesTag = 0;
constexpr std::uint8_t kMoreEventsTag = 1;

}  // namespace

BACnetGetEventInformationACK::BACnetGetEventInformationACK() {
    BACnetGetEventInformationACK::Reset();
}

void BACnetGetEventInformationACK::Reset() {
    BACnetObjectBase::Reset();
    summaries_.clear();
    SetMoreEvents(false);
    SetValid(true);
}

void BACnetGetEventInformationACK::SetMoreEvents(bool moreEvents) {
    moreEvents_.SetValue(moreEvents);
    moreEvents_.SetContextTag(kMoreEventsTag);
}

const BACnetEventSummary* BACnetGetEventInformationACK::GetEventSummary(std::uint32_t index) const {
    if (index >= summaries_.size()) {
        BACNET_LOG_ERROR("offset is out of range of the number of alarm summaries: offset=[%u], size=[%u]",
                         static_cast<unsigned>(index), static_cast<unsigned>(summaries_.size()));
        return nullptr;
    }
    return &summaries_[index];
}

void BACnetGetEventInformationACK::InsertEventSummary(const BACnetEventSummary::Values& values) {
    summaries_.emplace_back(values);
}

std::uint16_t BACnetGetEventInformationACK::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                   BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        SetValid(false);
        return 0;
    }
    Reset();
    SetValid(false);
    BACnetTag tag;
    if (!decoder.PeekTag(tag) || !tag.IsOpeningTag(kSummariesTag) || !decoder.Advance(tag.GetEncodedLength())) {
        BACNET_LOG_ERROR("did not receive an opening tag for listOfEventSummaries");
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    while (decoder.Remaining() > 0) {
        if (decoder.PeekTag(tag) && tag.IsClosingTag(kSummariesTag)) {
            decoder.Advance(tag.GetEncodedLength());
            break;
        }
        BACnetEventSummary summary;
        const std::uint16_t used = summary.Decode(decoder.Position(), decoder.Remaining(), decoder.Errors());
        if (used == 0 || !decoder.Advance(used)) {
            BACNET_LOG_ERROR("Failed to decode eventSummary");
            return 0;
        }
        summaries_.push_back(summary);
    }
    if (!decoder.Required(moreEvents_, kMoreEventsTag, "Failed to decode moreEvents")) {
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetGetEventInformationACK::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                   BACnetStackErrorContainer* errorContainer) const {
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetGetEventInformationACK object") ||
        !encoder.Bracket(kSummariesTag, true, "Error encoding opening tag for context=0")) {
        return 0;
    }
    for (std::size_t i = 0; i < summaries_.size(); ++i) {
        const std::uint16_t written = summaries_[i].Encode(encoder.Position(), encoder.Room(), encoder.Errors());
        if (written == 0) {
            BACNET_LOG_ERROR("Failed to encode eventSummary index=[%u]", static_cast<unsigned>(i));
            return 0;
        }
        encoder.Take(written, nullptr, BACnetMemberEncoder::FailureRecord::kKeepMemberRecord);
    }
    if (!encoder.Bracket(kSummariesTag, false, "Error encoding closing tag for context=0") ||
        !encoder.Context(moreEvents_, kMoreEventsTag, "Failed to encode moreEvents",
                         BACnetMemberEncoder::FailureRecord::kAbortOther)) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetGetEventInformationACK::GetEncodedLength() const {
    std::uint32_t length = 2U + moreEvents_.GetEncodedLength();
    for (const BACnetEventSummary& summary : summaries_) {
        length += summary.GetEncodedLength();
    }
    return static_cast<std::uint16_t>(length);
}

bool BACnetGetEventInformationACK::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && GetMoreEvents() == same->GetMoreEvents() &&
           std::equal(summaries_.begin(), summaries_.end(), same->summaries_.begin(), same->summaries_.end(),
                      [](const BACnetEventSummary& a, const BACnetEventSummary& b) { return a.IsEqual(&b); });
}

bool BACnetGetEventInformationACK::GetElements(RenderableElementList& elements) const {
    for (const BACnetEventSummary& summary : summaries_) {
        RenderableValue::AddElement(elements, &summary, "", BACnetObjectBase::kNoContextTag, "");
    }
    AddContextElement(elements, moreEvents_, "MoreEvents", kMoreEventsTag);
    return true;
}

}  // namespace ZyrBACnetStack
