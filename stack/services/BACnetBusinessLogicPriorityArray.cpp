// BACnetBusinessLogic: Priority_Array of commandable objects, from the
// object's state where the stack runs the object, else from the host.

#include "stack/datatypes/BACnetPriorityArray.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveBitSTRING.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveDATE.h"
#include "stack/encoding/BACnetPrimitiveDOUBLE.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveTIME.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetChannelObjects.h"
#include "stack/objects/BACnetStackChannel.h"
#include "stack/objects/CommandedObjectState.h"
#include "stack/services/BACnetBusinessLogic.h"

#include <array>
#include <memory>
#include <new>

namespace ZyrBACnetStack {

namespace {

namespace Datatype = BACnetStackDatatype;

// The longest character string the value class holds.
constexpr std::uint32_t kMaxCharacterStringLength = 255;

// What reading one slot's value from the host ended with.
enum class SlotRead : std::uint8_t {
    kValue,    // the host gave a value, or memory ran out making it (null)
    kRefused,  // the host's callback answered false
    kRejected  // the host gave what the stack cannot hold (logged)
};

// Where one member asks the host: the object, its slot, the error code.
struct Slot {
    // Device, object type and instance are passed to each host callback as they are, so the host
    // can tell which object is meant.
    std::uint32_t deviceInstance;
    std::uint16_t objectType;
    std::uint32_t objectInstance;
    // Counted from 1, not 0, and handed to the callbacks as the array index of Priority_Array.
    std::uint32_t priority;
    // Points to the one variable that ReadPriorityArray keeps for the whole read, so it is valid
    // only while that function runs.
    std::uint32_t* errorCode;
};

// Appends the slots of Priority_Array, or slot `arrayIndex` alone, asking
// the host for each whether it is NULL and, when not, for its value with
// `readValue` (Slot, BACnetObjectBase*& built) -> SlotRead.
template <typename ReadValue>
bool ReadPriorityArray(const BACnetStackCallbackTable* callbacks, bool hasValueCallback, std::uint32_t deviceInstance,
                       std::uint32_t objectIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                       BACnetAbstractSyntaxType* value, ReadValue&& readValue, BACnetLogSite site) {
    // `value` and the table are tested together, and the message names the table when both are
    // missing.
    if (callbacks == nullptr || value == nullptr) {
        BACNET_LOG_ERROR_AT(site, "%s", callbacks == nullptr ? "Callbacks do not exist"
                                                             : "No place to store the priority array");
        return false;
    }
    // Whether a slot is NULL is asked through the boolean callback for every datatype. A host that
    // supplies only the REAL callback therefore cannot serve a REAL priority array.
    const auto isNull = callbacks->CallbackGetPropertyBool;
    // `hasValueCallback` is the only guard for the readers: they capture the callback even when it
    // is null and call it without a test of their own.
    if (isNull == nullptr || !hasValueCallback) {
        BACNET_LOG_ERROR_AT(site, "Missing necessary callbacks to get the priority array");
        return false;
    }
    const BACnetObjectIdentifier object(objectIdentifier);
    // The members do not read the error code back.
    std::uint32_t errorCode = BACnetErrorCode::kSuccess;
    // With an array index both bounds are the same and the loop runs once, so index 5 asks for
    // slot 5 alone. Without one it runs from 1 to kPriorityCount. Index 0 stands for the array's
    // size, and GetPriorityArray answers it before a member gets here.
    const std::uint32_t first = useArrayIndex ? arrayIndex : 1;
    const std::uint32_t last = useArrayIndex ? arrayIndex : BACnetBusinessLogic::kPriorityCount;
    for (std::uint32_t priority = first; priority <= last; ++priority) {
        // Set anew for each slot, so an answer for one slot cannot carry over to the next.
        bool slotIsNull = false;
        // A refusal ends the whole read. Slots appended before it stay in `value`, so the caller
        // may use the content only after a true result.
        if (!isNull(deviceInstance, object.GetObjectType(), object.GetObjectInstance(),
                    BACnetPropertyIdentifier::kPriorityArray, &slotIsNull, true, priority, &errorCode)) {
            BACNET_LOG_ERROR_AT(site, "Failed to get the isNull array for the priorityArray");
            return false;
        }
        BACnetObjectBase* built = nullptr;
        if (slotIsNull) {
            built = new (std::nothrow) BACnetPrimitiveNULL();
        } else {
            const Slot slot{deviceInstance, object.GetObjectType(), object.GetObjectInstance(), priority, &errorCode};
            // The reader stores its new object in `built`, which is handed to `value` further
            // down. On the two failing results `built` is still null, so the early returns leak
            // nothing.
            const SlotRead read = readValue(slot, built);
            if (read == SlotRead::kRefused) {
                BACNET_LOG_ERROR_AT(site, "Failed to get the value array for the priorityArray");
                return false;
            }
            // Not logged here, because the reader has already logged the exact reason; a refusal
            // is logged above because the reader stays silent about it.
            if (read == SlotRead::kRejected) {
                return false;
            }
        }
        // Takes ownership of the NULL, scalar or string object alike. `built` is not tested
        // beforehand, so a failed allocation also reaches this call as null.
        if (!value->InsertObjectAndTakeOwnership(built)) {
            if (!useArrayIndex) {
                BACNET_LOG_ERROR_AT(site, "Failed to InsertObjectAndTakeOwnership. Break loop\r\n");
            }
            BACNET_LOG_ERROR_AT(site, "Failed to InsertObjectAndTakeOwnership");
            return false;
        }
    }
    return true;
}

// Appends a copy of slot `index` (0 to 15) of `priorityArray`, NULL for an
// empty slot.
bool AppendSlotCopy(const BACnetPriorityArray& priorityArray, std::uint8_t index, BACnetAbstractSyntaxType* value) {
    // Null stands for an empty slot in the state's array and is turned into an explicit NULL
    // object, so every position has an element in the result.
    const BACnetObjectBase* slot = priorityArray.GetPriorityValue(index);
    // The state keeps its own object and `value` takes ownership of what it is given, so the slot
    // is cloned. Handing over the original would give it two owners.
    BACnetObjectBase* copy = slot != nullptr ? slot->Clone() : new (std::nothrow) BACnetPrimitiveNULL();
    if (!value->InsertObjectAndTakeOwnership(copy)) {
        BACNET_LOG_ERROR("Failed to InsertObjectAndTakeOwnership");
        return false;
    }
    return true;
}

// Priority_Array, or its element `arrayIndex`, from a state's array.
bool ReadStatePriorityArray(const BACnetPriorityArray& priorityArray, bool useArrayIndex, std::uint32_t arrayIndex,
                            BACnetAbstractSyntaxType* value) {
    // The whole array is appended from the highest priority, index 0, to the lowest, and stops at
    // the first slot that cannot be added.
    if (!useArrayIndex) {
        for (std::uint8_t index = 0; index < BACnetBusinessLogic::kPriorityCount; ++index) {
            if (!AppendSlotCopy(priorityArray, index, value)) {
                return false;
            }
        }
        return true;
    }
    // In BACnet, element 0 of an array is its number of elements, so the answer is kPriorityCount
    // as an unsigned value and no slot is read.
    if (arrayIndex == 0) {
        return value->InsertEncodedObjectAndCleanUpMemory(new (std::nothrow)
                                                              BACnetPrimitiveUINT(BACnetBusinessLogic::kPriorityCount));
    }
    // Has to precede the narrowing below. Index 257 less one is 256, which as an 8-bit number is
    // 0, and slot 0 would be returned in its place.
    if (arrayIndex > BACnetBusinessLogic::kPriorityCount) {
        BACNET_LOG_ERROR("priority array index=[%u] out of range", arrayIndex);
        return false;
    }
    // Array elements count from 1 and slots from 0: element 1 is slot 0 and element 16 is slot 15.
    return AppendSlotCopy(priorityArray, static_cast<std::uint8_t>(arrayIndex - 1), value);
}

// The value reader of the members whose callback fills one scalar.
template <typename Primitive, typename Value, typename Callback>
auto ScalarSlotReader(Callback callback) {
    // Captures the callback by value, since the returned reader outlives this call. `Value` must
    // be the type that the callback writes through its pointer, and `Primitive` must be
    // constructible from it; together they fix the datatype of the appended element.
    return [callback](const Slot& slot, BACnetObjectBase*& built) {
        Value scalar{};
        // The constant `true` says that an array index follows, so the host is asked for a single
        // slot even when the whole array is being read.
        if (!callback(slot.deviceInstance, slot.objectType, slot.objectInstance,
                      BACnetPropertyIdentifier::kPriorityArray, &scalar, true, slot.priority, slot.errorCode)) {
            return SlotRead::kRefused;
        }
        // A failed allocation leaves `built` null and still counts as kValue, because the host did
        // its part; the insert in ReadPriorityArray deals with the null.
        built = new (std::nothrow) Primitive(scalar);
        return SlotRead::kValue;
    };
}

}  // namespace

// Tries two sources in order. If the stack keeps a commanded state for the object, the slots are
// copied from it and the host is not asked. Otherwise the datatype of Present_Value selects the
// member that reads the slots through the host's callbacks. `value` is appended to, not cleared.
bool BACnetBusinessLogic::GetPriorityArray(BACnetDBDevice* device, std::uint32_t objectIdentifier, bool useArrayIndex,
                                           std::uint32_t arrayIndex, BACnetStackCallbackTable* callbacks,
                                           BACnetAbstractSyntaxType* value) {
    const char* missing = device == nullptr      ? "Device does not exist"
                          : callbacks == nullptr ? "Callback interface does not exist"
                          : value == nullptr     ? "Value to store the priority array does not exist"
                                                 : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return false;
    }
    const BACnetPriorityArray* statePriorityArray = nullptr;
    // The visitor is generic because the type of the state depends on the object. When the visit
    // returns true the pointer has been set by it, which is why it is dereferenced without a test.
    // It points to the state's own array, not a copy.
    if (VisitCommandedObjectState(*device, objectIdentifier,
                                  [&](const auto& state) { statePriorityArray = state.GetPriorityArray(); })) {
        return ReadStatePriorityArray(*statePriorityArray, useArrayIndex, arrayIndex, value);
    }
    BACnetDBPropertyProfile profile;
    // The profile is that of Present_Value, not of Priority_Array, because each slot that is not
    // NULL holds a value of the type the present value has.
    if (!device->GetPropertyProfile(objectIdentifier, BACnetPropertyIdentifier::kPresentValue, profile)) {
        BACNET_LOG_ERROR("Unable to get the property profile for priority array");
        return false;
    }
    // Answered without any callback. It comes after the profile lookup, so the size of the array
    // is reported only for an object whose Present_Value has a profile.
    if (useArrayIndex && arrayIndex == 0) {
        return value->InsertEncodedObjectAndCleanUpMemory(new (std::nothrow) BACnetPrimitiveUINT(kPriorityCount));
    }
    const std::uint32_t deviceInstance = device->GetDeviceInstance();
    // The typed members share one signature, so this helper holds the common arguments and each
    // case of the switch names only the reader. A new member must keep the same parameter order.
    const auto member = [&](auto read) {
        return read(callbacks, deviceInstance, objectIdentifier, useArrayIndex, arrayIndex, value);
    };
    std::uint8_t datatype = profile.GetDatatype();
    // A channel's value is exchanged in the datatype its state names.
    if (const BACnetObjectIdentifier object(objectIdentifier);
        datatype == Datatype::kChannelValue && object.GetObjectType() == BACnetObjectType::kChannel) {
        // A channel with a state replaces the general channel datatype with the concrete one, for
        // example kBoolean, which then selects the boolean member. A null result leaves the
        // datatype unchanged for the switch.
        if (const BACnetStackChannel* channel = BACnetChannelObjects::GetChannel(*device, object.GetObjectInstance())) {
            datatype = channel->GetValueDatatype();
        }
    }
    switch (datatype) {
        case Datatype::kBoolean: return member(GetPriorityArrayBool);
        case Datatype::kUnsignedInteger: return member(GetPriorityArrayUInt);
        case Datatype::kSignedInteger: return member(GetPriorityArrayInt);
        // A channel without a state is read as REAL.
        case Datatype::kReal:
        case Datatype::kChannelValue: return member(GetPriorityArrayReal);
        case Datatype::kDouble: return member(GetPriorityArrayDouble);
        case Datatype::kOctetString: return member(GetPriorityArrayOctetString);
        case Datatype::kCharacterString: return member(GetPriorityArrayCharString);
        case Datatype::kBitString: return member(GetPriorityArrayBitString);
        case Datatype::kEnumerated: return member(GetPriorityArrayEnum);
        case Datatype::kDate: return member(GetPriorityArrayDate);
        case Datatype::kTime: return member(GetPriorityArrayTime);
        // Reached by a datatype with no reader here. Nothing has been appended at this point, and
        // a new datatype needs both a member and a case above.
        default: BACNET_LOG_ERROR("Unsupported datatype"); return false;
    }
}

