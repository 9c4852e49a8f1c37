/*
 * Holds a range of items read from a list property, together with its address, result flags, item
 * count and an optional first sequence number. Setting the address clears everything else, so it
 * comes first, followed by the flags and the items. The item count is kept equal to the number of
 * items held, by the setters as well as by decoding. A first sequence number counts only while
 * there are items. An ACK too long for a message can be trimmed from either end, which rewrites
 * the count, flags and sequence number to match.
 */
#include "stack/parameters/BACnetReadRangeACK.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/datatypes/BACnetPropertyDatatype.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"

#include <algorithm>
#include <memory>
#include <new>

namespace ZyrBACnetStack {

namespace {

// The most octets a trim measures against: the largest message.
constexpr std::uint32_t kMaxTrimOctets = 0xFFFF;
// What the trim counts for the result flags (three bits under context tag
// 3), the opening and closing tag of the items, and at most for a first
// sequence number.
constexpr std::uint32_t kResultFlagsLength = 3;
constexpr std::uint32_t kItemDataTagsLength = 2;
// One tag octet and up to four for a 32-bit number. The longest form is assumed because trimming
// from the front raises the number: 250 fits one octet, but after dropping 10 items it is 260 and
// needs two.
constexpr std::uint32_t kLongestFirstSequenceNumber = 5;

// The octets `member` writes under context tag `tagNumber`; 0 when it
// cannot be written into the room a primitive needs at most.
std::uint32_t MeasureMember(const BACnetObjectBase& member, std::uint8_t tagNumber) {
    std::uint8_t room[16];
    BACnetStackErrorContainer error;
    const std::uint16_t octets = member.EncodeWithContext(room, sizeof room, &error, tagNumber);
    // The member is measured by really encoding it; 0 tells the caller that this failed.
    return error.IsSet() ? 0 : octets;
}

}  // namespace

const BACnetReadRangeACK::Texts BACnetReadRangeACK::kAddressTexts = {
    "Failed to decode objectIdentifier",
    "Failed to decode propertyIdentifier",
    nullptr,
    "Failed to encode objectIdentifier",
    "Failed to encode propertyIdentifier",
    "Failed to encode propertyArrayIndex",
    BACnetMemberEncoder::FailureRecord::kKeepMemberRecord,
};

BACnetReadRangeACK::BACnetReadRangeACK() : BACnetTypeCode(kAddressTexts) {
    BACnetReadRangeACK::Reset();
}

BACnetReadRangeACK::BACnetReadRangeACK(std::uint16_t objectType, std::uint32_t objectInstance,
                                       std::uint32_t propertyIdentifier, bool hasArrayIndex, std::uint32_t arrayIndex)
    : BACnetReadRangeACK() {
    if (!SetReadRangeAck(objectType, objectInstance, propertyIdentifier, hasArrayIndex, arrayIndex)) {
        BACNET_LOG_ERROR("Failed to set the read range ack");
    }
}

// Names each member by hand: a new one must be added here too, or `Clone` loses it. The base part
// brings along the address and the validity.
BACnetReadRangeACK::BACnetReadRangeACK(const BACnetReadRangeACK& other)
    : BACnetTypeCode(other),
      resultFlags_(other.resultFlags_),
      itemCount_(other.itemCount_),
      itemData_(other.itemData_),
      firstSequenceNumber_(other.firstSequenceNumber_) {}

bool BACnetReadRangeACK::SetReadRangeAck(std::uint16_t objectType, std::uint32_t objectInstance,
                                         std::uint32_t propertyIdentifier, bool hasArrayIndex,
                                         std::uint32_t arrayIndex) {
    SetValid(false);
    Reset();
    // Type and instance go through the packed 32-bit form, ten bits above twenty-two: type 8,
    // instance 1 becomes 8 * 4194304 + 1 = 33554433. `SetAddress` checks what comes back out, so
    // how larger numbers are treated is up to `MakeRawValue`.
    const std::uint32_t raw = BACnetPrimitiveObjectIdentifier::MakeRawValue(objectType, objectInstance);
    if (!SetAddress(BACnetPrimitiveObjectIdentifier::GetObjectType(raw),
                    BACnetPrimitiveObjectIdentifier::GetObjectInstance(raw), propertyIdentifier, hasArrayIndex,
                    arrayIndex, BACNET_LOG_SITE)) {
        return false;
    }
    // Valid from here on, though the flags, count and items are still empty and need their own
    // setters before encoding.
    SetValid(true);
    return true;
}

bool BACnetReadRangeACK::InsertItemDataAndTakeControl(BACnetObjectBase* item, bool hasFirstSequenceNumber,
                                                      std::uint32_t firstSequenceNumber) {
    if (!itemData_.InsertObjectAndTakeOwnership(item)) {
        return false;
    }
    // Follows the insert because the count must equal the items held. If this or the next step
    // fails, the item stays in the list.
    if (!SetItemCount(static_cast<std::uint32_t>(itemData_.GetNumberOfObjects()))) {
        BACNET_LOG_ERROR("Failed to set the item count");
        return false;
    }
    // Comes after the insert, since a number is refused while there are no items. It belongs to
    // the first item held, not to the one just added.
    if (hasFirstSequenceNumber && !SetFirstSequenceNumber(firstSequenceNumber)) {
        BACNET_LOG_ERROR("Failed to set the first sequence number");
        return false;
    }
    return true;
}

bool BACnetReadRangeACK::SetItemCount(std::uint32_t itemCount) {
    const std::size_t held = itemData_.GetNumberOfObjects();
    // The count cannot be chosen freely; the argument has to agree with the list, which is the
    // real source.
    if (itemCount != held) {
        BACNET_LOG_ERROR("itemCount=[%u] does not match the actual item data size=[%u]",
                         static_cast<unsigned>(itemCount), static_cast<unsigned>(held));
        return false;
    }
    itemCount_.SetValue(itemCount);
    itemCount_.SetContextTag(kItemCountTag);
    // An empty list is marked valid so that it counts as a deliberate empty answer, and a number
    // for a first item would have no meaning.
    if (itemCount == 0) {
        itemData_.SetValid(true);
        firstSequenceNumber_.Reset();
    }
    return true;
}

bool BACnetReadRangeACK::SetFirstSequenceNumber(std::uint32_t firstSequenceNumber) {
    if (itemData_.GetNumberOfObjects() == 0) {
        BACNET_LOG_ERROR("firstSequenceNumber cannot be set on a ReadRange ACK with no items");
        return false;
    }
    firstSequenceNumber_.SetValue(firstSequenceNumber);
    firstSequenceNumber_.SetContextTag(kFirstSequenceNumberTag);
    return true;
}

bool BACnetReadRangeACK::SetResultFlags(bool firstItem, bool lastItem, bool moreItems) {
    const bool bits[] = {firstItem, lastItem, moreItems};
    const bool set = resultFlags_.SetValue(bits, 3);
    resultFlags_.SetContextTag(kResultFlagsTag);
    return set;
}

bool BACnetReadRangeACK::SetEmptyResponse() {
    if (!SetResultFlags(false, false, false)) {
        BACNET_LOG_ERROR("Failed to set the result flags to all false");
        return false;
    }
    // The items must go before `SetItemCount(0)`, which would otherwise refuse 0 as not matching
    // the list.
    itemData_.Reset();
    itemData_.SetValid(true);
    if (!SetItemCount(0)) {
        BACNET_LOG_ERROR("Failed to set the item count to 0");
        return false;
    }
    firstSequenceNumber_.Reset();
    return true;
}

bool BACnetReadRangeACK::HasFirstSequenceNumber() const {
    // Encoding, length, comparison and rendering all ask this method, so a number left over
    // without items is ignored by each of them alike.
    return firstSequenceNumber_.IsValid() && itemData_.GetNumberOfObjects() != 0;
}

bool BACnetReadRangeACK::FitsInto(std::uint8_t* scratch, std::uint16_t limit) const {
    // A local container keeps the errors of a trial run away from the caller. False covers any
    // failure to encode, not just a lack of room.
    BACnetStackErrorContainer error;
    return Encode(scratch, limit, &error) != 0;
}

std::uint32_t BACnetReadRangeACK::MeasureFixedPart() const {
    const std::uint32_t parts[] = {
        MeasureMember(objectIdentifier_, kObjectIdentifierTag),
        MeasureMember(propertyIdentifier_, kPropertyIdentifierTag),
        HasArrayIndex() ? MeasureMember(arrayIndex_, kArrayIndexTag) : 1,
        MeasureMember(itemCount_, kItemCountTag),
    };
    if (std::find(std::begin(parts), std::end(parts), 0u) != std::end(parts)) {
        return 0;
    }
    const std::uint32_t arrayIndex = HasArrayIndex() ? parts[2] : 0;
    const std::uint32_t firstSequenceNumber = HasFirstSequenceNumber() ? kLongestFirstSequenceNumber : 0;
    // With property 131, no index and a count below 256, this gives 5 + 2 + 0 + 2 + 3 + 2 + 5 = 19
    // octets.
    return parts[0] + parts[1] + arrayIndex + parts[3] + kResultFlagsLength + kItemDataTagsLength + firstSequenceNumber;
}

// Works in two stages: first an estimate of how many items fit, made by measuring them one by one,
// then real encodings that settle it. The items kept are one unbroken run from the start or the
// end of the list.
bool BACnetReadRangeACK::TrimItemsToEncodedLength(std::uint32_t maxOctets, bool keepLastItems) {
    const auto limit = static_cast<std::uint16_t>(std::min(maxOctets, kMaxTrimOctets));
    if (limit == 0) {
        return false;
    }
    const std::unique_ptr<std::uint8_t[]> scratch(new (std::nothrow) std::uint8_t[limit]());
    if (scratch == nullptr) {
        BACNET_LOG_ERROR("Out of memory");
        return false;
    }
    // An ACK that already fits is left untouched, with its flags as they were.
    if (FitsInto(scratch.get(), limit)) {
        return true;
    }
    const std::size_t itemCount = itemData_.GetNumberOfObjects();
    if (itemCount == 0) {
        return false;
    }
    const std::uint32_t fixedPart = MeasureFixedPart();
    if (fixedPart == 0) {
        BACNET_LOG_ERROR("ReadRange-ACK trim: the fixed fields could not be measured");
        return false;
    }

    // The items that fit, counted from the end the answer keeps; each is
    // measured once, and only until the room is used up.
    std::size_t kept = 0;
    std::uint32_t total = fixedPart;
    while (kept < itemCount) {
        // With 10 items, keeping the last visits 9, 8, 7 and so on, while keeping the first visits
        // 0, 1, 2.
        const std::size_t index = keepLastItems ? itemCount - 1 - kept : kept;
        BACnetStackErrorContainer error;
        const std::uint16_t octets = itemData_.GetObjectAtOffset(index)->Encode(scratch.get(), limit, &error);
        // An item that does not encode counts as more than the limit and so ends the run. With a
        // limit of 100, a fixed part of 19 and items of 20 octets, the total goes 39, 59, 79, 99,
        // 119, and four are kept.
        total += octets != 0 ? octets : std::uint32_t{limit} + 1;
        if (total > limit) {
            break;
        }
        ++kept;
    }

    // Flags and number are saved before the loop below overwrites them, so that each round starts
    // from the original values.
    const bool firstItem = resultFlags_.GetBit(kFirstItem);
    const bool lastItem = resultFlags_.GetBit(kLastItem);
    const bool hasFirstSequenceNumber = HasFirstSequenceNumber();
    const std::uint32_t firstSequenceNumber = firstSequenceNumber_.GetValue();
    // Nothing has been changed up to this point, so returning false here leaves the ACK whole.
    if (kept == 0) {
        BACNET_LOG_ERROR("ReadRange-ACK trim: not one item fits %u octets", static_cast<unsigned>(limit));
        return false;
    }
    // The measure is an estimate: what does not encode gives way one item at
    // a time.
    for (;;) {
        const std::size_t held = itemData_.GetNumberOfObjects();
        // The offset uses the items held now, which shrink each round: keeping the last 4 of 10
        // starts at 6, and a further round for 3 of those 4 starts at 1. The count follows, as it
        // must match the list.
        if (!itemData_.KeepObjectRange(keepLastItems ? held - kept : 0, kept) ||
            !SetItemCount(static_cast<std::uint32_t>(kept)) ||
            !SetResultFlags(keepLastItems ? false : firstItem, keepLastItems ? lastItem : false, true) ||
            (hasFirstSequenceNumber &&
             !SetFirstSequenceNumber(firstSequenceNumber +
                                     static_cast<std::uint32_t>(keepLastItems ? itemCount - kept : 0)))) {
            return false;
        }
        if (FitsInto(scratch.get(), limit)) {
            return true;
        }
        // Not even one item fits in a real encoding. Unlike the earlier refusals, this one leaves
        // the ACK already cut down.
        if (kept == 1) {
            return false;
        }
        --kept;
    }
}

std::uint16_t BACnetReadRangeACK::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                         BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    // The members are read in the order in which `Encode` writes them; the address must come first
    // because the items' datatype is looked up from it.
    if (!DecodeAddress(decoder) || !decoder.Required(resultFlags_, kResultFlagsTag, "Failed to decode resultFlags") ||
        !decoder.Required(itemCount_, kItemCountTag, "Failed to decode itemCount")) {
        return 0;
    }
    const std::uint16_t objectType = objectIdentifier_.GetObjectType();
    const std::uint32_t property = propertyIdentifier_.GetValue();
    const std::uint8_t datatype =
        BACnetPropertyDatatype::GetDatatype(objectType, property, HasArrayIndex(), arrayIndex_.GetValue());
    const std::uint16_t octets =
        datatype == BACnetStackDatatype::kProprietary
            ? itemData_.DecodeProprietaryValue(decoder.Position(), decoder.Remaining(), kItemDataTag, decoder.Errors())
            : itemData_.DecodeByDatatype(decoder.Position(), decoder.Remaining(), decoder.Errors(), kItemDataTag,
                                         objectType, property, datatype);
    if (octets == 0 || !decoder.Advance(octets)) {
        BACNET_LOG_ERROR("Failed to decode item data");
        RecordRejectUnlessSet(decoder.Errors(), BACnetRejectReasonCode::kOther);
        return 0;
    }
    itemData_.SetValid(true);
    const std::size_t items = itemData_.GetNumberOfObjects();
    // The received count has to be decodable but is then replaced by the number of items actually
    // found: a count of 5 followed by three items becomes 3. This keeps the count in step with the
    // list, as `SetItemCount` demands.
    itemCount_.SetValue(static_cast<std::uint32_t>(items));
    itemCount_.SetContextTag(kItemCountTag);
    if (!decoder.Optional(firstSequenceNumber_, kFirstSequenceNumberTag, nullptr)) {
        return 0;
    }
    if (items == 0) {
        // Without items there is no first one to number.
        firstSequenceNumber_.Reset();
    }
    SetValid(true);
    return decoder.Consumed();
}

