// BACnetDBDevice: the Channel and Group objects. Each has its state from the
// moment it is added: a Channel its reference list, Execution_Delay and the
// datatype of its value with the host, a Group its members, whose values
// the device reads afresh for every read of the group's Present_Value.

#include "stack/datatypes/BACnetError.h"
#include "stack/datatypes/BACnetReadAccessResult.h"
#include "stack/datatypes/BACnetReadResult.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDBPropertyAccess.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetStackChannel.h"
#include "stack/objects/BACnetStackGroup.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace ZyrBACnetStack {

namespace {

using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;

// One read of a group member: a property, with or without an array index.
struct MemberRead {
    // The property number is the first field compared, so a std::set of these sorts by property,
    // then by the index flag, then by the index.
    std::uint32_t property;
    bool useArrayIndex;
    // Zero when useArrayIndex is false. Two whole-property reads then compare equal, while a read
    // of element 0 stays distinct from them through the flag.
    std::uint32_t arrayIndex;

    // The set that drops repeated reads in BuildGroupPresentValue needs this ordering, and a field
    // added here becomes part of what counts as a repeat.
    auto operator<=>(const MemberRead&) const = default;
};

}  // namespace

// Null when the object has no state or its state is of another class, as the dynamic_cast covers
// both cases; callers must test the result.
BACnetStackChannel* BACnetDBDevice::GetChannel(std::uint32_t instance) const {
    return dynamic_cast<BACnetStackChannel*>(GetObjectState(MakeObjectIdentifier(ObjectType::kChannel, instance)));
}

BACnetStackGroup* BACnetDBDevice::GetGroup(std::uint32_t instance) const {
    return dynamic_cast<BACnetStackGroup*>(GetObjectState(MakeObjectIdentifier(ObjectType::kGroup, instance)));
}

// A type other than Channel gets a Group state, so this is to be called for these two types alone.
// A failure is logged and not reported to the caller. The object then has no state, and the value
// methods below answer nullopt for it.
void BACnetDBDevice::CreateChannelOrGroupState(std::uint32_t objectIdentifier) {
    BACnetStackObjectState* state = nullptr;
    if (ObjectTypeOf(objectIdentifier) == ObjectType::kChannel) {
        state = new (std::nothrow) BACnetStackChannel();
    } else {
        state = new (std::nothrow) BACnetStackGroup();
    }
    if (state == nullptr || !SetObjectStateAndTakeControl(objectIdentifier, state)) {
        BACNET_LOG_ERROR("no state for object type=[%s] instance=[%u]",
                         BACnetLogName::ObjectType(ObjectTypeOf(objectIdentifier)).Text(),
                         InstanceOf(objectIdentifier));
    }
}

// Three answers are possible: true when value has been filled, false when errorContainer says why
// not, and nullopt when this method has no answer and the caller may look elsewhere. An error
// already set on entry would turn a nullopt into false, so the container must come in clear. It is
// used without a null test.
std::optional<bool> BACnetDBDevice::GetChannelOrGroupValue(
    std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
    BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) {
    const std::uint32_t instance = InstanceOf(objectIdentifier);
    if (ObjectTypeOf(objectIdentifier) == ObjectType::kChannel) {
        const BACnetStackChannel* channel = GetChannel(instance);
        if (channel == nullptr) {
            return std::nullopt;
        }
        if (channel->GetProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value)) {
            return true;
        }
        // The state returns plain false both for a property it does not hold and for a failed
        // read; the error container tells the two apart.
        return errorContainer->IsSet() ? std::optional<bool>(false) : std::nullopt;
    }
    const BACnetStackGroup* group = GetGroup(instance);
    if (group == nullptr) {
        return std::nullopt;
    }
    // This must come before the state is asked, because the state has the member list but not the
    // members' values, which take the device and the callbacks to read.
    if (propertyIdentifier == Property::kPresentValue) {
        return BuildGroupPresentValue(*group, callbacks, errorContainer, value);
    }
    if (group->GetProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value)) {
        return true;
    }
    return errorContainer->IsSet() ? std::optional<bool>(false) : std::nullopt;
}