bool BACnetBusinessLogic::GetPriorityArrayBool(const BACnetStackCallbackTable* callbacks, std::uint32_t deviceInstance,
                                               std::uint32_t objectIdentifier, bool useArrayIndex,
                                               std::uint32_t arrayIndex, BACnetAbstractSyntaxType* value) {
    // This line runs before ReadPriorityArray can test the table, so it needs a null test of its
    // own. A null table gives a null callback, and ReadPriorityArray then logs and returns false.
    // The other typed members open in the same way.
    const auto callback = callbacks == nullptr ? nullptr : callbacks->CallbackGetPropertyBool;
    return ReadPriorityArray(callbacks, callback != nullptr, deviceInstance, objectIdentifier, useArrayIndex,
                             arrayIndex, value, ScalarSlotReader<BACnetPrimitiveBOOL, bool>(callback),
                             BACNET_LOG_SITE);
}

bool BACnetBusinessLogic::GetPriorityArrayUInt(const BACnetStackCallbackTable* callbacks, std::uint32_t deviceInstance,
                                               std::uint32_t objectIdentifier, bool useArrayIndex,
                                               std::uint32_t arrayIndex, BACnetAbstractSyntaxType* value) {
    // The host writes a 32-bit unsigned number, so that is the widest value a slot of this
    // datatype can carry on this path.
    const auto callback = callbacks == nullptr ? nullptr : callbacks->CallbackGetPropertyUInt;
    return ReadPriorityArray(callbacks, callback != nullptr, deviceInstance, objectIdentifier, useArrayIndex,
                             arrayIndex, value, ScalarSlotReader<BACnetPrimitiveUINT, std::uint32_t>(callback),
                             BACNET_LOG_SITE);
}

