/*
 * Holds a bounded, ordered list of destinations and implements the property operations on it:
 * read, full replacement, removal and append. Entries are heap copies owned by the list, so what a
 * caller passes in is copied rather than kept. Write and Remove work in two phases, first checking
 * all the elements against the untouched list and then changing it in steps that cannot be
 * refused, so a refusal leaves the list as it was. Both report a refusal through the error
 * container they are given.
 */
#include "stack/events/BACnetDestinationList.h"

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"

#include <new>
#include <utility>

namespace ZyrBACnetStack {

// The list keeps ownership. The pointer survives Add, because growing the vector moves the owning
// pointers and not the destinations, but it dangles once Write, Remove or Clear drops that entry.
const BACnetDestination* BACnetDestinationList::GetRecipient(std::size_t offset) const {
    if (offset >= destinations_.size()) {
        BACNET_LOG_ERROR("invalid offset=[%zu] for size=[%zu]", offset, destinations_.size());
        return nullptr;
    }
    return destinations_[offset].get();
}

std::vector<std::uint32_t> BACnetDestinationList::GetDeviceRecipientInstances() const {
    std::vector<std::uint32_t> instances;
    for (const auto& destination : destinations_) {
        if (destination->IsRecipientDevice()) {
            instances.push_back(destination->GetRecipientDeviceInstance());
        }
    }
    return instances;
}

bool BACnetDestinationList::Read(BACnetAbstractSyntaxType* value) const {
    // Set before the loop, since with no destinations the loop body never runs and nothing else
    // here would mark the result valid.
    value->SetValid(true);
    for (std::size_t offset = 0; offset < destinations_.size(); ++offset) {
        if (!value->InsertObjectAndTakeOwnership(new (std::nothrow) BACnetDestination(*destinations_[offset]))) {
            BACNET_LOG_ERROR("error occurred when inserting BACnetDestination offset=[%zu] to result value", offset);
            return false;
        }
    }
    return true;
}

bool BACnetDestinationList::Write(const BACnetAbstractSyntaxType& value, BACnetStackErrorContainer* errorContainer) {
    const std::size_t count = value.GetNumberOfObjects();
    // Checked before any copy is made: 32 elements pass, 33 are refused. A count of zero is
    // accepted and empties the list.
    if (count > kMaxRecipients) {
        BACNET_LOG_ERROR("Recipient_List write would exceed the maximum of %zu entries", kMaxRecipients);
        errorContainer->SetError(BACnetErrorClass::kResources, BACnetErrorCode::kNoSpaceToAddListElement);
        return false;
    }
    std::vector<std::unique_ptr<BACnetDestination>> written;
    written.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto* destination = dynamic_cast<const BACnetDestination*>(value.GetObjectAtOffset(i));
        if (destination == nullptr || !destination->IsValid()) {
            BACNET_LOG_ERROR("Recipient_List element[%zu] of datatype=[%u] is not a BACnetDestination", i,
                             unsigned{value.GetDatatypeAtOffset(i)});
            errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType);
            return false;
        }
        written.emplace_back(new (std::nothrow) BACnetDestination(*destination));
        if (written.back() == nullptr) {
            BACNET_LOG_ERROR("no memory for a copy of Recipient_List element[%zu]", i);
            errorContainer->SetError(BACnetErrorClass::kResources, BACnetErrorCode::kNoSpaceToAddListElement);
            return false;
        }
    }
    // The commit point: the earlier returns leave destinations_ untouched, and this move frees the
    // old entries.
    destinations_ = std::move(written);
    return true;
}

bool BACnetDestinationList::Remove(const BACnetAbstractSyntaxType& listOfElements,
                                   BACnetStackErrorContainer* errorContainer) {
    // One flag per current entry. Matches are marked rather than erased, so a later element that
    // fails can still return with nothing removed.
    std::vector<bool> marked(destinations_.size(), false);
    for (std::size_t i = 0; i < listOfElements.GetNumberOfObjects(); ++i) {
        // Errors number the elements from 1, so a failure at i = 0 is reported as element 1.
        const std::uint32_t elementNumber = static_cast<std::uint32_t>(i + 1);
        const BACnetObjectBase* element = listOfElements.GetObjectAtOffset(i);
        if (element == nullptr) {
            BACNET_LOG_ERROR("RemoveListElement: requested element[%zu] does not exist", i);
            errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType, elementNumber);
            return false;
        }
        if (element->GetDatatype() != BACnetStackDatatype::kDestination) {
            BACNET_LOG_ERROR(
                "RemoveListElement: requested element[%zu] datatype=[%u] does not match Recipient_List's element "
                "datatype",
                i, unsigned{element->GetDatatype()});
            errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType, elementNumber);
            return false;
        }
        bool found = false;
        for (std::size_t d = 0; d < destinations_.size() && !found; ++d) {
            // Skipping marked entries makes duplicates count: with [A, B, A], two requests for A
            // mark entries 0 and 2, and a third is refused as not found.
            if (!marked[d] && destinations_[d]->IsEqual(element)) {
                marked[d] = true;
                found = true;
            }
        }
        if (!found) {
            BACNET_LOG_ERROR("RemoveListElement: requested element[%zu] is not present in Recipient_List", i);
            errorContainer->SetError(BACnetErrorClass::kServices, BACnetErrorCode::kListElementNotFound, elementNumber);
            return false;
        }
    }
    std::size_t kept = 0;
    // Closes the gaps in place and keeps the order: with entries 0 and 2 of [A, B, A] marked, B
    // moves to slot 0 and kept ends at 1. While nothing has been skipped yet, kept equals d and
    // the entry is moved onto itself, which a unique_ptr survives.
    for (std::size_t d = 0; d < destinations_.size(); ++d) {
        if (!marked[d]) {
            destinations_[kept++] = std::move(destinations_[d]);
        }
    }
    destinations_.resize(kept);
    return true;
}

bool BACnetDestinationList::Add(const BACnetDestination& destination) {
    // False covers both a full list and a failed allocation, and neither is logged here, so a
    // caller cannot tell them apart.
    if (destinations_.size() >= kMaxRecipients) {
        return false;
    }
    auto copy = std::unique_ptr<BACnetDestination>(new (std::nothrow) BACnetDestination(destination));
    if (copy == nullptr) {
        return false;
    }
    destinations_.push_back(std::move(copy));
    return true;
}

}  // namespace ZyrBACnetStack
