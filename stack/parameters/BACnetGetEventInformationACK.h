#pragma once

#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetConfirmedServiceACK.h"
#include "stack/parameters/BACnetEventSummary.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ZyrBACnetStack {

// GetEventInformation-ACK (ANSI/ASHRAE 135 clause 21): listOfEventSummaries
// [0] in answer order and moreEvents [1]. A new or reset ACK is valid, with
// no summaries and moreEvents FALSE.
class BACnetGetEventInformationACK
    : public BACnetValue<BACnetGetEventInformationACK, BACnetStackDatatype::kGetEventInformationACK,
                         BACnetConfirmedServiceACK> {
    BACNET_LOG_CLASS(BACnetGetEventInformationACK)
public:
    static constexpr std::uint32_t kServiceChoice = BACnetConfirmedServiceChoice::kGetEventInformation;

    BACnetGetEventInformationACK();
    BACnetGetEventInformationACK(const BACnetGetEventInformationACK& other) = default;
    BACnetGetEventInformationACK& operator=(const BACnetGetEventInformationACK& other) = default;
    ~BACnetGetEventInformationACK() override = default;

    // Refusals are rejects: reason 0 for no octets, 4 without the opening
    // tag of the list; a summary or moreEvents keeps its own record. An
    // empty list is accepted; octets after moreEvents are not looked at.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;
    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }
    std::string GetName() const override { return "GetEventInformationAck"; }
    bool GetElements(RenderableElementList& elements) const override;

    std::size_t GetEventSummaryCount() const { return summaries_.size(); }
    // Null (logged) for an index at or beyond the count.
    const BACnetEventSummary* GetEventSummary(std::uint32_t index) const;
    // Appends a summary built from `values` (see BACnetEventSummary), as
    // built even when a value was refused.
    void InsertEventSummary(const BACnetEventSummary::Values& values);
    bool GetMoreEvents() const { return moreEvents_.GetValue(); }
    void SetMoreEvents(bool moreEvents);

    // The octets of the ACK without summaries, and at most those one summary
    // with date-time stamps adds: what decides how many fit in an answer.
    static constexpr std::uint16_t kEmptyAnswerLength = 7;
    static constexpr std::uint16_t kLargestSummaryLength = 61;

private:
    std::vector<BACnetEventSummary> summaries_;
    BACnetPrimitiveBOOL moreEvents_;
};

}  // namespace ZyrBACnetStack
