/*
 * Keeps a Group object's member list as specifications it alone owns, and answers reads, writes
 * and list-element removals on it. Members go in and out as clones, so the list never shares one
 * with a caller's container. Each new member passes through CheckedMember, which relies on
 * RefersToGroupValue to keep out specifications that read a group's value. A call changes members_
 * only after its checks have succeeded, and no null may enter the list, because reads and removals
 * dereference its members untested.
 */
#include "stack/objects/BACnetStackGroup.h"

#include "stack/db/BACnetPropertyAnswer.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetStackArrayPropertyReader.h"

#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;
using Member = std::unique_ptr<BACnetReadAccessSpecification>;

}  // namespace

// All and Required count as well as Present_Value because both expand to sets that contain it. A
// Group read with All gives true, a Group read with Object_Name false, and any property of an
// Analog Input false.
bool BACnetStackGroup::ReadsGroupValue(std::uint16_t objectType, std::uint32_t propertyIdentifier) {
    return (objectType == BACnetObjectType::kGroup || objectType == BACnetObjectType::kGlobalGroup) &&
           (propertyIdentifier == Property::kPresentValue || propertyIdentifier == Property::kAll ||
            propertyIdentifier == Property::kRequired);
}

// A specification names one object, so the type is fetched once and every reference is tested
// against it; the first hit decides. Null references are skipped, and a specification without
// references gives false.
bool BACnetStackGroup::RefersToGroupValue(const BACnetReadAccessSpecification& specification) {
    const std::uint16_t objectType = specification.GetObjectIdentifier().GetObjectType();
    for (std::size_t i = 0; i < specification.GetNumberOfPropertyReferences(); ++i) {
        const BACnetPropertyReference* reference = specification.GetPropertyReference(i);
        if (reference != nullptr && ReadsGroupValue(objectType, reference->GetPropertyIdentifier())) {
            return true;
        }
    }
    return false;
}

bool BACnetStackGroup::GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                   BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) const {
    if (propertyIdentifier != Property::kListOfGroupMembers) {
        return false;
    }
    // The reader works on a view of members_ and clones through the lambda, so the value receives
    // copies and the stored members stay owned here.
    return BACnetStackArrayPropertyReader::Read(useArrayIndex, arrayIndex, std::span<const Member>(members_),
                                                errorContainer, value,
                                                [](const Member& member) { return member->Clone(); });
}

// Checks the datatype first and the content second, then copies. `element` only shapes the log
// text: a whole-list write passes the offset from 0, a single-element write passes null.
std::unique_ptr<BACnetReadAccessSpecification> BACnetStackGroup::CheckedMember(
    const BACnetObjectBase* written, const unsigned* element, BACnetStackErrorContainer& errorContainer) {
    // The datatype tag and the dynamic type must both agree. A null `written` ends up as a null
    // specification too and is refused as an invalid data type.
    const auto* specification =
        written != nullptr && written->GetDatatype() == BACnetStackDatatype::kReadAccessSpecification
            ? dynamic_cast<const BACnetReadAccessSpecification*>(written)
            : nullptr;
    if (specification == nullptr) {
        if (element != nullptr) {
            BACNET_LOG_ERROR("List_Of_Group_Members element [%u] is not a ReadAccessSpecification", *element);
        } else {
            BACNET_LOG_ERROR("List_Of_Group_Members element is not a ReadAccessSpecification");
        }
        BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kInvalidDataType);
        return nullptr;
    }
    if (RefersToGroupValue(*specification)) {
        if (element != nullptr) {
            BACNET_LOG_ERROR(
                "List_Of_Group_Members element [%u] refers to a Group or Global Group's Present_Value (cl. 12.14.5)",
                *element);
        } else {
            BACNET_LOG_ERROR(
                "List_Of_Group_Members element refers to a Group or Global Group's Present_Value (cl. 12.14.5)");
        }
        BACnetPropertyAnswer::Refuse(errorContainer, BACnetErrorCode::kValueOutOfRange);
        return nullptr;
    }
    Member copy(dynamic_cast<BACnetReadAccessSpecification*>(specification->Clone()));
    // A missing copy is recorded here and returned as null, so callers need a single null test for
    // every kind of failure.
    if (copy == nullptr) {
        errorContainer.SetError(BACnetErrorClass::kResources, BACnetErrorCode::kOther);
    }
    return copy;
}

