#pragma once

#include "stack/datatypes/BACnetDestination.h"
#include "stack/encoding/DebugMessage.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetStackErrorContainer;

// A Recipient_List: the destinations of a Notification Class or a
// Notification Forwarder, in order, at most kMaxRecipients of them.
class BACnetDestinationList {
    BACNET_LOG_CLASS(BACnetDestinationList)
public:
    static constexpr std::size_t kMaxRecipients = 32;

    std::size_t GetCount() const { return destinations_.size(); }
    // Null, logged, for an offset at or beyond the count.
    const BACnetDestination* GetRecipient(std::size_t offset) const;
    // The instances of the recipients that are devices, in list order.
    std::vector<std::uint32_t> GetDeviceRecipientInstances() const;

    // Appends a copy of every destination to `value`, which is a valid empty
    // list when there are none. False (logged) when one cannot be appended.
    bool Read(BACnetAbstractSyntaxType* value) const;
    // Replaces the list with copies of every element of `value`. A value
    // with an element that is not a destination stores property/invalid-
    // data-type (2/9) and more than kMaxRecipients elements resources/no-
    // space-to-add-list-element (3/19); either leaves the list unchanged.
    bool Write(const BACnetAbstractSyntaxType& value, BACnetStackErrorContainer* errorContainer);
    // RemoveListElement: every element of `listOfElements` names a
    // destination not yet named by an earlier element, else the refusal
    // (2/9 for an element that is no destination, services/list-element-
    // not-found 5/81 for one that is not there) is stored with the failing
    // element's number and nothing is removed. An empty list removes nothing.
    bool Remove(const BACnetAbstractSyntaxType& listOfElements, BACnetStackErrorContainer* errorContainer);
    void Clear() { destinations_.clear(); }
    // Appends a copy; false when the list is full.
    bool Add(const BACnetDestination& destination);

private:
    std::vector<std::unique_ptr<BACnetDestination>> destinations_;
};

}  // namespace ZyrBACnetStack
