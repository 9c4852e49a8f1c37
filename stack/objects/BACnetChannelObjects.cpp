#include "stack/objects/BACnetChannelObjects.h"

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
    std::uint32_t property;
    bool useArrayIndex;
    std::uint32_t arrayIndex;

    auto operator<=>(const MemberRead&) const = default;
};

}  // namespace

BACnetStackChannel* BACnetChannelObjects::GetChannel(const BACnetDBDevice& device, std::uint32_t instance) {
    return dynamic_cast<BACnetStackChannel*>(
        device.GetObjectState(BACnetDBDevice::MakeObjectIdentifier(ObjectType::kChannel, instance)));
}

BACnetStackGroup* BACnetChannelObjects::GetGroup(const BACnetDBDevice& device, std::uint32_t instance) {
    return dynamic_cast<BACnetStackGroup*>(
        device.GetObjectState(BACnetDBDevice::MakeObjectIdentifier(ObjectType::kGroup, instance)));
}

void BACnetChannelObjects::CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const {
    BACnetStackObjectState* state = nullptr;
    if (BACnetDBDevice::ObjectTypeOf(objectIdentifier) == ObjectType::kChannel) {
        state = new (std::nothrow) BACnetStackChannel();
    } else {
        state = new (std::nothrow) BACnetStackGroup();
    }
    if (state == nullptr || !device.SetObjectStateAndTakeControl(objectIdentifier, state)) {
        BACNET_LOG_ERROR("no state for object type=[%s] instance=[%u]",
                         BACnetLogName::ObjectType(BACnetDBDevice::ObjectTypeOf(objectIdentifier)).Text(),
                         BACnetDBDevice::InstanceOf(objectIdentifier));
    }
}

std::optional<bool> BACnetChannelObjects::ReadProperty(BACnetDBDevice& device, const BACnetPropertyRead& read) const {
    const std::uint32_t instance = BACnetDBDevice::InstanceOf(read.objectIdentifier);
    if (BACnetDBDevice::ObjectTypeOf(read.objectIdentifier) == ObjectType::kChannel) {
        const BACnetStackChannel* channel = GetChannel(device, instance);
        if (channel == nullptr) {
            return std::nullopt;
        }
        if (channel->GetProperty(read.property, read.useArrayIndex, read.arrayIndex, read.error, read.value)) {
            return true;
        }
        return read.error->IsSet() ? std::optional<bool>(false) : std::nullopt;
    }
    const BACnetStackGroup* group = GetGroup(device, instance);
    if (group == nullptr) {
        return std::nullopt;
    }
    if (read.property == Property::kPresentValue) {
        return BuildGroupPresentValue(device, *group, read.callbacks, read.error, read.value);
    }
    if (group->GetProperty(read.property, read.useArrayIndex, read.arrayIndex, read.error, read.value)) {
        return true;
    }
    return read.error->IsSet() ? std::optional<bool>(false) : std::nullopt;
}

std::optional<bool> BACnetChannelObjects::WriteProperty(BACnetDBDevice& device,
                                                        const BACnetPropertyWrite& write) const {
    const std::uint32_t instance = BACnetDBDevice::InstanceOf(write.objectIdentifier);
    bool written = false;
    if (BACnetDBDevice::ObjectTypeOf(write.objectIdentifier) == ObjectType::kChannel) {
        BACnetStackChannel* channel = GetChannel(device, instance);
        if (channel == nullptr) {
            return std::nullopt;
        }
        written = channel->SetProperty(write.property, write.useArrayIndex, write.arrayIndex, write.error, write.value);
    } else if (BACnetDBDevice::ObjectTypeOf(write.objectIdentifier) == ObjectType::kGroup) {
        BACnetStackGroup* group = GetGroup(device, instance);
        if (group == nullptr) {
            return std::nullopt;
        }
        written = group->SetProperty(write.property, write.useArrayIndex, write.arrayIndex, write.error, write.value);
    } else {
        return std::nullopt;
    }
    if (written) {
        return true;
    }
    return write.error->IsSet() ? std::optional<bool>(false) : std::nullopt;
}

