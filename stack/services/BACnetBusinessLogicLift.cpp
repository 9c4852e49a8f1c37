// BACnetBusinessLogic: the list-valued properties of Lift and Elevator Group
// objects, which the host holds and hands over one entry per call, and the
// Landing_Call_Control write the host takes through its own callback.

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetAssignedLandingCalls.h"
#include "stack/datatypes/BACnetLandingCall.h"
#include "stack/datatypes/BACnetLandingCallStatus.h"
#include "stack/datatypes/BACnetLandingDoor.h"
#include "stack/datatypes/BACnetLandingDoorStatus.h"
#include "stack/datatypes/BACnetLiftCarCallList.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetObjectIdentifier.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetLiftEscalatorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/services/BACnetBusinessLogic.h"

#include <array>
#include <cstdint>
#include <optional>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;

// Size of the floor text buffer lent to the host, and the limit passed along with it. A reported
// length has to stay below this value to be accepted, so the longest text kept is 255 characters.
constexpr std::uint32_t kFloorTextCapacity = 256;
// These two numbers are the command choice exchanged with the host in both directions: the landing
// call status callback reports one of them, and the Landing_Call_Control write sends one. Host
// code depends on the values, so they cannot be renumbered here alone.
constexpr std::uint8_t kDirectionChoice = 1;
constexpr std::uint8_t kDestinationChoice = 2;

// The outcome of asking the host for one entry.
enum class Entry : std::uint8_t { kRefused, kKept, kFailed };

// Asks `next` for entries 0, 1, ... until it reports no more; a host that
// never does gets no more entries than a decoded list holds. True when the
// collection was read whole; a refusal of entry 0 is an empty collection.
// `failed` is set when the host refused later or an entry was not kept.
template <class Next>
bool ReadEntries(Next&& next, const char* refusedText, bool* failed, const BACnetLogSite& site) {
    // With three entries the host sets `more` at indexes 0 and 1 and leaves it false at 2, so the
    // loop ends after the third call. The index is the position the host is asked for, so it has
    // to rise by one without gaps.
    for (std::uint32_t index = 0; index < BACnetAbstractSyntaxType::kMaxDecodedValues; ++index) {
        // Starts false for each entry, so a host that accepts an entry without writing the flag
        // ends the list there.
        bool more = false;
        const Entry entry = next(index, &more);
        // Entry 0 was not announced by anything, so its refusal just means there is nothing to
        // list. At index 1 or later the entry before had promised another one, and a refusal would
        // leave the list cut short, which counts as a failure.
        if (entry == Entry::kRefused && index == 0) {
            return true;
        }
        if (entry != Entry::kKept) {
            // A kFailed entry was already logged by `next` where it went wrong, so a message is
            // written here for a refusal alone.
            if (entry == Entry::kRefused) {
                BACNET_LOG_ERROR_AT(site, "%s", refusedText);
            }
            *failed = true;
            return false;
        }
        if (!more) {
            return true;
        }
    }
    // Reached when the entry at the last permitted index still announced another. The read is
    // reported as failed instead of passing on a truncated list as if it were whole.
    BACNET_LOG_ERROR_AT(site, "%s", refusedText);
    *failed = true;
    return false;
}

// Appends `collection`, marked valid, to `value`.
template <class Collection>
bool AppendCollection(std::unique_ptr<Collection> collection, BACnetAbstractSyntaxType* value) {
    // The mark does not depend on the number of entries, so a collection whose entry 0 was refused
    // goes into `value` as a valid, empty one.
    collection->SetValid(true);
    // `collection` keeps ownership during the call. If the insert is refused, the unique_ptr
    // deletes the object on return; after a successful insert it must be released, or the object
    // would be deleted twice.
    if (!value->InsertObjectAndTakeOwnership(collection.get())) {
        return false;
    }
    collection.release();
    return true;
}

// A landing call assigned to a car needs a direction of travel, so the remaining values of the
// enumeration are turned away before a BACnetLandingCall is built from them.
bool IsAssignableDirection(std::uint32_t direction) {
    return direction == BACnetLiftCarDirection::kUp || direction == BACnetLiftCarDirection::kDown ||
           direction == BACnetLiftCarDirection::kUpAndDown;
}

}  // namespace

