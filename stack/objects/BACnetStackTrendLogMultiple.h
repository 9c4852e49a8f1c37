#pragma once

#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/datatypes/BACnetLogMultipleRecord.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/objects/BACnetStackTrendLogOf.h"

#include <cstdint>
#include <vector>

namespace ZyrBACnetStack {

class BACnetLogData;

// The run-time state of a Trend Log Multiple object: the shared log state,
// a ring of BACnetLogMultipleRecord and the Log_DeviceObjectProperty array
// of the properties each record holds, in order.
class BACnetStackTrendLogMultiple : public BACnetStackTrendLogOf<BACnetLogMultipleRecord> {
    BACNET_LOG_CLASS(BACnetStackTrendLogMultiple)
public:
    explicit BACnetStackTrendLogMultiple(const Settings& settings);
    ~BACnetStackTrendLogMultiple() override = default;

    // Also Log_DeviceObjectProperty, whole or by array index.
    bool GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) const override;
    // Also Log_DeviceObjectProperty, the whole array.
    bool SetProperty(std::uint32_t propertyIdentifier, const BACnetAbstractSyntaxType* value, std::uint64_t currentTime,
                     std::int32_t utcOffset, BACnetStackErrorContainer* errorContainer) override;

    // A record of `logData`, which the log takes over in every case (and
    // deletes when it is not logged), stamped `time`, under the
    // Stop_When_Full rules.
    bool InsertLogRecordAndTakeControl(std::uint64_t time, BACnetLogData* logData, std::int32_t utcOffset);

    const std::vector<BACnetDeviceObjectPropertyReference>& GetLogDeviceObjectPropertyList() const {
        return references_;
    }
    void SetLogDeviceObjectPropertyList(std::vector<BACnetDeviceObjectPropertyReference> references) {
        references_ = std::move(references);
    }

protected:
    bool InsertStatusRecord(std::uint64_t time, std::int32_t utcOffset,
                            const BACnetPrimitiveBitSTRING* statusFlags) override;

private:
    std::vector<BACnetDeviceObjectPropertyReference> references_;
};

}  // namespace ZyrBACnetStack
