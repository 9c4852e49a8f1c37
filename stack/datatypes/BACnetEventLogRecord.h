#pragma once

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetEventLogDatum.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <string>

namespace ZyrBACnetStack {

// BACnetEventLogRecord: an entry of an event log's Log_Buffer, a timestamp
// [0] and the event log datum [1]. A record whose datum is not valid does
// not encode.
class BACnetEventLogRecord : public BACnetValue<BACnetEventLogRecord, BACnetStackDatatype::kEventLogRecord> {
    BACNET_LOG_CLASS(BACnetEventLogRecord)
public:
    static constexpr std::uint8_t kTimestampTag = 0;
    static constexpr std::uint8_t kLogDatumTag = 1;

    BACnetEventLogRecord();
    BACnetEventLogRecord(const BACnetEventLogRecord& other);
    BACnetEventLogRecord& operator=(const BACnetEventLogRecord& other);
    ~BACnetEventLogRecord() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "EventLogRecord"; }
    // "Timestamp" and the datum under their context tags.
    bool GetElements(RenderableElementList& elements) const override;

    // Copies the timestamp; one that is not valid leaves the record not
    // valid and gives false. Otherwise the record is valid once its datum is.
    bool SetTimestamp(const BACnetDateTime& timestamp);
    // Refuses a datum that is not valid and then changes nothing; otherwise
    // the record is valid once its timestamp is.
    bool SetLogDatum(const BACnetEventLogDatum& datum);

    const BACnetDateTime& GetTimestamp() const { return timestamp_; }
    const BACnetEventLogDatum& GetLogDatum() const { return datum_; }

private:
    BACnetDateTime timestamp_;
    BACnetEventLogDatum datum_;
};

}  // namespace ZyrBACnetStack