// Serves Landing_Calls and Landing_Call_Control from one host callback, which is told the property
// and so can tell the two apart. Landing_Calls is read entry by entry through ReadEntries,
// Landing_Call_Control as entry 0 alone. Use `value` only after a true return, since entries read
// before a failure have already been inserted into it.
bool BACnetBusinessLogic::UseCallbackGetElevatorGroupProperty(const BACnetStackCallbackTable* callbacks,
                                                              std::uint32_t deviceInstance,
                                                              std::uint32_t objectIdentifier,
                                                              std::uint32_t propertyIdentifier, bool /*useArrayIndex*/,
                                                              std::uint32_t /*arrayIndex*/,
                                                              BACnetAbstractSyntaxType* value, bool* failed) {
    if (value == nullptr || callbacks == nullptr) {
        BACNET_LOG_ERROR("%s", value == nullptr ? "Value does not exist" : "Callbacks does not exist");
        return false;
    }
    const BACnetObjectIdentifier object(objectIdentifier);
    if (object.GetObjectType() != BACnetObjectType::kElevatorGroup) {
        BACNET_LOG_ERROR("Object is not an elevator group");
        return false;
    }
    // Any other property returns false with `failed` untouched, so the caller sees a property not
    // answered here and not a host that failed.
    if (propertyIdentifier != Property::kLandingCalls && propertyIdentifier != Property::kLandingCallControl) {
        return false;
    }
    const auto callback = callbacks->CallbackGetListElevatorGroupLandingCallStatus;
    if (callback == nullptr) {
        BACNET_LOG_ERROR("CallbackGetListElevatorGroupLandingCallStatus does not exist");
        return false;
    }
    // `failed` may be null. The local flag takes its place, so the code below can write through
    // `failure` without testing it each time.
    bool unusedFlag = false;
    bool* failure = failed != nullptr ? failed : &unusedFlag;
    // One landing call status from the host: kRefused, kFailed (logged) or
    // kKept in `value`.
    const auto readStatus = [&](std::uint32_t index, bool* more) {
        // The outputs are zeroed for each entry, so a field the host leaves alone reads as 0 and
        // not as the value from the entry before. A choice left at 0 matches neither constant and
        // is rejected below.
        std::uint8_t floor = 0;
        std::uint8_t choice = 0;
        std::uint32_t direction = 0;
        std::uint8_t destination = 0;
        std::uint32_t unused = 0;
        std::array<char, kFloorTextCapacity> text{};
        std::uint32_t textLength = 0;
        // The host writes the text into `text` and its length into `textLength`; the capacity
        // tells it how much room there is. A false return is a refusal, and whatever was written
        // to the outputs is then ignored.
        if (!callback(deviceInstance, object.GetObjectInstance(), propertyIdentifier, false, index, &floor, &choice,
                      &direction, &destination, &unused, text.data(), &textLength, kFloorTextCapacity, more)) {
            return Entry::kRefused;
        }
        std::unique_ptr<BACnetLandingCallStatus> status(new (std::nothrow) BACnetLandingCallStatus());
        if (status == nullptr) {
            BACNET_LOG_ERROR("Out of memory");
            return Entry::kFailed;
        }
        status->SetFloorNumber(floor);
        // Direction and destination are alternatives, so just the one selected is copied. For
        // choice 2 with direction 3 and destination 9, the status gets destination 9 and the
        // direction is dropped.
        if (choice == kDirectionChoice) {
            status->SetDirection(direction);
        } else if (choice == kDestinationChoice) {
            status->SetDestination(destination);
        } else {
            BACNET_LOG_ERROR("Invalid command choice");
            return Entry::kFailed;
        }
        // The view must not reach past the 256-byte buffer. A reported length of 255 is used as it
        // is, while 256 or 300 becomes 0, so the entry is kept with empty floor text.
        status->SetFloorText(std::string_view(text.data(), textLength < kFloorTextCapacity ? textLength : 0));
        // IsValid is tested first, so an incomplete status is not inserted. On either failure
        // `status` still owns the object and frees it; on success ownership has passed to `value`,
        // hence the release that follows.
        if (!status->IsValid() || !value->InsertObjectAndTakeOwnership(status.get())) {
            BACNET_LOG_ERROR(propertyIdentifier == Property::kLandingCalls
                                 ? "Failed to insert landingCalls entry (allocation or insert failure)"
                                 : "Failed to insert landingCallControl entry (allocation or insert failure)");
            return Entry::kFailed;
        }
        status.release();
        return Entry::kKept;
    };
    // Landing_Call_Control is a single status, not a list, so `more` is received but not looked
    // at. Unlike entry 0 of Landing_Calls, a refusal here is an error, because there is no empty
    // form of the value to return.
    if (propertyIdentifier == Property::kLandingCallControl) {
        bool more = false;
        const Entry entry = readStatus(0, &more);
        if (entry == Entry::kRefused) {
            BACNET_LOG_ERROR(
                "Could not get the landingCallControl via the CallbackGetListElevatorGroupLandingCallStatus");
        }
        *failure = entry != Entry::kKept;
        return entry == Entry::kKept;
    }
    // The statuses go straight into `value` as separate objects, without an enclosing collection,
    // which is why AppendCollection is not used for them.
    if (!ReadEntries(readStatus, "Could not get an element via the CallbackGetListElevatorGroupLandingCall", failure,
                     BACNET_LOG_SITE)) {
        return false;
    }
    // Set explicitly because a list with no entries inserts nothing, and it still has to count as
    // a value that was read.
    value->SetValid(true);
    return true;
}