bool BACnetBusinessLogic::GetPriorityArrayInt(const BACnetStackCallbackTable* callbacks, std::uint32_t deviceInstance,
                                              std::uint32_t objectIdentifier, bool useArrayIndex,
                                              std::uint32_t arrayIndex, BACnetAbstractSyntaxType* value) {
    // Uses the signed callback and a signed 32-bit scalar, so negative slot values keep their
    // sign.
    const auto callback = callbacks == nullptr ? nullptr : callbacks->CallbackGetPropertyInt;
    return ReadPriorityArray(callbacks, callback != nullptr, deviceInstance, objectIdentifier, useArrayIndex,
                             arrayIndex, value, ScalarSlotReader<BACnetPrimitiveINT, std::int32_t>(callback),
                             BACNET_LOG_SITE);
}

bool BACnetBusinessLogic::GetPriorityArrayReal(const BACnetStackCallbackTable* callbacks, std::uint32_t deviceInstance,
                                               std::uint32_t objectIdentifier, bool useArrayIndex,
                                               std::uint32_t arrayIndex, BACnetAbstractSyntaxType* value) {
    // Also serves channels for which the stack has no state, so a host with such a channel must
    // supply the REAL callback.
    const auto callback = callbacks == nullptr ? nullptr : callbacks->CallbackGetPropertyReal;
    return ReadPriorityArray(callbacks, callback != nullptr, deviceInstance, objectIdentifier, useArrayIndex,
                             arrayIndex, value, ScalarSlotReader<BACnetPrimitiveREAL, float>(callback),
                             BACNET_LOG_SITE);
}