std::uint16_t BACnetReadRangeACK::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                         BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid(), "Invalid BACnetReadRangeACK object") || !EncodeAddress(encoder) ||
        !encoder.Context(resultFlags_, kResultFlagsTag, "Failed to encode resultFlags", Record::kKeepMemberRecord) ||
        !encoder.Context(itemCount_, kItemCountTag, "Failed to encode itemCount", Record::kKeepMemberRecord) ||
        !encoder.Context(itemData_, kItemDataTag, "Failed to encode m_itemData", Record::kKeepMemberRecord) ||
        (HasFirstSequenceNumber() &&
         !encoder.Context(firstSequenceNumber_, kFirstSequenceNumberTag, "Failed to encode firstSequenceNumber",
                          Record::kKeepMemberRecord))) {
        return 0;
    }
    return encoder.Written();
}

BACnetObjectBase* BACnetReadRangeACK::Clone() const {
    auto* copy = new (std::nothrow) BACnetReadRangeACK(*this);
    // The copy constructor cannot report a lack of memory, so a copied list with a different
    // number of items is taken as the sign of it.
    if (copy != nullptr && copy->itemData_.GetNumberOfObjects() != itemData_.GetNumberOfObjects()) {
        BACNET_LOG_ERROR("Out of memory when cloning the item data");
        delete copy;
        return nullptr;
    }
    return copy;
}