std::optional<bool> BACnetChannelObjects::RemoveGroupValueElements(BACnetDBDevice& device, std::uint32_t instance,
                                                                   std::uint32_t propertyIdentifier,
                                                                   const BACnetAbstractSyntaxType* listOfElements,
                                                                   BACnetStackErrorContainer* errorContainer) {
    BACnetStackGroup* group = GetGroup(device, instance);
    if (group == nullptr || propertyIdentifier != Property::kListOfGroupMembers) {
        return std::nullopt;
    }
    return group->RemoveProperty(propertyIdentifier, listOfElements, errorContainer);
}

bool BACnetChannelObjects::BuildGroupPresentValue(BACnetDBDevice& device, const BACnetStackGroup& group,
                                                  BACnetStackCallbackTable* callbacks,
                                                  BACnetStackErrorContainer* errorContainer,
                                                  BACnetAbstractSyntaxType* value) {
    for (std::size_t position = 0; position < group.GetMemberCount(); ++position) {
        const BACnetReadAccessSpecification* member = group.GetMember(position);
        if (member == nullptr) {
            continue;
        }
        const std::uint16_t objectType = member->GetObjectIdentifier().GetObjectType();
        const std::uint32_t objectInstance = member->GetObjectIdentifier().GetObjectInstance();
        const std::uint32_t memberIdentifier = BACnetDBDevice::MakeObjectIdentifier(objectType, objectInstance);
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
            std::set<std::uint32_t> properties;
            const bool collected = property == Property::kAll ? device.GetPropertyList(memberIdentifier, properties)
                                   : property == Property::kRequired
                                       ? device.GetRequiredProperties(memberIdentifier, properties)
                                       : device.GetOptionalProperties(memberIdentifier, properties);
            if (!collected) {
                continue;
            }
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
            BACnetStackErrorContainer readError;
            std::unique_ptr<BACnetAbstractSyntaxType> readValue(new (std::nothrow) BACnetAbstractSyntaxType());
            bool done = false;
            if (BACnetStackGroup::ReadsGroupValue(objectType, read.property)) {
                readError.SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kValueOutOfRange);
            } else if (readValue != nullptr) {
                done = device.PropertyAccess().GetProperty(&device, objectType, objectInstance, read.property,
                                                           read.useArrayIndex, read.arrayIndex, callbacks, &readError,
                                                           readValue.get(), nullptr) &&
                       readValue->IsValid();
            }
            BACnetReadResult* entry = nullptr;
            if (done) {
                entry = new (std::nothrow)
                    BACnetReadResult(read.property, readValue.release(), read.useArrayIndex, read.arrayIndex);
            } else {
                const bool hasError = readError.IsSet() && readError.GetKind() == BACnetStackErrorContainer::kError;
                const BACnetError error(hasError ? readError.GetErrorClass() : BACnetErrorClass::kProperty,
                                        hasError ? readError.GetCode() : BACnetErrorCode::kUnknownProperty);
                entry = new (std::nothrow) BACnetReadResult(read.property, error, read.useArrayIndex, read.arrayIndex);
            }
            if (entry != nullptr && !result->InsertReadResultAndTakeControl(entry)) {
                delete entry;
            }
        }
        result->SetValid(true);
        if (!value->InsertObjectAndTakeOwnership(result.get())) {
            BACNET_LOG_ERROR_IN("GetGeneratedPropertyValue",
                                "error occurred when inserting Group Present_Value member offset=[%u]",
                                static_cast<unsigned>(position));
            errorContainer->SetError(BACnetErrorClass::kResources, BACnetErrorCode::kOther);
            return false;
        }
        result.release();
    }
    value->SetValid(true);
    return true;
}

}  // namespace ZyrBACnetStack