// Each case follows the same path: find the callback, create an empty collection, fill it through
// ReadEntries, then hand it to `value` through AppendCollection. `value` therefore receives a
// complete collection or nothing. `arrayIndex` goes to the host unchanged and selects the array
// element whose entries are listed, while the entry index counts inside that element.
bool BACnetBusinessLogic::UseCallbackGetLiftProperty(const BACnetStackCallbackTable* callbacks,
                                                     std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                                                     std::uint32_t propertyIdentifier, bool /*useArrayIndex*/,
                                                     std::uint32_t arrayIndex, BACnetAbstractSyntaxType* value,
                                                     bool* failed) {
    if (callbacks == nullptr || value == nullptr) {
        BACNET_LOG_ERROR(
            "%s", callbacks == nullptr ? "Callback interface does not exist" : "Abstract syntax type does not exist");
        return false;
    }
    const BACnetObjectIdentifier object(objectIdentifier);
    if (object.GetObjectType() != BACnetObjectType::kLift) {
        BACNET_LOG_ERROR("Object is not a lift");
        return false;
    }
    bool unusedFlag = false;
    bool* failure = failed != nullptr ? failed : &unusedFlag;
    const std::uint32_t instance = object.GetObjectInstance();
    switch (propertyIdentifier) {
        case Property::kAssignedLandingCalls: {
            const auto callback = callbacks->CallbackGetSequenceLiftAssignedLandingCall;
            if (callback == nullptr) {
                BACNET_LOG_ERROR("CallbackGetSequenceLiftAssignedLandingCall does not exist");
                return false;
            }
            std::unique_ptr<BACnetAssignedLandingCalls> calls(new (std::nothrow) BACnetAssignedLandingCalls());
            if (calls == nullptr) {
                BACNET_LOG_ERROR("Not enough memory to create the assignedLandingCalls");
                return false;
            }
            // `next` captures by reference and fills `calls`, so it must run before `calls` is
            // moved into AppendCollection.
            const auto next = [&](std::uint32_t index, bool* more) {
                std::uint8_t floor = 0;
                std::uint32_t direction = 0;
                if (!callback(deviceInstance, instance, arrayIndex, index, &floor, &direction, more)) {
                    return Entry::kRefused;
                }
                // The direction comes from the host unchecked. A bad one makes the whole read
                // fail; skipping the entry would report fewer calls than the host holds.
                if (!IsAssignableDirection(direction)) {
                    BACNET_LOG_ERROR("Invalid direction. Must be UP (3), DOWN (4), or UP_AND_DOWN (5).");
                    return Entry::kFailed;
                }
                auto* call = new (std::nothrow) BACnetLandingCall(floor, direction);
                if (call == nullptr) {
                    BACNET_LOG_ERROR("Out of memory");
                    return Entry::kFailed;
                }
                if (!calls->InsertLandingCall(call)) {
                    BACNET_LOG_ERROR("Failed to add landing call to assigned landing calls");
                    return Entry::kFailed;
                }
                return Entry::kKept;
            };
            // The order of the && matters: a failed read stops before AppendCollection, and the
            // partly filled collection is freed with `calls`.
            return ReadEntries(next, "Failed to get assigned landing call from callback", failure, BACNET_LOG_SITE) &&
                   AppendCollection(std::move(calls), value);
        }
        case Property::kLandingDoorStatus: {
            const auto callback = callbacks->CallbackGetSequenceLiftLandingDoorStatus;
            if (callback == nullptr) {
                BACNET_LOG_ERROR("CallbackGetSequenceLiftLandingDoorStatus does not exist");
                return false;
            }
            std::unique_ptr<BACnetLandingDoorStatus> doors(new (std::nothrow) BACnetLandingDoorStatus());
            if (doors == nullptr) {
                BACNET_LOG_ERROR("Not enough memory to create landingDoorStatus");
                return false;
            }
            // Works like the landing call reader, except that the door status is passed on without
            // a range check here.
            const auto next = [&](std::uint32_t index, bool* more) {
                std::uint8_t floor = 0;
                std::uint32_t status = 0;
                if (!callback(deviceInstance, instance, arrayIndex, index, &floor, &status, more)) {
                    return Entry::kRefused;
                }
                auto* door = new (std::nothrow) BACnetLandingDoor(floor, status);
                if (door == nullptr) {
                    BACNET_LOG_ERROR("Out of memory");
                    return Entry::kFailed;
                }
                if (!doors->InsertLandingDoor(door)) {
                    BACNET_LOG_ERROR("Failed to add landing call to landing door status");
                    return Entry::kFailed;
                }
                return Entry::kKept;
            };
            return ReadEntries(next, "Failed to get landing door status from callback", failure, BACNET_LOG_SITE) &&
                   AppendCollection(std::move(doors), value);
        }
        case Property::kRegisteredCarCall: {
            const auto callback = callbacks->CallbackGetSequenceLiftRegisteredCarCall;
            if (callback == nullptr) {
                BACNET_LOG_ERROR("CallbackGetSequenceLiftRegisteredCarCall does not exist");
                return false;
            }
            std::unique_ptr<BACnetLiftCarCallList> floors(new (std::nothrow) BACnetLiftCarCallList());
            if (floors == nullptr) {
                BACNET_LOG_ERROR("Not enough memory to create the registeredCarCalls");
                return false;
            }
            // A registered car call is a bare floor number, so it is inserted by value and no
            // object is allocated per entry.
            const auto next = [&](std::uint32_t index, bool* more) {
                std::uint8_t floor = 0;
                if (!callback(deviceInstance, instance, arrayIndex, index, &floor, more)) {
                    return Entry::kRefused;
                }
                if (!floors->InsertFloorNumber(floor)) {
                    BACNET_LOG_ERROR("Failed to add floor number to registered car calls");
                    return Entry::kFailed;
                }
                return Entry::kKept;
            };
            return ReadEntries(next, "Failed to get registered car call from callback", failure, BACNET_LOG_SITE) &&
                   AppendCollection(std::move(floors), value);
        }
        default:
            return false;
    }
}

