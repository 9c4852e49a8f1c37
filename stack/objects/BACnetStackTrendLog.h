#pragma once

#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/datatypes/BACnetLogRecord.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/objects/BACnetStackTrendLogOf.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace ZyrBACnetStack {

class BACnetLogDatum;
class BACnetPrimitiveBitSTRING;

// The run-time state of a Trend Log object: the shared log state, a ring of
// BACnetLogRecord, the Log_DeviceObjectProperty it logs, its
// Client_COV_Increment (a REAL, or the monitored object's own increment)
// and the value it logged last, which change-of-value logging compares
// with.
class BACnetStackTrendLog : public BACnetStackTrendLogOf<BACnetLogRecord> {
    BACNET_LOG_CLASS(BACnetStackTrendLog)
public:
    explicit BACnetStackTrendLog(const Settings& settings);
    ~BACnetStackTrendLog() override = default;

    // Also Log_DeviceObjectProperty and Client_COV_Increment.
    bool GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) const override;
    bool SetProperty(std::uint32_t propertyIdentifier, const BACnetAbstractSyntaxType* value, std::uint64_t currentTime,
                     std::int32_t utcOffset, BACnetStackErrorContainer* errorContainer) override;

    // A record of `datum` stamped `time` (local time by `utcOffset`), with
    // the monitored object's status flags when given, under the
    // Stop_When_Full rules.
    bool InsertLogRecord(std::uint64_t time, const BACnetLogDatum& datum, const BACnetPrimitiveBitSTRING* statusFlags,
                         std::int32_t utcOffset);
    // Whether change-of-value logging logs `value`: the first value always;
    // then a REAL by at least the client increment, or else by the
    // monitored object's `objectIncrement`, or else by any difference (NaN
    // counting as one); a BOOLEAN, UNSIGNED, SIGNED or ENUMERATED when it
    // differs; another datatype never. A value that is logged becomes the
    // last logged value.
    bool HasValueChanged(const BACnetAbstractSyntaxType* value, const float* objectIncrement);

    const BACnetDeviceObjectPropertyReference& GetLogDeviceObjectProperty() const { return logDeviceObjectProperty_; }
    void SetLogDeviceObjectProperty(const BACnetDeviceObjectPropertyReference& reference) {
        logDeviceObjectProperty_ = reference;
    }
    // The REAL Client_COV_Increment, or none for the default increment.
    void SetClientCovIncrement(std::optional<float> increment) { clientCovIncrement_ = increment; }

protected:
    bool InsertStatusRecord(std::uint64_t time, std::int32_t utcOffset,
                            const BACnetPrimitiveBitSTRING* statusFlags) override;

private:
    std::optional<float> clientCovIncrement_;
    BACnetDeviceObjectPropertyReference logDeviceObjectProperty_;
    std::unique_ptr<BACnetAbstractSyntaxType> lastLoggedValue_;
};

}  // namespace ZyrBACnetStack
