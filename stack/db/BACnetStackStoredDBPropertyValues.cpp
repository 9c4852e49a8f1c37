/*
 * Stores property values in two levels of hash map: a packed object identifier leads to an
 * object's store, and a property identifier leads to the value it owns. Setting a value creates
 * missing levels on the way; reading, taking and testing look up with find or extract and so add
 * nothing. Pointers handed out by the getters stay owned here and dangle once that value is
 * replaced, removed or cleared.
 */
#include "stack/db/BACnetStackStoredDBPropertyValues.h"

#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"

#include <utility>

namespace ZyrBACnetStack {

BACnetAbstractSyntaxType* BACnetStackStoredDBPropertyValues::GetValue(std::uint32_t propertyIdentifier) const {
    const auto found = values_.find(propertyIdentifier);
    return found == values_.end() ? nullptr : found->second.get();
}

void BACnetStackStoredDBPropertyValues::SetValue(std::uint32_t propertyIdentifier,
                                                 std::unique_ptr<BACnetAbstractSyntaxType> value) {
    // The move assignment destroys the previous value, so a pointer got earlier from GetValue for
    // this property must not be used afterwards.
    values_[propertyIdentifier] = std::move(value);
}

std::unique_ptr<BACnetAbstractSyntaxType> BACnetStackStoredDBPropertyValues::TakeValue(
    std::uint32_t propertyIdentifier) {
    auto node = values_.extract(propertyIdentifier);
    return node.empty() ? nullptr : std::move(node.mapped());
}

bool BACnetStackStoredDBObjectPropertyValues::SetValueAndTakeControl(std::uint16_t objectType,
                                                                     std::uint32_t objectInstance,
                                                                     std::uint32_t propertyIdentifier,
                                                                     BACnetAbstractSyntaxType* value) {
    // Tested before the map is touched, so a refused null neither creates an entry for the object
    // nor drops the value it has.
    if (value == nullptr) {
        BACNET_LOG_ERROR("value does not exist");
        return false;
    }
    objects_[BACnetPrimitiveObjectIdentifier::MakeRawValue(objectType, objectInstance)].SetValue(
        propertyIdentifier, std::unique_ptr<BACnetAbstractSyntaxType>(value));
    return true;
}

BACnetAbstractSyntaxType* BACnetStackStoredDBObjectPropertyValues::GetValue(std::uint16_t objectType,
                                                                            std::uint32_t objectInstance,
                                                                            std::uint32_t propertyIdentifier) const {
    const auto found = objects_.find(BACnetPrimitiveObjectIdentifier::MakeRawValue(objectType, objectInstance));
    return found == objects_.end() ? nullptr : found->second.GetValue(propertyIdentifier);
}

std::unique_ptr<BACnetAbstractSyntaxType> BACnetStackStoredDBObjectPropertyValues::TakeValue(
    std::uint16_t objectType, std::uint32_t objectInstance, std::uint32_t propertyIdentifier) {
    const auto found = objects_.find(BACnetPrimitiveObjectIdentifier::MakeRawValue(objectType, objectInstance));
    return found == objects_.end() ? nullptr : found->second.TakeValue(propertyIdentifier);
}

bool BACnetStackStoredDBObjectPropertyValues::HasObject(std::uint16_t objectType, std::uint32_t objectInstance) const {
    return objects_.contains(BACnetPrimitiveObjectIdentifier::MakeRawValue(objectType, objectInstance));
}

bool BACnetStackStoredDBObjectPropertyValues::RemoveObject(std::uint16_t objectType, std::uint32_t objectInstance) {
    objects_.erase(BACnetPrimitiveObjectIdentifier::MakeRawValue(objectType, objectInstance));
    return true;
}

void BACnetStackStoredDBObjectPropertyValues::UpdateObjectIdentifier(std::uint32_t oldIdentifier,
                                                                     std::uint32_t newIdentifier) {
    // Without this return the erase below would delete the object's own values.
    if (oldIdentifier == newIdentifier) {
        return;
    }
    // Inserting a node does not overwrite an existing key, so the target must be vacated first.
    // This happens even when the old identifier has no entry to move.
    objects_.erase(newIdentifier);
    auto node = objects_.extract(oldIdentifier);
    if (!node.empty()) {
        node.key() = newIdentifier;
        objects_.insert(std::move(node));
    }
}

}  // namespace ZyrBACnetStack
