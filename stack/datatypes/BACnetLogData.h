#pragma once

#include "stack/datatypes/BACnetChosenArm.h"
#include "stack/datatypes/BACnetSingleLogData.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveBitSTRING.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetSequenceOf.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// The log-data of a trend log multiple's BACnetLogMultipleRecord: a CHOICE
// of a log-status [0] (a plain bit string), the values sampled at one
// instant [1] (one single log data per monitored property, in list order) or
// a time change [2] (a REAL). Only the chosen arm's member is in use: each
// setter resets the other two.
class BACnetLogData : public BACnetTypeCode<BACnetObjectBase, BACnetStackDatatype::kLogData> {
    BACNET_LOG_CLASS(BACnetLogData)
public:
    enum Choice : std::uint8_t { kLogStatus = 0, kLogData = 1, kTimeChange = 2 };

    BACnetLogData();
    // Each runs its setter and logs when it refuses.
    explicit BACnetLogData(float timeChange);
    BACnetLogData(const bool* bits, std::uint32_t bitCount);
    // A copy of the choice and of the three members: a log status of any
    // length and an empty list included. A list that cannot be copied leaves
    // the copy not valid.
    BACnetLogData(const BACnetLogData& other);
    BACnetLogData& operator=(const BACnetLogData& other);
    ~BACnetLogData() override = default;

    // An application tag and a context tag above 2 are refused with reject
    // reason 4.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // A copy; null when memory runs out, also for an element of the list.
    BACnetObjectBase* Clone() const override;
    // The chosen arm's encoding, the list's tags included.
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // Both valid or both not, the same choice and equal chosen members.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "LogData"; }
    // "LogStatus", "LogData" (the list) or "TimeChange" under its context
    // tag with the annotation "context"; false when the chosen member is not
    // valid.
    bool GetElements(RenderableElementList& elements) const override;

    // The log-status arm with `bits`, one entry per bit, bit 0 first. A
    // missing array with a count above 0 is refused (logged) and leaves the
    // log data not valid.
    bool SetLogStatus(const bool* bits, std::uint32_t bitCount);
    bool SetTimeChange(float value);
    // Appends `item` to the list arm and takes it over; the items of the
    // list before stay. A null item is refused (logged).
    bool InsertSingleLogDataAndTakeControl(BACnetSingleLogData* item);

    std::uint8_t GetChoice() const { return choice_; }
    // The log-status bits into `bits` (room for `capacity`) and their count;
    // false (logged) on another arm, for a status not valid or one that does
    // not fit.
    bool GetLogStatus(bool* bits, std::uint32_t capacity, std::uint32_t& bitCount) const;
    // The number of single log data; 0 (logged) on another arm.
    std::size_t GetLogDataSize() const;
    // Still owned by the log data; null past the end and (logged) on another
    // arm.
    const BACnetSingleLogData* GetSingleLogData(std::size_t index) const;
    // False (logged) on another arm and for a time change not valid.
    bool GetTimeChange(float& value) const;

private:
    BACnetChosenArm ChosenArm() const;

    std::uint8_t choice_ = kLogStatus;
    BACnetPrimitiveBitSTRING logStatus_;
    BACnetSequenceOf<BACnetSingleLogData> logData_;
    BACnetPrimitiveREAL timeChange_;
};

}  // namespace ZyrBACnetStack