bool BACnetBusinessLogic::GetPriorityArrayDouble(const BACnetStackCallbackTable* callbacks,
                                                 std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                                                 bool useArrayIndex, std::uint32_t arrayIndex,
                                                 BACnetAbstractSyntaxType* value) {
    // Kept apart from the REAL member because the callback writes eight octets through its
    // pointer; a float there would be too small.
    const auto callback = callbacks == nullptr ? nullptr : callbacks->CallbackGetPropertyDouble;
    return ReadPriorityArray(callbacks, callback != nullptr, deviceInstance, objectIdentifier, useArrayIndex,
                             arrayIndex, value, ScalarSlotReader<BACnetPrimitiveDOUBLE, double>(callback),
                             BACNET_LOG_SITE);
}

bool BACnetBusinessLogic::GetPriorityArrayEnum(const BACnetStackCallbackTable* callbacks, std::uint32_t deviceInstance,
                                               std::uint32_t objectIdentifier, bool useArrayIndex,
                                               std::uint32_t arrayIndex, BACnetAbstractSyntaxType* value) {
    // Both this and the unsigned member read a 32-bit number. They differ in the callback asked
    // and in the primitive built, so the slot is encoded as Enumerated and not as Unsigned.
    const auto callback = callbacks == nullptr ? nullptr : callbacks->CallbackGetPropertyEnum;
    return ReadPriorityArray(callbacks, callback != nullptr, deviceInstance, objectIdentifier, useArrayIndex,
                             arrayIndex, value, ScalarSlotReader<BACnetPrimitiveENUM, std::uint32_t>(callback),
                             BACNET_LOG_SITE);
}

