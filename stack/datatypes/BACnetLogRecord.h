#pragma once

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetLogDatum.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveBitSTRING.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <string>

namespace ZyrBACnetStack {

// BACnetLogRecord: an entry of a trend log's Log_Buffer, a timestamp [0],
// the log datum [1] and the monitored object's status flags [2], which are
// present when they are valid.
class BACnetLogRecord : public BACnetValue<BACnetLogRecord, BACnetStackDatatype::kLogRecord> {
    BACNET_LOG_CLASS(BACnetLogRecord)
public:
    static constexpr std::uint8_t kTimestampTag = 0;
    static constexpr std::uint8_t kLogDatumTag = 1;
    static constexpr std::uint8_t kStatusFlagsTag = 2;

    BACnetLogRecord();
    // Runs SetLogRecord; logs when it refuses, and the record is then not
    // valid.
    BACnetLogRecord(const BACnetDateTime& timestamp, const BACnetLogDatum& datum,
                    const BACnetPrimitiveBitSTRING* statusFlags);
    BACnetLogRecord(const BACnetLogRecord& other);
    BACnetLogRecord& operator=(const BACnetLogRecord& other);
    ~BACnetLogRecord() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // Equal timestamps and datums, and status flags absent in both or equal.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "LogRecord"; }
    // "Timestamp", the datum and "StatusFlags" (when present), under their
    // context tags.
    bool GetElements(RenderableElementList& elements) const override;

    // Refuses (logged) a timestamp whose date or time is not valid, leaving
    // the record reset; otherwise copies the three (no status flags for a
    // null pointer) and makes the record valid, also when the datum is not.
    bool SetLogRecord(const BACnetDateTime& timestamp, const BACnetLogDatum& datum,
                      const BACnetPrimitiveBitSTRING* statusFlags);

    const BACnetDateTime& GetTimestamp() const { return timestamp_; }
    const BACnetLogDatum& GetLogDatum() const { return datum_; }
    const BACnetPrimitiveBitSTRING& GetStatusFlags() const { return statusFlags_; }

private:
    BACnetDateTime timestamp_;
    BACnetLogDatum datum_;
    BACnetPrimitiveBitSTRING statusFlags_;
};

}  // namespace ZyrBACnetStack
