/*
 * Decodes, encodes, measures, compares and renders one accumulator reading, member by member in
 * the order of tags 0 to 3. Decode marks the record valid as its last step, after the status has
 * passed its range check, and Encode refuses a record that is not valid. Both return the number of
 * octets handled, with 0 for a failure.
 */
#include "stack/datatypes/BACnetAccumulatorRecord.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

namespace ZyrBACnetStack {

namespace {

// The two octets of the opening and closing tag of the time stamp.
constexpr std::uint16_t kBrackets = 2;

}  // namespace

BACnetAccumulatorRecord::BACnetAccumulatorRecord() {
    BACnetAccumulatorRecord::Reset();
}

std::uint16_t BACnetAccumulatorRecord::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                              BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    // Checked before Reset, so a call with refused arguments leaves the earlier content in place.
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!decoder.Required(timestamp_, kTimestampTag, "Failed to decode timestamp")) {
        return 0;
    }
    timestamp_.SetContextTag(kTimestampTag);
    // The chain stops at the first member that fails. Members read before it keep their new
    // values, but SetValid(true) is not reached.
    if (!decoder.Required(presentValue_, kPresentValueTag, "Failed to decode present-value") ||
        !decoder.Required(accumulatedValue_, kAccumulatedValueTag, "Failed to decode accumulated-value") ||
        !decoder.Required(accumulatorStatus_, kAccumulatorStatusTag, "Failed to decode accumulator-status")) {
        return 0;
    }
    // The value is unsigned, so one upper bound is enough: 4 passes and 5 is rejected.
    if (accumulatorStatus_.GetValue() > kFailed) {
        BACNET_LOG_ERROR("accumulatorStatus is out of the defined ENUMERATED domain: %u",
                         static_cast<unsigned>(accumulatorStatus_.GetValue()));
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kOther);
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetAccumulatorRecord::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                              BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    // Validity is tested before anything is written. When a later member fails, earlier ones may
    // already be in the buffer, so a caller must go by the returned 0 and not by the buffer's
    // content.
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetAccumulatorRecord object") ||
        !encoder.Context(timestamp_, kTimestampTag, "Failed to encode timestamp", Record::kKeepMemberRecord) ||
        !encoder.Context(presentValue_, kPresentValueTag, "Failed to encode present-value",
                         Record::kKeepMemberRecord) ||
        !encoder.Context(accumulatedValue_, kAccumulatedValueTag, "Failed to encode accumulated-value",
                         Record::kKeepMemberRecord) ||
        !encoder.Context(accumulatorStatus_, kAccumulatorStatusTag, "Failed to encode accumulator-status",
                         Record::kKeepMemberRecord)) {
        return 0;
    }
    return encoder.Written();
}

std::uint16_t BACnetAccumulatorRecord::GetEncodedLength() const {
    // Only the time stamp is a constructed value that gets an opening and a closing tag around it,
    // hence the 2 extra octets. The three primitives carry their tag within their own encoding.
    return static_cast<std::uint16_t>(timestamp_.GetEncodedLength() + kBrackets + presentValue_.GetEncodedLength() +
                                      accumulatedValue_.GetEncodedLength() + accumulatorStatus_.GetEncodedLength());
}

void BACnetAccumulatorRecord::Reset() {
    timestamp_.Reset();
    presentValue_.Reset();
    accumulatedValue_.Reset();
    accumulatorStatus_.Reset();
    // The qualified name is needed, since a plain Reset() would call this method again without
    // end.
    BACnetObjectBase::Reset();
}

bool BACnetAccumulatorRecord::IsEqual(const BACnetObjectBase* other) const {
    // The null test has to stay in front, because the comparisons after it read through the
    // pointer.
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && timestamp_.IsEqual(&same->timestamp_) && presentValue_.IsEqual(&same->presentValue_) &&
           accumulatedValue_.IsEqual(&same->accumulatedValue_) && accumulatorStatus_.IsEqual(&same->accumulatorStatus_);
}

bool BACnetAccumulatorRecord::GetElements(RenderableElementList& elements) const {
    // All four members are added whether or not the record is valid.
    RenderableValue::AddElement(elements, &timestamp_, "Timestamp", kNoContextTag, "");
    RenderableValue::AddElement(elements, &presentValue_, "PresentValue", kNoContextTag, "");
    RenderableValue::AddElement(elements, &accumulatedValue_, "AccumulatedValue", kNoContextTag, "");
    RenderableValue::AddElement(elements, &accumulatorStatus_, "AccumulatorStatus", kNoContextTag, "");
    return true;
}

}  // namespace ZyrBACnetStack