bool BACnetBusinessLogic::GetPriorityArrayOctetString(const BACnetStackCallbackTable* callbacks,
                                                      std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                                                      bool useArrayIndex, std::uint32_t arrayIndex,
                                                      BACnetAbstractSyntaxType* value) {
    const auto callback = callbacks == nullptr ? nullptr : callbacks->CallbackGetPropertyOctetString;
    // Strings do not fit ScalarSlotReader, since their callback takes a buffer, a length to fill
    // in and a capacity. The reader plays the same role and returns the same three results.
    const auto read = [callback](const Slot& slot, BACnetObjectBase*& built) {
        // Local to one slot: the buffer is zeroed for each call, so a shorter string cannot show
        // octets left by the slot before it.
        std::array<std::uint8_t, kCallbackBufferCapacity> octets{};
        std::uint32_t length = 0;
        if (!callback(slot.deviceInstance, slot.objectType, slot.objectInstance,
                      BACnetPropertyIdentifier::kPriorityArray, octets.data(), &length, kCallbackBufferCapacity, true,
                      slot.priority, slot.errorCode)) {
            return SlotRead::kRefused;
        }
        // The octets come from a buffer of the capacity: more cannot be read.
        if (length > kCallbackBufferCapacity) {
            // The member's name is given as text because inside a lambda the compiler's own
            // function name is that of the lambda.
            BACNET_LOG_ERROR_IN("GetPriorityArrayOctetString",
                                "CallbackGetPropertyOctetString reported a length [%u] longer than its capacity [%u]",
                                length, kCallbackBufferCapacity);
            return SlotRead::kRejected;
        }
        // The length has passed the capacity test by now, so only octets inside the buffer are
        // handed on. A length of 0 is accepted and builds an empty octet string.
        built = new (std::nothrow) BACnetPrimitiveOctSTRING(octets.data(), static_cast<std::uint16_t>(length));
        return SlotRead::kValue;
    };
    return ReadPriorityArray(callbacks, callback != nullptr, deviceInstance, objectIdentifier, useArrayIndex,
                             arrayIndex, value, read, BACNET_LOG_SITE);
}