// Gives the same three answers as GetChannelOrGroupValue. Here the Group type is tested
// explicitly, so an identifier of a third type ends in nullopt without a lookup.
std::optional<bool> BACnetDBDevice::SetChannelOrGroupValue(std::uint32_t objectIdentifier,
                                                           std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                           std::uint32_t arrayIndex,
                                                           const BACnetAbstractSyntaxType* value,
                                                           BACnetStackErrorContainer* errorContainer) {
    const std::uint32_t instance = InstanceOf(objectIdentifier);
    bool written = false;
    if (ObjectTypeOf(objectIdentifier) == ObjectType::kChannel) {
        BACnetStackChannel* channel = GetChannel(instance);
        if (channel == nullptr) {
            return std::nullopt;
        }
        written = channel->SetProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value);
    } else if (ObjectTypeOf(objectIdentifier) == ObjectType::kGroup) {
        BACnetStackGroup* group = GetGroup(instance);
        if (group == nullptr) {
            return std::nullopt;
        }
        written = group->SetProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value);
    } else {
        return std::nullopt;
    }
    if (written) {
        return true;
    }
    return errorContainer->IsSet() ? std::optional<bool>(false) : std::nullopt;
}

// Only List_Of_Group_Members can lose elements this way. Once the group is found and the property
// matches, the state's bool is the answer, so a failure comes back as false and never as nullopt.
std::optional<bool> BACnetDBDevice::RemoveGroupValueElements(std::uint32_t instance, std::uint32_t propertyIdentifier,
                                                             const BACnetAbstractSyntaxType* listOfElements,
                                                             BACnetStackErrorContainer* errorContainer) {
    BACnetStackGroup* group = GetGroup(instance);
    if (group == nullptr || propertyIdentifier != Property::kListOfGroupMembers) {
        return std::nullopt;
    }
    return group->RemoveProperty(propertyIdentifier, listOfElements, errorContainer);
}

