#pragma once

#include "stack/db/BACnetObjectTypeBehaviour.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetDateTime;
class BACnetDBDevice;
class BACnetDeviceObjectPropertyReference;
class BACnetReadRangeACK;
class BACnetStackErrorContainer;
class BACnetStackTrendLog;
class BACnetStackTrendLogBase;
class BACnetStackTrendLogMultiple;
struct BACnetStackCallbackTable;

// The behaviour of Trend Log and Trend Log Multiple objects: their logs,
// made with the settings the host's get callbacks give, the properties the
// logs answer, their steps in the loop, and the records of reported changes
// and clock changes.
class BACnetTrendLogObjects final : public BACnetObjectTypeBehaviour {
    BACNET_LOG_CLASS(BACnetTrendLogObjects)
public:
    // The state of Trend Log or Trend Log Multiple `instance` of the device,
    // or null.
    static BACnetStackTrendLog* GetTrendLog(const BACnetDBDevice& device, std::uint32_t instance);
    static BACnetStackTrendLogMultiple* GetTrendLogMultiple(const BACnetDBDevice& device, std::uint32_t instance);
    // Points Trend Log `instance` at the property of one of the device's
    // objects that it logs, as its host sets it up; the log is due at once.
    // False for a log that is not there or an object type or instance out
    // of range.
    static bool SetTrendLogDeviceObjectProperty(BACnetDBDevice& device, std::uint32_t instance,
                                                std::uint16_t objectType, std::uint32_t objectInstance,
                                                std::uint32_t propertyIdentifier);
    // Points Trend Log Multiple `instance` at the properties of the device's
    // objects that each of its records holds, in order: entry i is
    // objectTypes[i], objectInstances[i], propertyIdentifiers[i]; none
    // empties the list. The log is due at once. False, with the list as it
    // was, for a log that is not there, null arrays with a count, or an
    // object type or instance out of range.
    static bool SetTrendLogMultipleDeviceObjectProperties(BACnetDBDevice& device, std::uint32_t instance,
                                                          const std::uint16_t* objectTypes,
                                                          const std::uint32_t* objectInstances,
                                                          const std::uint32_t* propertyIdentifiers,
                                                          std::uint16_t count);
    // Appends the change-of-value Trend Logs, in instance order, that log
    // that property of that object of the device.
    static void GetTrendLogsMonitoringProperty(const BACnetDBDevice& device, std::vector<BACnetStackTrendLog*>& out,
                                               std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier);
    // One record of the log at `currentTime`: the logged property read
    // through the device's read path, or the error the read gave; a
    // change-of-value log records only a changed value (true without a
    // record). False, logged, when nothing could be recorded.
    static bool RunTrendLog(BACnetDBDevice& device, BACnetStackTrendLog* log, std::uint64_t currentTime,
                            std::int32_t utcOffset, BACnetStackCallbackTable* callbacks);
    // One record of every referenced property, in order, each a value or the
    // error its read gave; true without a record for a log of no references.
    static bool RunTrendLogMultiple(BACnetDBDevice& device, BACnetStackTrendLogMultiple* log, std::uint64_t currentTime,
                                    std::int32_t utcOffset, BACnetStackCallbackTable* callbacks);
    // After a reported change of the property: a record in every enabled
    // change-of-value Trend Log of it within its Start_Time and Stop_Time
    // (needs the host's system time). The logs whose Total_Record_Count
    // changed are appended to `changedLogs`.
    static void LogChangeOfValue(BACnetDBDevice& device, BACnetStackCallbackTable* callbacks,
                                 std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                 std::vector<std::uint32_t>& changedLogs);
    // After the clock was set: a time-change record of `change` seconds in
    // every Trend Log and Trend Log Multiple, at `currentTime`.
    static void LogTimeChange(BACnetDBDevice& device, BACnetStackCallbackTable* callbacks, std::uint64_t currentTime,
                              float change);
    // Log_Buffer of a Trend Log or Trend Log Multiple, from its state.
    static bool GetListElementsForReadRange(const BACnetDBDevice& device, std::uint16_t objectType,
                                            std::uint32_t instance, std::uint8_t rangeType, std::uint32_t reference,
                                            const BACnetDateTime* referenceTime, std::int16_t count,
                                            BACnetStackErrorContainer* errorContainer, BACnetReadRangeACK* ack);

    void CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override;
    // Reads and writes of the properties a log's state holds; nullopt for a
    // property it does not hold. A missing state is refused with an abort,
    // and so is a write without the host's system time.
    std::optional<bool> ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const override;
    std::optional<bool> WriteProperty(BACnetDBDevice& device, const BACnetPropertyWrite& write) const override;
    void Step(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackObjectState* state,
              const BACnetDeviceLoopPass& pass) const override;

private:
    // Calls `visit(identifier, log)` for each change-of-value Trend Log, in
    // instance order, that logs that property of that object of the device.
    template <class Visit>
    static void VisitTrendLogsMonitoringProperty(const BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                                 std::uint32_t propertyIdentifier, Visit&& visit);
    // The property a log logs, read through the device's read path.
    static bool ReadLoggedProperty(BACnetDBDevice& device, const BACnetDeviceObjectPropertyReference& reference,
                                   BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer& error,
                                   BACnetAbstractSyntaxType& value);
    // One due log's step: a record when the log is due (logged when it
    // fails), its Total_Record_Count change noted, its next due time armed.
    static void StepLog(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackTrendLogBase& log,
                        const BACnetDeviceLoopPass& pass);
    static void StepTrendLog(BACnetDBDevice& device, std::uint32_t objectIdentifier, BACnetStackObjectState* state,
                             const BACnetDeviceLoopPass& pass);
    static void StepTrendLogMultiple(BACnetDBDevice& device, std::uint32_t objectIdentifier,
                                     BACnetStackObjectState* state, const BACnetDeviceLoopPass& pass);
};

}  // namespace ZyrBACnetStack