bool BACnetBusinessLogic::GetPriorityArrayCharString(const BACnetStackCallbackTable* callbacks,
                                                     std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                                                     bool useArrayIndex, std::uint32_t arrayIndex,
                                                     BACnetAbstractSyntaxType* value) {
    // Text differs from octets in two ways: the callback has an extra output for the character
    // set, and the finished object is checked once more before it is accepted.
    const auto callback = callbacks == nullptr ? nullptr : callbacks->CallbackGetPropertyCharString;
    const auto read = [callback](const Slot& slot, BACnetObjectBase*& built) {
        std::array<char, kCallbackBufferCapacity> text{};
        std::uint32_t length = 0;
        std::uint8_t characterSet = 0;
        if (!callback(slot.deviceInstance, slot.objectType, slot.objectInstance,
                      BACnetPropertyIdentifier::kPriorityArray, text.data(), &length, kCallbackBufferCapacity,
                      &characterSet, true, slot.priority, slot.errorCode)) {
            return SlotRead::kRefused;
        }
        // Must come before the object is built, since the constructor is given the buffer together
        // with this length. A length equal to the capacity is still allowed.
        if (length > kCallbackBufferCapacity) {
            BACNET_LOG_ERROR_IN("GetPriorityArrayCharString",
                                "CallbackGetPropertyCharString reported a length [%u] longer than its capacity [%u]",
                                length, kCallbackBufferCapacity);
            return SlotRead::kRejected;
        }
        // The slot's text is taken in character set 0.
        std::unique_ptr<BACnetPrimitiveCharSTRING> text0(new (std::nothrow) BACnetPrimitiveCharSTRING(
            reinterpret_cast<const std::uint8_t*>(text.data()), length, 0));
        // A second test after the one on the buffer: text may fit the buffer and still be refused
        // by the value class. The smart pointer deletes the object on this path. A null pointer is
        // not a rejection but a failed allocation, and it passes on as null.
        if (text0 != nullptr && !text0->IsValid()) {
            BACNET_LOG_ERROR_IN("GetPriorityArrayCharString",
                                "CallbackGetPropertyCharString returned a value the stack cannot hold, length [%u] "
                                "(at most [%u]), encoding [%u]",
                                length, kMaxCharacterStringLength, 0U);
            return SlotRead::kRejected;
        }
        // Gives up ownership so the object survives the end of the reader; from here
        // ReadPriorityArray passes it to `value`.
        built = text0.release();
        return SlotRead::kValue;
    };
    return ReadPriorityArray(callbacks, callback != nullptr, deviceInstance, objectIdentifier, useArrayIndex,
                             arrayIndex, value, read, BACNET_LOG_SITE);
}

