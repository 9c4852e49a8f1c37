#pragma once

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetLogData.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

namespace ZyrBACnetStack {

// BACnetLogMultipleRecord: an entry of a trend log multiple's Log_Buffer, a
// timestamp [0] and the log data [1], which the record owns. A record without
// log data does not encode.
class BACnetLogMultipleRecord : public BACnetTypeCode<BACnetObjectBase, BACnetStackDatatype::kLogMultipleRecord> {
    BACNET_LOG_CLASS(BACnetLogMultipleRecord)
public:
    static constexpr std::uint8_t kTimestampTag = 0;
    static constexpr std::uint8_t kLogDataTag = 1;

    BACnetLogMultipleRecord();
    // Runs SetLogMultipleRecordAndTakeControl; logs when it refuses, and the
    // record is then not valid.
    BACnetLogMultipleRecord(std::time_t seconds, BACnetLogData* logData, std::int32_t offsetMinutes);
    // The timestamp and a clone of the log data; not valid when the source
    // is not or its log data cannot be cloned.
    BACnetLogMultipleRecord(const BACnetLogMultipleRecord& other);
    BACnetLogMultipleRecord& operator=(const BACnetLogMultipleRecord& other);
    ~BACnetLogMultipleRecord() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // Null (logged) when memory runs out, also for the log data.
    BACnetObjectBase* Clone() const override;
    std::uint16_t GetEncodedLength() const override;
    // Deletes the log data.
    void Reset() override;
    // Both valid or both not, equal timestamps, and equal log data or none in
    // both.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "LogMultipleRecord"; }
    // "Timestamp" and "LogData" (when held) under their context tags.
    bool GetElements(RenderableElementList& elements) const override;

    // The timestamp of `seconds` as the local time `offsetMinutes` west of
    // UTC, then the log data, taken over: a timestamp that cannot be made
    // leaves `logData` with the caller.
    bool SetLogMultipleRecordAndTakeControl(std::time_t seconds, BACnetLogData* logData, std::int32_t offsetMinutes);
    // Takes over `logData` in place of what was held; null is refused.
    bool SetLogDataAndTakeControl(BACnetLogData* logData);
    bool SetTimestamp(std::time_t seconds, std::int32_t offsetMinutes);

    const BACnetDateTime& GetTimestamp() const { return timestamp_; }
    // Still owned by the record; null when it holds none.
    const BACnetLogData* GetLogData() const { return logData_.get(); }

private:
    BACnetDateTime timestamp_;
    std::unique_ptr<BACnetLogData> logData_;
};

}  // namespace ZyrBACnetStack