// Adds one read access result to value for each non-null member, in member order. A property that
// cannot be read becomes an error entry inside its member's result, and the rest goes on. The
// method as a whole fails only when a result cannot be allocated or inserted; value may then
// already hold earlier members but is not marked valid here.
bool BACnetDBDevice::BuildGroupPresentValue(const BACnetStackGroup& group, BACnetStackCallbackTable* callbacks,
                                            BACnetStackErrorContainer* errorContainer,
                                            BACnetAbstractSyntaxType* value) {
    for (std::size_t position = 0; position < group.GetMemberCount(); ++position) {
        const BACnetReadAccessSpecification* member = group.GetMember(position);
        if (member == nullptr) {
            continue;
        }
        const std::uint16_t objectType = member->GetObjectIdentifier().GetObjectType();
        const std::uint32_t objectInstance = member->GetObjectIdentifier().GetObjectInstance();
        const std::uint32_t memberIdentifier = MakeObjectIdentifier(objectType, objectInstance);
        // The set finds repeats while the vector keeps the order of first mention. For references
        // to Present_Value and then ALL, Present_Value is read first and once, and the other
        // properties follow in ascending number. Present_Value with index 3 and Present_Value
        // without one differ, so both are read.
        std::set<MemberRead> seen;
        std::vector<MemberRead> reads;
        const auto addRead = [&](const MemberRead& read) {
            if (seen.insert(read).second) {
                reads.push_back(read);
            }
        };
        for (std::size_t i = 0; i < member->GetNumberOfPropertyReferences(); ++i) {
            const BACnetPropertyReference* reference = member->GetPropertyReference(i);
            if (reference == nullptr) {
                continue;
            }
            const std::uint32_t property = reference->GetPropertyIdentifier();
            if (property != Property::kAll && property != Property::kRequired && property != Property::kOptional) {
                addRead({property, reference->HasArrayIndex(),
                         reference->HasArrayIndex() ? reference->GetArrayIndex() : 0});
                continue;
            }
            // ALL, REQUIRED and OPTIONAL stand for sets of properties and cannot be read
            // themselves, so they are expanded here from what the member object has.
            std::set<std::uint32_t> properties;
            const bool collected = property == Property::kAll      ? GetPropertyList(memberIdentifier, properties)
                                   : property == Property::kRequired ? GetRequiredProperties(memberIdentifier, properties)
                                                                    : GetOptionalProperties(memberIdentifier, properties);
            if (!collected) {
                continue;
            }
            // Property_List is left out of the expansions only; a reference that names it outright
            // has gone through addRead above and is still read.
            properties.erase(Property::kPropertyList);
            for (const std::uint32_t each : properties) {
                addRead({each, false, 0});
            }
        }
        std::unique_ptr<BACnetReadAccessResult> result(new (std::nothrow)
                                                           BACnetReadAccessResult(objectType, objectInstance));
        if (result == nullptr) {
            errorContainer->SetError(BACnetErrorClass::kResources, BACnetErrorCode::kOther);
            return false;
        }
        for (const MemberRead& read : reads) {
            // A fresh container for each read keeps one property's error from showing up in the
            // next entry or in the error of the whole group read.
            BACnetStackErrorContainer readError;
            std::unique_ptr<BACnetAbstractSyntaxType> readValue(new (std::nothrow) BACnetAbstractSyntaxType());
            bool done = false;
            // A read that ReadsGroupValue picks out by object type and property is not carried
            // out; its entry gets Value_Out_Of_Range instead.
            if (BACnetStackGroup::ReadsGroupValue(objectType, read.property)) {
                readError.SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kValueOutOfRange);
            } else if (readValue != nullptr) {
                // Success alone is not enough: a value that was not marked valid is reported as an
                // error entry too.
                done = PropertyAccess().GetProperty(this, objectType, objectInstance, read.property, read.useArrayIndex,
                                                    read.arrayIndex, callbacks, &readError, readValue.get(), nullptr) &&
                       readValue->IsValid();
            }
            BACnetReadResult* entry = nullptr;
            if (done) {
                // The value passes to the entry. If the allocation returns null, the constructor
                // arguments are not evaluated, so release() does not run and readValue still frees
                // the value.
                entry = new (std::nothrow)
                    BACnetReadResult(read.property, readValue.release(), read.useArrayIndex, read.arrayIndex);
            } else {
                // Class and code are taken only from an error of kind kError. A read that failed
                // without one, for example because readValue could not be allocated, is reported
                // as Unknown_Property.
                const bool hasError = readError.IsSet() && readError.GetKind() == BACnetStackErrorContainer::kError;
                const BACnetError error(hasError ? readError.GetErrorClass() : BACnetErrorClass::kProperty,
                                        hasError ? readError.GetCode() : BACnetErrorCode::kUnknownProperty);
                entry = new (std::nothrow) BACnetReadResult(read.property, error, read.useArrayIndex, read.arrayIndex);
            }
            // A refused entry still belongs to this method and has to be deleted here.
            if (entry != nullptr && !result->InsertReadResultAndTakeControl(entry)) {
                delete entry;
            }
        }
        result->SetValid(true);
        // The result stays with the unique_ptr until the insertion has succeeded, so the failure
        // path frees it by returning; release() must not move ahead of this call.
        if (!value->InsertObjectAndTakeOwnership(result.get())) {
            BACNET_LOG_ERROR_IN("GetGeneratedPropertyValue",
                                "error occurred when inserting Group Present_Value member offset=[%u]",
                                static_cast<unsigned>(position));
            errorContainer->SetError(BACnetErrorClass::kResources, BACnetErrorCode::kOther);
            return false;
        }
        result.release();
    }
    // A group without members gets here with nothing inserted, which makes its Present_Value a
    // valid empty list and not an error.
    value->SetValid(true);
    return true;
}

}  // namespace ZyrBACnetStack