bool BACnetBusinessLogic::GetPriorityArrayBitString(const BACnetStackCallbackTable* callbacks,
                                                    std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                                                    bool useArrayIndex, std::uint32_t arrayIndex,
                                                    BACnetAbstractSyntaxType* value) {
    const auto callback = callbacks == nullptr ? nullptr : callbacks->CallbackGetPropertyBitString;
    const auto read = [callback](const Slot& slot, BACnetObjectBase*& built) {
        // One bool for each bit, so both the capacity and the reported count are numbers of bits
        // and not of octets. A 12-bit string fills 12 elements.
        std::array<bool, kCallbackBufferCapacity> bits{};
        std::uint32_t count = 0;
        if (!callback(slot.deviceInstance, slot.objectType, slot.objectInstance,
                      BACnetPropertyIdentifier::kPriorityArray, bits.data(), &count, kCallbackBufferCapacity, true,
                      slot.priority, slot.errorCode)) {
            return SlotRead::kRefused;
        }
        // Guards the constructor below, which is given the buffer and this count. One slot with
        // too many elements ends the whole read.
        if (count > kCallbackBufferCapacity) {
            BACNET_LOG_ERROR_IN("GetPriorityArrayBitString",
                                "CallbackGetPropertyBitString reported more elements [%u] than its capacity [%u]",
                                count, kCallbackBufferCapacity);
            return SlotRead::kRejected;
        }
        // A count of 0 is accepted and gives a bit string without bits.
        built = new (std::nothrow) BACnetPrimitiveBitSTRING(bits.data(), count);
        return SlotRead::kValue;
    };
    return ReadPriorityArray(callbacks, callback != nullptr, deviceInstance, objectIdentifier, useArrayIndex,
                             arrayIndex, value, read, BACNET_LOG_SITE);
}

bool BACnetBusinessLogic::GetPriorityArrayDate(const BACnetStackCallbackTable* callbacks, std::uint32_t deviceInstance,
                                               std::uint32_t objectIdentifier, bool useArrayIndex,
                                               std::uint32_t arrayIndex, BACnetAbstractSyntaxType* value) {
    const auto callback = callbacks == nullptr ? nullptr : callbacks->CallbackGetPropertyDate;
    // A date arrives as four separate octets, so no buffer or length is involved and this reader
    // never returns kRejected.
    const auto read = [callback](const Slot& slot, BACnetObjectBase*& built) {
        std::uint8_t year = 0, month = 0, day = 0, weekday = 0;
        if (!callback(slot.deviceInstance, slot.objectType, slot.objectInstance,
                      BACnetPropertyIdentifier::kPriorityArray, &year, &month, &day, &weekday, true, slot.priority,
                      slot.errorCode)) {
            return SlotRead::kRefused;
        }
        // The octets are passed on exactly as the host wrote them, with no range test or
        // conversion here, so the host must use the encoding that the primitive expects. The order
        // must match the callback's: year, month, day, weekday.
        built = new (std::nothrow) BACnetPrimitiveDATE(year, month, day, weekday);
        return SlotRead::kValue;
    };
    return ReadPriorityArray(callbacks, callback != nullptr, deviceInstance, objectIdentifier, useArrayIndex,
                             arrayIndex, value, read, BACNET_LOG_SITE);
}

bool BACnetBusinessLogic::GetPriorityArrayTime(const BACnetStackCallbackTable* callbacks, std::uint32_t deviceInstance,
                                               std::uint32_t objectIdentifier, bool useArrayIndex,
                                               std::uint32_t arrayIndex, BACnetAbstractSyntaxType* value) {
    const auto callback = callbacks == nullptr ? nullptr : callbacks->CallbackGetPropertyTime;
    // Works like the date reader, with four octets filled by one call. They start at 0, so a field
    // that the host leaves untouched reads as zero.
    const auto read = [callback](const Slot& slot, BACnetObjectBase*& built) {
        std::uint8_t hour = 0, minute = 0, second = 0, hundredths = 0;
        if (!callback(slot.deviceInstance, slot.objectType, slot.objectInstance,
                      BACnetPropertyIdentifier::kPriorityArray, &hour, &minute, &second, &hundredths, true,
                      slot.priority, slot.errorCode)) {
            return SlotRead::kRefused;
        }
        // The fourth octet is hundredths of a second, not milliseconds. As with dates, the fields
        // are not checked here before the object is built.
        built = new (std::nothrow) BACnetPrimitiveTIME(hour, minute, second, hundredths);
        return SlotRead::kValue;
    };
    return ReadPriorityArray(callbacks, callback != nullptr, deviceInstance, objectIdentifier, useArrayIndex,
                             arrayIndex, value, read, BACNET_LOG_SITE);
}

}  // namespace ZyrBACnetStack
