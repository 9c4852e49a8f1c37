#pragma once

#include "stack/datatypes/BACnetObjectPropertyAddress.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBitSTRING.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetConfirmedServiceACK.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// ReadRange-ACK (ANSI/ASHRAE 135 clause 21): objectIdentifier [0],
// propertyIdentifier [1], propertyArrayIndex [2] optional, resultFlags [3]
// (first-item, last-item, more-items), itemCount [4], the items [5] (owned
// objects of any datatype) and firstSequenceNumber [6], which is present only
// while items are held. The setters keep the item count equal to the number
// of items held.
class BACnetReadRangeACK : public BACnetTypeCode<BACnetObjectPropertyAddressOf<BACnetConfirmedServiceACK>,
                                                 BACnetStackDatatype::kReadRangeACK> {
    BACNET_LOG_CLASS(BACnetReadRangeACK)
public:
    static constexpr std::uint32_t kServiceChoice = BACnetConfirmedServiceChoice::kReadRange;
    static constexpr std::uint8_t kResultFlagsTag = 3;
    static constexpr std::uint8_t kItemCountTag = 4;
    static constexpr std::uint8_t kItemDataTag = 5;
    static constexpr std::uint8_t kFirstSequenceNumberTag = 6;
    enum ResultFlag : std::uint32_t { kFirstItem = 0, kLastItem = 1, kMoreItems = 2 };

    // Empty and not valid.
    BACnetReadRangeACK();
    // Runs SetReadRangeAck; logs when it refuses. The result flags, the item
    // count and the items are the caller's to fill before it encodes.
    BACnetReadRangeACK(std::uint16_t objectType, std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                       bool hasArrayIndex, std::uint32_t arrayIndex);
    // A copy of every member, the items deep-copied; valid when the source
    // is. Items that cannot be copied leave the copy without items.
    BACnetReadRangeACK(const BACnetReadRangeACK& other);
    BACnetReadRangeACK& operator=(const BACnetReadRangeACK&) = delete;
    ~BACnetReadRangeACK() override = default;

    // The items are decoded as the datatype the property has in objects of
    // the decoded identifier's type (a proprietary one by its own tags), and
    // the item count is the number of items decoded, whatever it said.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // Null when memory runs out, also for an item.
    BACnetObjectBase* Clone() const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // The same address, result flags, item count, items and first sequence
    // number (absent in both, or equal).
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }

    std::string GetName() const override { return "ReadRangeAck"; }
    bool GetElements(RenderableElementList& elements) const override;

    // The object identifier from the low 10 bits of the type and the low 22
    // bits of the instance, the property and the array index.
    bool SetReadRangeAck(std::uint16_t objectType, std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                         bool hasArrayIndex, std::uint32_t arrayIndex);
    // Appends `item` and takes it over, then sets the item count and, when
    // asked, the first sequence number. A null item is refused and stays the
    // caller's.
    bool InsertItemDataAndTakeControl(BACnetObjectBase* item, bool hasFirstSequenceNumber,
                                      std::uint32_t firstSequenceNumber);
    // Refuses (logged) a count other than the number of items held. A count
    // of 0 drops the first sequence number.
    bool SetItemCount(std::uint32_t itemCount);
    // Refuses (logged) while no item is held.
    bool SetFirstSequenceNumber(std::uint32_t firstSequenceNumber);
    bool SetResultFlags(bool firstItem, bool lastItem, bool moreItems);
    // No items, an item count of 0 and all three result flags clear.
    bool SetEmptyResponse();

    // Cuts the acknowledgement down to the whole items that fit, with the
    // rest of it, into `maxOctets` (at most 65535): the first items, or with
    // `keepLastItems` (a request for the items before its reference) the last
    // ones. Then more-items is set, and last-item (first-item with
    // `keepLastItems`) cleared; the first sequence number moves on by the
    // items dropped from the front. True when it fits, changed or not; false
    // for no room, no items, when not one item fits (nothing changed) and
    // when even one item with the rest does not fit (the acknowledgement
    // then holds that one item).
    bool TrimItemsToEncodedLength(std::uint32_t maxOctets, bool keepLastItems);

    const BACnetPrimitiveBitSTRING& GetResultFlags() const { return resultFlags_; }
    const BACnetPrimitiveUINT& GetItemCount() const { return itemCount_; }
    const BACnetAbstractSyntaxType& GetItemData() const { return itemData_; }
    // Whether the first sequence number is present: set, and items held.
    bool HasFirstSequenceNumber() const;
    std::uint32_t GetFirstSequenceNumber() const { return firstSequenceNumber_.GetValue(); }

private:
    static const Texts kAddressTexts;

    // Whether the whole acknowledgement encodes into `limit` octets of
    // `scratch`.
    bool FitsInto(std::uint8_t* scratch, std::uint16_t limit) const;
    // What the trim counts for every part but the items; 0 when a part
    // cannot be measured.
    std::uint32_t MeasureFixedPart() const;

    BACnetPrimitiveBitSTRING resultFlags_;
    BACnetPrimitiveUINT itemCount_;
    BACnetAbstractSyntaxType itemData_;
    BACnetPrimitiveUINT firstSequenceNumber_;
};

}  // namespace ZyrBACnetStack
