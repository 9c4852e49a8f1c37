/*
 * Reads and writes two parallel lists, the property references of a channel and the execution
 * delay for each. Reads go through the shared array reader. A write is first matched against the
 * two properties, then checked for its containers, then handed to the writer of that list. Both
 * writers check before they store, so a refusal leaves the old list in place. The lists are tied
 * by length only when the delays are written whole, so references go first and matching delays
 * after them.
 */
#include "stack/objects/BACnetStackChannel.h"

#include "stack/db/BACnetPropertyAnswer.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetStackArrayPropertyReader.h"

#include <new>
#include <span>
#include <utility>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;

// Null stands for an absent element, another datatype and a failed cast alike, so callers need
// only one test before they read the number.
const BACnetPrimitiveUINT* AsUnsigned(const BACnetObjectBase* element) {
    return element != nullptr && element->GetDatatype() == BACnetStackDatatype::kUnsignedInteger
               ? dynamic_cast<const BACnetPrimitiveUINT*>(element)
               : nullptr;
}

}  // namespace

bool BACnetStackChannel::GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                     BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) const {
    switch (propertyIdentifier) {
        case Property::kListOfObjectPropertyReferences:
            return BACnetStackArrayPropertyReader::ReadCopies(
                useArrayIndex, arrayIndex, std::span<const BACnetDeviceObjectPropertyReference>(references_),
                errorContainer, value);
        case Property::kExecutionDelay:
            // Each delay is stored as a plain number, so the lambda wraps it in a new Unsigned
            // object for the answer; a failed allocation gives null instead of an exception.
            return BACnetStackArrayPropertyReader::Read(
                useArrayIndex, arrayIndex, std::span<const std::uint32_t>(executionDelay_), errorContainer, value,
                [](std::uint32_t delay) { return new (std::nothrow) BACnetPrimitiveUINT(delay); });
        default:
            return false;
    }
}

bool BACnetStackChannel::SetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                     BACnetStackErrorContainer* errorContainer, const BACnetAbstractSyntaxType* value) {
    // This test comes before the null checks, so a property that is not held here returns false
    // without a log line or an error.
    if (propertyIdentifier != Property::kListOfObjectPropertyReferences &&
        propertyIdentifier != Property::kExecutionDelay) {
        return false;
    }
    // Both writers take references, so a null container has to stop here. No error can be stored
    // without an error container.
    if (errorContainer == nullptr) {
        BACNET_LOG_ERROR("errorContainer does not exist");
        return false;
    }
    if (value == nullptr) {
        BACNET_LOG_ERROR("value container does not exist");
        return false;
    }
    // The index arguments go to the delay writer only; the references are replaced as a whole.
    return propertyIdentifier == Property::kListOfObjectPropertyReferences
               ? WriteReferences(*errorContainer, *value)
               : WriteExecutionDelay(useArrayIndex, arrayIndex, *errorContainer, *value);
}

bool BACnetStackChannel::WriteReferences(BACnetStackErrorContainer& errorContainer,
                                         const BACnetAbstractSyntaxType& value) {
    // The new list grows in a local vector, so a bad third element cannot leave the first two
    // stored.
    std::vector<BACnetDeviceObjectPropertyReference> references;
    references.reserve(value.GetNumberOfObjects());
    for (std::size_t offset = 0; offset < value.GetNumberOfObjects(); ++offset) {
        const BACnetObjectBase* element = value.GetObjectAtOffset(offset);
        const auto* reference =
            element != nullptr && element->GetDatatype() == BACnetStackDatatype::kDeviceObjectPropertyReference
                ? dynamic_cast<const BACnetDeviceObjectPropertyReference*>(element)
                : nullptr;
        if (reference == nullptr) {
            BACNET_LOG_ERROR("List_Of_Object_Property_References element [%u] is not a DeviceObjectPropertyReference",
                             static_cast<unsigned>(offset));
            return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidDataType);
        }
        references.push_back(*reference);
    }
    // The delays are not resized here. With two delays in place and three references written,
    // Execution_Delay still has two elements, and index 3 is refused until three delays are
    // written whole. Code that walks both lists must not assume equal lengths.
    references_ = std::move(references);
    return true;
}

bool BACnetStackChannel::WriteExecutionDelay(bool useArrayIndex, std::uint32_t arrayIndex,
                                             BACnetStackErrorContainer& errorContainer,
                                             const BACnetAbstractSyntaxType& value) {
    if (useArrayIndex) {
        // In BACnet, index 0 of an array is its size, which cannot be written on its own here.
        if (arrayIndex == 0) {
            return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidArraySize);
        }
        // Indexes count from 1 and are held against the delays stored now, not against the
        // references. This check also keeps the subtraction below inside the vector.
        if (arrayIndex > executionDelay_.size()) {
            return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidArrayIndex);
        }
        const BACnetPrimitiveUINT* delay = AsUnsigned(value.GetObjectAtOffset(0));
        if (delay == nullptr) {
            BACNET_LOG_ERROR("Execution_Delay[%u] write value is not an UnsignedInteger", arrayIndex);
            return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidDataType);
        }
        executionDelay_[arrayIndex - 1] = delay->GetValue();
        return true;
    }
    // A whole write must bring one delay for each reference: with three references, two or four
    // delays are refused. An empty list is accepted only while there are no references.
    if (value.GetNumberOfObjects() != references_.size()) {
        BACNET_LOG_ERROR(
            "Execution_Delay write length=[%u] does not match List_Of_Object_Property_References "
            "length=[%u] - the two arrays must stay the same size",
            static_cast<unsigned>(value.GetNumberOfObjects()), static_cast<unsigned>(references_.size()));
        return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidArraySize);
    }
    std::vector<std::uint32_t> delays;
    delays.reserve(value.GetNumberOfObjects());
    for (std::size_t offset = 0; offset < value.GetNumberOfObjects(); ++offset) {
        const BACnetPrimitiveUINT* delay = AsUnsigned(value.GetObjectAtOffset(offset));
        if (delay == nullptr) {
            BACNET_LOG_ERROR("Execution_Delay element [%u] is not an UnsignedInteger", static_cast<unsigned>(offset));
            return BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidDataType);
        }
        delays.push_back(delay->GetValue());
    }
    // Reached only when each element was an Unsigned, so the old delays stay whole after a
    // refusal.
    executionDelay_ = std::move(delays);
    return true;
}

}  // namespace ZyrBACnetStack
