#include "stack/datatypes/BACnetLogMultipleRecord.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

// A clone of `logData` as its class; null when memory runs out.
BACnetLogData* CloneLogData(const BACnetLogData& logData) {
    return static_cast<BACnetLogData*>(logData.Clone());
}

}  // namespace

BACnetLogMultipleRecord::BACnetLogMultipleRecord() {
    BACnetLogMultipleRecord::Reset();
}

BACnetLogMultipleRecord::BACnetLogMultipleRecord(std::time_t seconds, BACnetLogData* logData,
                                                 std::int32_t offsetMinutes)
    : BACnetLogMultipleRecord() {
    if (!SetLogMultipleRecordAndTakeControl(seconds, logData, offsetMinutes)) {
        BACNET_LOG_ERROR("Failed to set the BAcnetLogMultipleRecord");
    }
}

BACnetLogMultipleRecord::BACnetLogMultipleRecord(const BACnetLogMultipleRecord& other) : BACnetLogMultipleRecord() {
    *this = other;
}

BACnetLogMultipleRecord& BACnetLogMultipleRecord::operator=(const BACnetLogMultipleRecord& other) {
    if (this == &other) {
        return *this;
    }
    Reset();
    timestamp_ = other.timestamp_;
    bool complete = true;
    if (other.logData_ != nullptr) {
        logData_.reset(CloneLogData(*other.logData_));
        complete = logData_ != nullptr;
    }
    SetValid(other.IsValid() && complete);
    return *this;
}

bool BACnetLogMultipleRecord::SetLogMultipleRecordAndTakeControl(std::time_t seconds, BACnetLogData* logData,
                                                                 std::int32_t offsetMinutes) {
    if (!SetTimestamp(seconds, offsetMinutes)) {
        BACNET_LOG_ERROR("Failed to set the timestamp");
        return false;
    }
    if (!SetLogDataAndTakeControl(logData)) {
        BACNET_LOG_ERROR("Failed to set the logData");
        return false;
    }
    SetValid(true);
    return true;
}

bool BACnetLogMultipleRecord::SetLogDataAndTakeControl(BACnetLogData* logData) {
    if (logData == nullptr) {
        BACNET_LOG_ERROR("LogData does not exist");
        return false;
    }
    logData_.reset(logData);
    return true;
}

bool BACnetLogMultipleRecord::SetTimestamp(std::time_t seconds, std::int32_t offsetMinutes) {
    if (!timestamp_.DateTimeFromTimeT(seconds, offsetMinutes)) {
        BACNET_LOG_ERROR("Failed to set the timestamp using time_t");
        return false;
    }
    return true;
}

std::uint16_t BACnetLogMultipleRecord::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                              BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!decoder.Required(timestamp_, kTimestampTag, "Failed to decode the timestamp")) {
        return 0;
    }
    logData_.reset(new (std::nothrow) BACnetLogData());
    if (logData_ == nullptr) {
        BACNET_LOG_ERROR("Out of memory");
        decoder.Errors()->SetAbort(BACnetAbortReasonCode::kOutOfResources);
        return 0;
    }
    if (!decoder.Required(*logData_, kLogDataTag, "Failed to decode the logData")) {
        logData_.reset();
        return 0;
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetLogMultipleRecord::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                              BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetLogMultipleRecord object") ||
        !encoder.Context(timestamp_, kTimestampTag, "Unable to encode the timestamp", Record::kAbortOther)) {
        return 0;
    }
    if (logData_ == nullptr) {
        BACNET_LOG_FYI("LogData does not exist, nothing to encode");
        encoder.Errors()->SetAbort(BACnetAbortReasonCode::kOther);
        return 0;
    }
    if (!encoder.Context(*logData_, kLogDataTag, "Unable to encode the logData", Record::kAbortOther)) {
        return 0;
    }
    return encoder.Written();
}

BACnetObjectBase* BACnetLogMultipleRecord::Clone() const {
    auto* copy = new (std::nothrow) BACnetLogMultipleRecord();
    if (copy == nullptr) {
        return nullptr;
    }
    copy->timestamp_ = timestamp_;
    if (logData_ != nullptr) {
        BACnetLogData* logData = CloneLogData(*logData_);
        if (!copy->SetLogDataAndTakeControl(logData)) {
            BACNET_LOG_ERROR_IN("SetLogMultipleRecordAndTakeControl", "Failed to set the logData");
            BACNET_LOG_ERROR("Failed to set the cloned values");
            delete copy;
            return nullptr;
        }
    }
    copy->SetValid(IsValid());
    return copy;
}

std::uint16_t BACnetLogMultipleRecord::GetEncodedLength() const {
    const std::uint16_t logData =
        logData_ != nullptr ? static_cast<std::uint16_t>(logData_->GetEncodedLength() + 2) : 2;
    return static_cast<std::uint16_t>(timestamp_.GetEncodedLength() + 2 + logData);
}

void BACnetLogMultipleRecord::Reset() {
    timestamp_.Reset();
    logData_.reset();
    BACnetObjectBase::Reset();
}

bool BACnetLogMultipleRecord::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    if (same == nullptr || same->IsValid() != IsValid() || !timestamp_.IsEqual(&same->timestamp_)) {
        return false;
    }
    return IsSameHeldValue(logData_.get(), same->logData_.get());
}

bool BACnetLogMultipleRecord::GetElements(RenderableElementList& elements) const {
    AddContextElement(elements, timestamp_, "Timestamp", kTimestampTag);
    if (logData_ != nullptr) {
        AddContextElement(elements, *logData_, "LogData", kLogDataTag);
    }
    return true;
}

}  // namespace ZyrBACnetStack
