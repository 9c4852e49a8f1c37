/*
 * Declares a stateless interface through which database code reads, writes and commands property
 * values without depending on the code that does the work. Results come back through pointer
 * arguments, while the bool tells the caller whether the call succeeded or, for
 * IsPropertyCommandable, is itself the answer. Every function is const, so whatever a call changes
 * lies in the objects passed in, not in the implementation's own plain members. Some functions
 * take object type and instance apart, others take the packed identifier.
 */
#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

// Only pointers and references to these types appear below, so declarations are enough and this
// header includes none of theirs. Code that uses the objects themselves includes their headers
// itself.
class BACnetAbstractSyntaxType;
class BACnetDBDevice;
class BACnetDBPropertyProfile;
class BACnetDataLink;
class BACnetDeviceStackInterface;
class BACnetStackErrorContainer;
class BACnetValueSource;
struct BACnetStackCallbackTable;

// The property read and write paths the device and its object types go
// through: the reads and writes of a local object's property through every
// source (the device's generated values, the host's callbacks, the stored
// values), and the WriteProperty a device's object sends to another device.
// Every device passed is one the caller's database made. The service layer
// implements it (BACnetDBPropertyAccessBinding); the stack instance hands it
// to its database, which hands it to each device it makes.
class BACnetDBPropertyAccess {
public:
    // --- reading and writing properties ----------------------------------
    virtual bool GetProperty(BACnetDBDevice* device, std::uint16_t objectType, std::uint32_t objectInstance,
                             std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                             BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer* errorContainer,
                             BACnetAbstractSyntaxType* value, BACnetDataLink* dataLink) const = 0;
    // The typed reads give a plain C++ value, so the caller needs no BACnetAbstractSyntaxType.
    // They take no array index and no error container. The callbacks come before the device here,
    // the other way round from GetProperty.
    virtual bool GetPropertyBool(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                 std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                 bool* value) const = 0;
    virtual bool GetPropertyEnum(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                 std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                 std::uint32_t* value) const = 0;
    // Signed, unlike the result of GetPropertyEnum.
    virtual bool GetPropertyInt(BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                std::uint32_t objectIdentifier, std::uint32_t propertyIdentifier,
                                std::int32_t* value) const = 0;
    // The caller looks up the profile first and passes it in. The device is const here, and three
    // further outputs carry more than the bool can tell.
    virtual bool GetValueUsingCallbacks(const BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                        std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                        const BACnetDBPropertyProfile& profile,
                                        const BACnetStackCallbackTable* callbacks, BACnetAbstractSyntaxType* value,
                                        bool* listFailed, bool* refused, std::uint32_t* errorCode) const = 0;
    // In BACnet, array index 0 asks for the number of elements, so it cannot also mean that no
    // index was given; useArrayIndex says that. With the flag set, index 0 asks for the size of
    // the priority array, which is 16, and index 8 for the slot of priority 8.
    virtual bool GetPriorityArray(BACnetDBDevice* device, std::uint32_t objectIdentifier, bool useArrayIndex,
                                  std::uint32_t arrayIndex, BACnetStackCallbackTable* callbacks,
                                  BACnetAbstractSyntaxType* value) const = 0;
    virtual bool GetStatusFlags(BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                BACnetStackCallbackTable* callbacks, BACnetAbstractSyntaxType* value,
                                BACnetStackErrorContainer* errorContainer) const = 0;
    // BACnet priorities run from 1, the strongest, to 16.
    virtual bool SetProperty(BACnetDBDevice* device, std::uint16_t objectType, std::uint32_t objectInstance,
                             std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                             std::uint8_t priority, BACnetAbstractSyntaxType* value,
                             BACnetStackCallbackTable* callbacks, BACnetStackErrorContainer* errorContainer,
                             bool initialValue, BACnetValueSource* writeSource, BACnetDataLink* dataLink) const = 0;
    // Names the device by its instance number instead of taking the object, and the value is
    // const, unlike in SetProperty.
    virtual bool SetValueUsingCallbacks(std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                                        std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                        std::uint8_t priority, const BACnetDBPropertyProfile& profile,
                                        const BACnetAbstractSyntaxType* value,
                                        const BACnetStackCallbackTable* callbacks, std::uint32_t* errorCode) const = 0;
    // A commandable property takes its value from the strongest filled slot of its priority array.
    virtual bool IsPropertyCommandable(const BACnetDBDevice* device, std::uint32_t objectIdentifier,
                                       std::uint32_t propertyIdentifier) const = 0;

    // --- messages --------------------------------------------------------
    virtual bool SendExternalWriteProperty(BACnetDeviceStackInterface* stackInterface, BACnetDBDevice* device,
                                           std::uint32_t targetDeviceInstance, std::uint32_t objectIdentifier,
                                           std::uint32_t propertyIdentifier, bool useArrayIndex,
                                           std::uint32_t arrayIndex, std::uint8_t priority, std::uint8_t datatype,
                                           double value, bool keepPending) const = 0;

protected:
    // Protected, so only an implementing class can construct this part of itself.
    BACnetDBPropertyAccess() = default;
    BACnetDBPropertyAccess(const BACnetDBPropertyAccess&) = default;
    // Protected as well, so two implementations cannot be assigned to each other through
    // references to the interface.
    BACnetDBPropertyAccess& operator=(const BACnetDBPropertyAccess&) = default;
    // Neither public nor virtual: deleting an implementation through a pointer to this interface
    // does not compile, so whoever holds one cannot own it.
    ~BACnetDBPropertyAccess() = default;
};

}  // namespace ZyrBACnetStack
