#pragma once

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveTIME.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <ctime>
#include <string>

namespace ZyrBACnetStack {

// BACnetTimeStamp: a CHOICE of a time of day [0], a sequence number [1]
// (0 to 65535) or a date-time [2]. The arm not chosen always holds its reset
// state: every setter and the decoder reset the whole value first.
class BACnetTimeStamp : public BACnetObjectBase {
    BACNET_LOG_CLASS(BACnetTimeStamp)
public:
    enum Choice : std::uint8_t { kTime = 0, kSequenceNumber = 1, kDatetime = 2 };
    static constexpr std::uint32_t kMaxSequenceNumber = 65535;

    BACnetTimeStamp();
    BACnetTimeStamp(const BACnetTimeStamp& other);
    BACnetTimeStamp& operator=(const BACnetTimeStamp& other);
    ~BACnetTimeStamp() override = default;
    // Each runs the matching setter and logs when it refuses.
    BACnetTimeStamp(const BACnetPrimitiveDATE& date, const BACnetPrimitiveTIME& time);
    BACnetTimeStamp(std::uint8_t hour, std::uint8_t minute, std::uint8_t second, std::uint8_t hundredths);
    // The UTC date and time of `seconds`.
    explicit BACnetTimeStamp(std::time_t seconds);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    BACnetObjectBase* Clone() const override;
    std::uint8_t GetDatatype() const override;
    // The chosen arm's length (with the two tags of the date-time); 0 when
    // the value is not set.
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // The same arm holding an equal value: a time and a sequence number are
    // never equal, whatever their octets.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "TimeStamp"; }
    // The chosen arm, without a context tag.
    bool GetElements(RenderableElementList& elements) const override;

    // Each resets the value first, so that a refusal leaves it not valid.
    bool SetTime(std::uint8_t hour, std::uint8_t minute, std::uint8_t second, std::uint8_t hundredths);
    bool SetSequenceNumber(std::uint16_t sequenceNumber);
    // These refuse an invalid argument before they touch the value.
    bool SetTime(const BACnetPrimitiveTIME& time);
    bool SetDatetime(const BACnetPrimitiveDATE& date, const BACnetPrimitiveTIME& time);
    // The local date and time of `seconds` (offset as for BACnetDateTime).
    bool SetDatetime(std::time_t seconds, std::int32_t offsetMinutes);

    std::uint8_t GetChoice() const { return choice_; }
    bool IsTime() const { return choice_ == kTime && time_.IsValid(); }
    bool IsSequenceNumber() const { return choice_ == kSequenceNumber && sequenceNumber_.IsValid(); }
    bool IsDatetime() const { return choice_ == kDatetime && datetime_.IsValid(); }
    const BACnetPrimitiveTIME& GetTime() const { return time_; }
    std::uint32_t GetSequenceNumber() const { return sequenceNumber_.GetValue(); }
    const BACnetDateTime& GetDatetime() const { return datetime_; }

private:
    std::uint8_t choice_ = kTime;
    BACnetPrimitiveTIME time_;
    BACnetPrimitiveUINT sequenceNumber_;
    BACnetDateTime datetime_;
};

}  // namespace ZyrBACnetStack
