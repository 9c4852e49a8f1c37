#include "stack/parameters/BACnetReadRangeRequest.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/RenderableValue.h"

namespace ZyrBACnetStack {

namespace {

constexpr std::int32_t kSmallestCount = -32768;
constexpr std::int32_t kLargestCount = 32767;

bool IsIndexRange(std::uint8_t rangeType) {
    return rangeType == BACnetReadRangeRequest::kByPosition || rangeType == BACnetReadRangeRequest::kBySequenceNumber;
}

}  // namespace

BACnetReadRangeRequest::BACnetReadRangeRequest() : BACnetValue(kAddressTexts) {
    BACnetReadRangeRequest::Reset();
}

bool BACnetReadRangeRequest::SetReadRangeRequest(std::uint16_t objectType, std::uint32_t objectInstance,
                                                 std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                 std::uint32_t arrayIndex) {
    Reset();
    SetValid(SetAddress(objectType, objectInstance, propertyIdentifier, useArrayIndex, arrayIndex, BACNET_LOG_SITE));
    return IsValid();
}

bool BACnetReadRangeRequest::SetRange(std::uint8_t rangeType, std::uint32_t referenceIndex,
                                      const BACnetDateTime* referenceTime, std::int16_t count) {
    const bool byTime = rangeType == kByTime && referenceTime != nullptr && referenceTime->IsValid();
    if ((!IsIndexRange(rangeType) && !byTime) || count == 0) {
        BACNET_LOG_ERROR("Invalid range type");
        return false;
    }
    referenceIndex_.Reset();
    referenceTime_.Reset();
    if (byTime) {
        referenceTime_ = *referenceTime;
    } else {
        referenceIndex_.SetValue(referenceIndex);
    }
    count_.SetValue(count);
    rangeType_ = rangeType;
    return true;
}

void BACnetReadRangeRequest::Reset() {
    BACnetObjectBase::Reset();
    ResetAddress();
    referenceIndex_.Reset();
    referenceTime_.Reset();
    count_.Reset();
    rangeType_ = kNoRange;
}

bool BACnetReadRangeRequest::HasRange() const {
    return rangeType_ != kNoRange && Reference().IsValid() && count_.IsValid();
}

const BACnetObjectBase& BACnetReadRangeRequest::Reference() const {
    if (rangeType_ == kByTime) {
        return referenceTime_;
    }
    return referenceIndex_;
}

std::uint16_t BACnetReadRangeRequest::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                             BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!DecodeAddress(decoder)) {
        return 0;
    }
    if (decoder.Remaining() == 0) {
        SetValid(true);
        return decoder.Consumed();
    }
    BACnetTag opening;
    if (!decoder.PeekTag(opening)) {
        BACNET_LOG_ERROR("Failed to decode a tag for the Range parameter");
        RecordRejectUnlessSet(decoder.Errors(), BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    if (!opening.IsOpeningTag()) {
        BACNET_LOG_ERROR("Not an opening tag");
        RecordReject(decoder.Errors(), BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    const std::uint8_t rangeType = opening.GetTagNumber();
    if (!IsIndexRange(rangeType) && rangeType != kByTime) {
        BACNET_LOG_ERROR("Invalid range type");
        RecordReject(decoder.Errors(), BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    decoder.Advance(opening.GetEncodedLength());
    const bool referenced =
        rangeType == kByTime
            ? decoder.Plain(referenceTime_, "Failed to decode reference index for range by time")
            : decoder.Application(referenceIndex_,
                                  "Failed to decode reference index for range by position or sequence number");
    if (!referenced || !decoder.Application(count_, "Failed to decode count")) {
        return 0;
    }
    const std::int32_t count = count_.GetValue();
    if (count < kSmallestCount || count > kLargestCount) {
        BACNET_LOG_ERROR("count=[%d] is out of INTEGER16 range [-32768, 32767]", static_cast<int>(count));
        RecordReject(decoder.Errors(), BACnetRejectReasonCode::kParameterOutOfRange);
        return 0;
    }
    if (count == 0) {
        BACNET_LOG_ERROR("count=[0] - a ReadRange count may not be zero");
        RecordReject(decoder.Errors(), BACnetRejectReasonCode::kParameterOutOfRange);
        return 0;
    }
    BACnetTag closing;
    if (!decoder.PeekTag(closing)) {
        BACNET_LOG_ERROR("Failed to decode a tag for the Range parameter");
        RecordRejectUnlessSet(decoder.Errors(), BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    if (!closing.IsClosingTag()) {
        BACNET_LOG_ERROR("Not an closing tag");
        RecordReject(decoder.Errors(), BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    if (closing.GetTagNumber() != rangeType) {
        BACNET_LOG_ERROR("Closing tag number does not match opening tag number");
        RecordReject(decoder.Errors(), BACnetRejectReasonCode::kInvalidTag);
        return 0;
    }
    decoder.Advance(closing.GetEncodedLength());
    rangeType_ = rangeType;
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetReadRangeRequest::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                             BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetReadRangeRequest object") || !EncodeAddress(encoder)) {
        return 0;
    }
    if (rangeType_ == kNoRange) {
        return encoder.Written();
    }
    const char* openingText = nullptr;
    const char* referenceText = nullptr;
    switch (rangeType_) {
        case kByPosition:
            openingText = "Failed to encode the opening tag for range by position";
            referenceText = "Failed to encode the reference index range by position";
            break;
        case kBySequenceNumber:
            openingText = "Failed to encode the opening tag for range by sequence number";
            referenceText = "Failed to encode the reference index range by sequence number";
            break;
        case kByTime:
            openingText = "Failed to encode the opening tag for range by time";
            referenceText = "Failed to encode the reference index range by time";
            break;
        default:
            BACNET_LOG_ERROR("Invalid range type");
            RecordAbort(errorContainer, BACnetAbortReasonCode::kOther);
            return 0;
    }
    if (!encoder.Bracket(rangeType_, true, openingText) ||
        !encoder.Plain(Reference(), referenceText, Record::kKeepMemberRecord) ||
        !encoder.Plain(count_, "Failed to encode the count", Record::kKeepMemberRecord) ||
        !encoder.Bracket(rangeType_, false, "Failed to encode the closing tag for range")) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetReadRangeRequest::GetEncodedLength() const {
    std::uint16_t length = GetAddressEncodedLength();
    if (HasRange()) {
        length = static_cast<std::uint16_t>(length + 2 + Reference().GetEncodedLength() + count_.GetEncodedLength());
    }
    return length;
}

bool BACnetReadRangeRequest::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && IsSameAddress(*same) && rangeType_ == same->rangeType_ &&
           IsSameOptionalMember(referenceIndex_, same->referenceIndex_) &&
           IsSameOptionalMember(referenceTime_, same->referenceTime_) && IsSameOptionalMember(count_, same->count_);
}

bool BACnetReadRangeRequest::GetElements(RenderableElementList& elements) const {
    AddAddressElements(elements, {"", "", "PropertyArrayIndex"}, true);
    if (HasRange()) {
        AddContextElement(elements, Reference(), rangeType_ == kByTime ? "ReferenceTime" : "Reference", rangeType_);
        RenderableValue::AddElement(elements, &count_, "Count", BACnetObjectBase::kNoContextTag, "context");
    }
    return true;
}

}  // namespace ZyrBACnetStack