std::uint16_t BACnetReadRangeACK::GetEncodedLength() const {
    const std::uint32_t firstSequenceNumber = HasFirstSequenceNumber() ? firstSequenceNumber_.GetEncodedLength() : 0;
    const std::uint32_t length = std::uint32_t{GetAddressEncodedLength()} + resultFlags_.GetEncodedLength() +
                                 itemCount_.GetEncodedLength() + itemData_.GetEncodedLength() + kItemDataTagsLength +
                                 firstSequenceNumber;
    // Added up in 32 bits and capped, so a result of 65535 can also stand for a longer ACK.
    return static_cast<std::uint16_t>(std::min(length, kMaxTrimOctets));
}

// Clears each member separately, so a new member needs a line here as well, or an old value
// survives into the next decode.
void BACnetReadRangeACK::Reset() {
    BACnetObjectBase::Reset();
    ResetAddress();
    resultFlags_.Reset();
    itemCount_.Reset();
    itemData_.Reset();
    firstSequenceNumber_.Reset();
}

bool BACnetReadRangeACK::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    if (same == nullptr || !IsSameAddress(*same) || !resultFlags_.IsEqual(&same->resultFlags_) ||
        !itemCount_.IsEqual(&same->itemCount_) || !itemData_.IsEqual(&same->itemData_) ||
        HasFirstSequenceNumber() != same->HasFirstSequenceNumber()) {
        return false;
    }
    // The numbers are compared only when both sides have one in use; the test above has already
    // ruled out one side having it alone.
    return !HasFirstSequenceNumber() || firstSequenceNumber_.IsEqual(&same->firstSequenceNumber_);
}

bool BACnetReadRangeACK::GetElements(RenderableElementList& elements) const {
    AddAddressElements(elements, {"", "", "PropertyArrayIndex"}, true);
    AddContextElement(elements, resultFlags_, "ResultFlags", kResultFlagsTag);
    AddContextElement(elements, itemCount_, "ItemCount", kItemCountTag);
    AddContextElement(elements, itemData_, "ItemData", kItemDataTag);
    if (HasFirstSequenceNumber()) {
        AddContextElement(elements, firstSequenceNumber_, "FirstSequenceNumber", kFirstSequenceNumberTag);
    }
    return true;
}

}  // namespace ZyrBACnetStack