bool BACnetStackGroup::SetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                   BACnetStackErrorContainer* errorContainer, const BACnetAbstractSyntaxType* value) {
    if (propertyIdentifier != Property::kListOfGroupMembers) {
        return false;
    }
    if (errorContainer == nullptr) {
        BACNET_LOG_ERROR("errorContainer does not exist");
        return false;
    }
    if (value == nullptr) {
        BACNET_LOG_ERROR("value container does not exist");
        return false;
    }
    // Index 0 has to be handled before the other indexes, since the replacement below uses
    // arrayIndex - 1, which would wrap around for 0.
    if (useArrayIndex && arrayIndex == 0) {
        const BACnetObjectBase* written = value->GetObjectAtOffset(0);
        const auto* count = written != nullptr && written->GetDatatype() == BACnetStackDatatype::kUnsignedInteger
                                ? dynamic_cast<const BACnetPrimitiveUINT*>(written)
                                : nullptr;
        if (count == nullptr) {
            BACNET_LOG_ERROR("List_Of_Group_Members count write is not an UnsignedInteger");
            return BACnetPropertyAnswer::Refuse(*errorContainer, BACnetErrorCode::kInvalidDataType);
        }
        // Only shrinking is allowed through: resize to a larger count would add null members. With
        // five members, a count of 2 keeps the first two, 0 empties the list and 8 leaves all
        // five.
        if (count->GetValue() < members_.size()) {
            members_.resize(count->GetValue());
        }
        return true;
    }
    if (useArrayIndex) {
        // With three members, indexes 1 to 3 replace, 4 appends and 5 is refused, so the list
        // can't get gaps.
        if (arrayIndex > members_.size() + 1) {
            return BACnetPropertyAnswer::Refuse(*errorContainer, BACnetErrorCode::kInvalidArrayIndex);
        }
        // The copy is made before the slot is touched, so a refused element leaves the old member
        // in place.
        Member copy = CheckedMember(value->GetObjectAtOffset(0), nullptr, *errorContainer);
        if (copy == nullptr) {
            return false;
        }
        if (arrayIndex <= members_.size()) {
            members_[arrayIndex - 1] = std::move(copy);
        } else {
            members_.push_back(std::move(copy));
        }
        return true;
    }
    // The new list is built aside and moved in once every element has passed. A refusal at the
    // third element drops the two copies already made and keeps the old list; a value without
    // objects empties it.
    std::vector<Member> members;
    members.reserve(value->GetNumberOfObjects());
    for (std::size_t offset = 0; offset < value->GetNumberOfObjects(); ++offset) {
        const auto element = static_cast<unsigned>(offset);
        Member copy = CheckedMember(value->GetObjectAtOffset(offset), &element, *errorContainer);
        if (copy == nullptr) {
            return false;
        }
        members.push_back(std::move(copy));
    }
    members_ = std::move(members);
    return true;
}

bool BACnetStackGroup::RemoveProperty(std::uint32_t propertyIdentifier, const BACnetAbstractSyntaxType* listOfElements,
                                      BACnetStackErrorContainer* errorContainer) {
    if (propertyIdentifier != Property::kListOfGroupMembers) {
        return false;
    }
    if (errorContainer == nullptr) {
        BACNET_LOG_ERROR("errorContainer does not exist");
        return false;
    }
    if (listOfElements == nullptr) {
        BACNET_LOG_ERROR("listOfElements does not exist");
        return false;
    }
    // One flag per stored member marks what is to go. Nothing is erased during matching, so a
    // later element without a match can still leave the list whole, and two elements for the same
    // object need two stored members.
    std::vector<bool> matched(members_.size(), false);
    for (std::size_t offset = 0; offset < listOfElements->GetNumberOfObjects(); ++offset) {
        // The error reports the element's position counted from 1, while the log lines use the
        // offset from 0.
        const auto position = static_cast<std::uint32_t>(offset + 1);
        const BACnetObjectBase* element = listOfElements->GetObjectAtOffset(offset);
        if (element == nullptr) {
            BACNET_LOG_ERROR("RemoveListElement: requested element[%u] does not exist", static_cast<unsigned>(offset));
            errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType, position);
            return false;
        }
        const auto* specification = element->GetDatatype() == BACnetStackDatatype::kReadAccessSpecification
                                        ? dynamic_cast<const BACnetReadAccessSpecification*>(element)
                                        : nullptr;
        bool found = false;
        for (std::size_t stored = 0; stored < members_.size() && !found; ++stored) {
            if (matched[stored]) {
                continue;
            }
            // A specification is compared by object identifier alone, so it removes a member with
            // other property references; any other value must equal the member as a whole.
            const bool same =
                specification != nullptr
                    ? members_[stored]->GetObjectIdentifier().IsEqual(&specification->GetObjectIdentifier())
                    : members_[stored]->IsEqual(element);
            if (same) {
                matched[stored] = true;
                found = true;
            }
        }
        if (!found) {
            BACNET_LOG_ERROR("RemoveListElement: requested element[%u] is not present in List_Of_Group_Members",
                             static_cast<unsigned>(offset));
            errorContainer->SetError(BACnetErrorClass::kServices, BACnetErrorCode::kListElementNotFound, position);
            return false;
        }
    }
    // Every element has its match by now. Unmatched members move over in their order, and the
    // matched ones are destroyed with the old vector. From A, B, A, C the elements A and C flag
    // the first and last members, leaving B, A.
    std::vector<Member> kept;
    kept.reserve(members_.size());
    for (std::size_t stored = 0; stored < members_.size(); ++stored) {
        if (!matched[stored]) {
            kept.push_back(std::move(members_[stored]));
        }
    }
    members_ = std::move(kept);
    return true;
}

}  // namespace ZyrBACnetStack
