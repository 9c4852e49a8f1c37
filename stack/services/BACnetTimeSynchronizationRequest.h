#pragma once

#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/services/BACnetUnconfirmedServiceRequest.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// TimeSynchronization-Request and UTCTimeSynchronization-Request (ANSI/ASHRAE
// 135 clause 21): one date-time, an application-tagged Date and Time. The
// two differ in their service choice and name (`Names::kName`).
template <std::uint8_t Datatype, std::uint32_t Choice, class Names>
class BACnetTimeSynchronizationRequestOf
    : public BACnetValue<BACnetTimeSynchronizationRequestOf<Datatype, Choice, Names>, Datatype,
                         BACnetUnconfirmedServiceRequest> {
    BACNET_LOG_CLASS(BACnetTimeSynchronizationRequestOf)
public:
    static constexpr std::uint32_t kServiceChoice = Choice;

    BACnetTimeSynchronizationRequestOf() = default;
    BACnetTimeSynchronizationRequestOf(const BACnetTimeSynchronizationRequestOf& other) = default;
    BACnetTimeSynchronizationRequestOf& operator=(const BACnetTimeSynchronizationRequestOf& other) = default;
    ~BACnetTimeSynchronizationRequestOf() override = default;

    // Octets after the time are left to the caller.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override {
        BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
        if (!decoder.CheckArguments("Invalid parameters")) {
            return 0;
        }
        Reset();
        if (!decoder.Plain(time_, "Failed to decode datetime")) {
            return 0;
        }
        this->SetValid(true);
        return decoder.Consumed();
    }
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override {
        BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
        if (!encoder.CheckArguments(this->IsValid(), "Invalid TimeSynchronizationRequest object") ||
            !encoder.Plain(time_, "Failed to encode datetime", BACnetMemberEncoder::FailureRecord::kKeepMemberRecord)) {
            return 0;
        }
        return encoder.Written();
    }
    std::uint16_t GetEncodedLength() const override { return time_.GetEncodedLength(); }
    void Reset() override {
        BACnetObjectBase::Reset();
        time_.Reset();
    }
    bool IsEqual(const BACnetObjectBase* other) const override {
        const auto* same = dynamic_cast<const BACnetTimeSynchronizationRequestOf*>(other);
        return same != nullptr && time_.IsEqual(&same->time_);
    }
    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }
    std::string GetName() const override { return Names::kName; }
    bool GetElements(RenderableElementList& elements) const override {
        RenderableValue::AddElement(elements, &time_, "", BACnetObjectBase::kNoContextTag, "context");
        return true;
    }

    // Valid with a valid date-time.
    bool SetTime(const BACnetDateTime& time) {
        time_ = time;
        this->SetValid(time_.IsValid());
        return this->IsValid();
    }
    const BACnetDateTime& GetTime() const { return time_; }

private:
    BACnetDateTime time_;
};

struct BACnetTimeSynchronizationNames {
    static constexpr const char* kName = "TimeSynchronizationRequest";
};
struct BACnetUTCTimeSynchronizationNames {
    static constexpr const char* kName = "UTCTimeSynchronizationRequest";
};

using BACnetTimeSynchronizationRequest =
    BACnetTimeSynchronizationRequestOf<BACnetStackDatatype::kTimeSynchronizationRequest,
                                       BACnetUnconfirmedServiceChoice::kTimeSynchronization,
                                       BACnetTimeSynchronizationNames>;
using BACnetUTCTimeSynchronizationRequest =
    BACnetTimeSynchronizationRequestOf<BACnetStackDatatype::kUTCTimeSynchronizationRequest,
                                       BACnetUnconfirmedServiceChoice::kUtcTimeSynchronization,
                                       BACnetUTCTimeSynchronizationNames>;

}  // namespace ZyrBACnetStack