// The three results differ: nullopt means the write was not dealt with here, false means it was
// refused and `errorCode` holds the reason, and true means the host took it. `errorCode` is
// written on a refusal alone.
std::optional<bool> BACnetBusinessLogic::UseCallbackSetSpecificProperty(const BACnetStackCallbackTable* callbacks,
                                                         std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                                                         std::uint32_t propertyIdentifier, bool /*useArrayIndex*/,
                                                         std::uint32_t /*arrayIndex*/,
                                                         const BACnetAbstractSyntaxType* value,
                                                         std::uint32_t* errorCode) {
    const char* missing = callbacks == nullptr   ? "Callback interface does not exist"
                          : value == nullptr     ? "Abstract syntax type does not exist"
                          : errorCode == nullptr ? "ErrorCode does not exist"
                                                 : nullptr;
    if (missing != nullptr) {
        BACNET_LOG_ERROR("%s", missing);
        return std::nullopt;
    }
    const BACnetObjectIdentifier object(objectIdentifier);
    // A host without the callback is treated like a property that does not belong here: the result
    // is nullopt and no error code is set.
    if (object.GetObjectType() != BACnetObjectType::kElevatorGroup ||
        propertyIdentifier != Property::kLandingCallControl || callbacks->CallbackSetSpecificProperty == nullptr) {
        return std::nullopt;
    }
    if (value->GetDatatypeAtOffset(0) != BACnetStackDatatype::kLandingCallStatus) {
        BACNET_LOG_ERROR("Invalid datatype");
        *errorCode = BACnetErrorCode::kInvalidDataType;
        return false;
    }
    // dynamic_cast yields null both for a null object and for one of another class, so a single
    // test covers both before the status is used.
    const auto* status = dynamic_cast<const BACnetLandingCallStatus*>(value->GetObjectAtOffset(0));
    if (status == nullptr || !status->IsValid()) {
        BACNET_LOG_ERROR("Could not get the landing call status");
        *errorCode = BACnetErrorCode::kInvalidDataType;
        return false;
    }
    // The host call below must send one of the two choices. Without this test, a status carrying
    // neither would go out as a destination of 0.
    if (!status->HasDirection() && !status->HasDestination()) {
        BACNET_LOG_ERROR("Invalid command choices");
        *errorCode = BACnetErrorCode::kInvalidDataType;
        return false;
    }
    // Floor 4 with destination 9 and no text goes out as floor 4, choice 2, direction 0,
    // destination 9, text flag false, a null text pointer and length 0. Direction is looked at
    // first when the choice is picked.
    const std::uint32_t textLength = status->GetFloorTextLength();
    // A call the host does not take is refused, not kept by the stack.
    if (!callbacks->CallbackSetSpecificProperty(deviceInstance, object.GetObjectInstance(), status->GetFloorNumber(),
                                                status->HasDirection() ? kDirectionChoice : kDestinationChoice,
                                                status->HasDirection() ? status->GetDirection() : 0,
                                                status->HasDestination() ? status->GetDestination() : 0, textLength > 0,
                                                textLength > 0 ? status->GetFloorText() : nullptr,
                                                static_cast<std::uint16_t>(textLength))) {
        *errorCode = BACnetErrorCode::kWriteAccessDenied;
        return false;
    }
    return true;
}

}  // namespace ZyrBACnetStack
