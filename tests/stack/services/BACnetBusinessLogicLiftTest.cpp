/*
 * Reads and writes lift and elevator group properties through the stack, with static functions
 * acting as the host. The tests fill LiftHost::entries, and the getters hand those entries out one
 * index at a time until one reports no more. Results come back as hex or error text, which is
 * compared with the expected encoding. LiftHost's state is static and thus shared by the tests, so
 * the fixture resets it before each one. Some callbacks also record their arguments in calls,
 * which shows what the stack asked for and in what order.
 */
#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/datatypes/BACnetLandingCallStatus.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/interface/BACnetInterface.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/FakePropertyHost.h"
#include "tests/stack/support/PropertyPaths.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The list properties of Lifts and Elevator Groups, which the host hands
// over entry by entry, and the Landing_Call_Control the host takes through
// its own callback.
namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;
using Strings = std::vector<std::string>;

constexpr std::uint32_t kDevice = 5;

// A lift's and an elevator group's entries, per array element for the lift:
// {floor, direction or door status}; the host refuses past the last one
// when `refuseAtEnd` is set, else it reports no more at the last one.
struct LiftHost {
    struct Pair {
        std::uint8_t floor;
        std::uint32_t value;
    };
    // Static because the callbacks are plain functions with no object to reach their data through.
    // What one test leaves here is seen by the next unless SetUp clears it.
    static inline std::vector<Pair> entries;
    static inline bool refuseAtEnd = false;
    static inline Strings calls;

    // Gives the entry at a zero-based index. Past the end it returns false and leaves the outputs
    // untouched. With two entries, index 0 sets more to true and index 1 sets it to false. With
    // one entry and refuseAtEnd set, index 0 still promises more, so a caller that goes on to
    // index 1 gets the refusal.
    static bool Entry(std::uint32_t elementIndex, std::uint8_t* floor, std::uint32_t* value, bool* more) {
        if (elementIndex >= entries.size()) {
            return false;
        }
        *floor = entries[elementIndex].floor;
        *value = entries[elementIndex].value;
        *more = refuseAtEnd || elementIndex + 1 < entries.size();
        return true;
    }
    static bool AssignedLandingCall(std::uint32_t, std::uint32_t instance, std::uint32_t arrayIndex,
                                    std::uint32_t elementIndex, std::uint8_t* floor, std::uint32_t* direction,
                                    bool* more) {
        calls.push_back("Assigned " + std::to_string(instance) + "[" + std::to_string(arrayIndex) + "] " +
                        std::to_string(elementIndex));
        return Entry(elementIndex, floor, direction, more);
    }
    static bool LandingDoor(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t elementIndex,
                            std::uint8_t* floor, std::uint32_t* status, bool* more) {
        return Entry(elementIndex, floor, status, more);
    }
    static bool CarCall(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t elementIndex, std::uint8_t* floor,
                        bool* more) {
        std::uint32_t unused = 0;
        return Entry(elementIndex, floor, &unused, more);
    }
    // Landing calls: the pair's value is the direction, and floor 9 asks
    // for destination 12 with the text "L9".
    static bool LandingCallStatus(std::uint32_t, std::uint32_t, std::uint32_t property, bool,
                                  std::uint32_t elementIndex, std::uint8_t* floor, std::uint8_t* choice,
                                  std::uint32_t* direction, std::uint8_t* destination, std::uint32_t*, char* text,
                                  std::uint32_t* textLength, std::uint32_t, bool* more) {
        calls.push_back("Status " + std::to_string(property) + " " + std::to_string(elementIndex));
        // Direction and destination are both filled whatever the choice is, so the stack has to
        // pick by choice: 1 for the direction, 2 for the destination.
        std::uint32_t value = 0;
        if (!Entry(elementIndex, floor, &value, more)) {
            return false;
        }
        *choice = *floor == 9 ? 2 : 1;
        *direction = value;
        *destination = 12;
        if (*floor == 9) {
            std::memcpy(text, "L9", 2);
            *textLength = 2;
        }
        return true;
    }
    static inline bool takesCall = true;
    static bool SetSpecificProperty(std::uint32_t, std::uint32_t instance, std::uint8_t floor, std::uint8_t choice,
                                    std::uint32_t direction, std::uint8_t destination, bool hasText, const char* text,
                                    std::uint16_t textLength) {
        // The text is appended by its length and needs no terminator. Floor 9 with destination 12
        // and its text is recorded as "Set 1 floor 9 choice 2 0 12 L9"; without text the line ends
        // at the destination.
        calls.push_back("Set " + std::to_string(instance) + " floor " + std::to_string(floor) + " choice " +
                        std::to_string(choice) + " " + std::to_string(direction) + " " + std::to_string(destination) +
                        (hasText ? std::string(" ").append(text, textLength) : ""));
        return takesCall;
    }
};

class LiftProperties : public testing::Test {
protected:
    void SetUp() override {
        LiftHost::entries.clear();
        LiftHost::refuseAtEnd = false;
        LiftHost::takesCall = true;
        LiftHost::calls.clear();
        // The general table of the fake host is copied in first and the lift callbacks are set
        // over it. In the other order the copy would overwrite them.
        BACnetStackCallbackTable* callbacks = stack_.GetCallbacks();
        *callbacks = host_.Callbacks();
        callbacks->CallbackGetSequenceLiftAssignedLandingCall = &LiftHost::AssignedLandingCall;
        callbacks->CallbackGetSequenceLiftLandingDoorStatus = &LiftHost::LandingDoor;
        callbacks->CallbackGetSequenceLiftRegisteredCarCall = &LiftHost::CarCall;
        callbacks->CallbackGetListElevatorGroupLandingCallStatus = &LiftHost::LandingCallStatus;
        callbacks->CallbackSetSpecificProperty = &LiftHost::SetSpecificProperty;
        // Device() looks the device up in the database, so it has to be added before the objects,
        // and those before their properties are enabled.
        ASSERT_TRUE(stack_.AddDevice(kDevice));
        const std::uint32_t lift = BACnetDBDevice::MakeObjectIdentifier(ObjectType::kLift, 1);
        const std::uint32_t group = BACnetDBDevice::MakeObjectIdentifier(ObjectType::kElevatorGroup, 1);
        ASSERT_TRUE(Device()->AddObject(lift));
        ASSERT_TRUE(Device()->AddObject(group));
        for (const std::uint32_t property :
             {Property::kAssignedLandingCalls, Property::kLandingDoorStatus, Property::kRegisteredCarCall}) {
            ASSERT_TRUE(Device()->SetPropertyEnabled(lift, property, true));
            // Each array has two elements.
            host_.Hold(ObjectType::kLift, 1, property, FakePropertyHost::UInt{2}, 0);
        }
        ASSERT_TRUE(Device()->SetPropertyEnabled(group, Property::kLandingCalls, true));
        ASSERT_TRUE(Device()->SetPropertyEnabled(group, Property::kLandingCallControl, true));
        ASSERT_TRUE(Device()->SetPropertyWritable(group, Property::kLandingCallControl, true));
    }

    BACnetDBDevice* Device() { return stack_.GetDatabase()->GetDevice(kDevice); }

    std::string Read(std::uint16_t type, std::uint32_t property, bool useArrayIndex = false,
                     std::uint32_t arrayIndex = 0) {
        return ReadThroughStack(Device(), stack_.GetCallbacks(), type, 1, property, useArrayIndex, arrayIndex);
    }
    std::string WriteLandingCallControl(BACnetObjectBase* written) {
        return WriteThroughStack(Device(), stack_.GetCallbacks(), ObjectType::kElevatorGroup, 1,
                                 Property::kLandingCallControl, BACnetAbstractSyntaxType(written));
    }

    FakePropertyHost host_;
    BACnetInterface stack_;
};

TEST_F(LiftProperties, ALiftsArraysAreReadEntryByEntry) {
    LiftHost::entries = {{3, 3}, {5, 4}};
    // Each entry is a pair of context-tagged values between opening tag 0E and closing tag 0F: 09
    // 03 is floor 3 and 19 03 direction 3, then 09 05 and 19 04 are floor 5 and direction 4.
    EXPECT_EQ(Read(ObjectType::kLift, Property::kAssignedLandingCalls, true, 2), "0E 09 03 19 03 09 05 19 04 0F");
    // Two calls for two entries: the second reports no more, so index 2 is not asked for.
    EXPECT_EQ(LiftHost::calls, (Strings{"Assigned 1[2] 0", "Assigned 1[2] 1"}));
    EXPECT_EQ(Read(ObjectType::kLift, Property::kLandingDoorStatus, true, 1), "0E 09 03 19 03 09 05 19 04 0F");
    EXPECT_EQ(Read(ObjectType::kLift, Property::kRegisteredCarCall, true, 1), "0E 21 03 21 05 0F");
    // The whole array: each element asked for by its index.
    LiftHost::calls.clear();
    EXPECT_EQ(Read(ObjectType::kLift, Property::kRegisteredCarCall), "0E 21 03 21 05 0F 0E 21 03 21 05 0F");
    // A host that has no entries for an element gives an empty one.
    LiftHost::entries.clear();
    EXPECT_EQ(Read(ObjectType::kLift, Property::kAssignedLandingCalls, true, 1), "0E 0F");
}

TEST_F(LiftProperties, AnEntryTheStackCannotTakeFailsTheRead) {
    struct Case {
        const char* what;
        std::vector<LiftHost::Pair> entries;
        bool refuseAtEnd;
        const char* log;
    };
    // The first entry is good in both cases, so a failure at the second must fail the whole read
    // instead of returning a partial list. In the second case index 0 reports more and index 1 is
    // refused; a refusal at index 0 would mean an empty list.
    const Case cases[] = {
        {"a direction that is neither up, down nor both",
         {{3, 3}, {4, 1}},
         false,
         "Invalid direction. Must be UP (3), DOWN (4), or UP_AND_DOWN (5)."},
        {"a host that refuses after the first entry",
         {{3, 3}},
         true,
         "Failed to get assigned landing call from callback"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        LiftHost::entries = each.entries;
        LiftHost::refuseAtEnd = each.refuseAtEnd;
        StackLogCapture log;
        EXPECT_EQ(Read(ObjectType::kLift, Property::kAssignedLandingCalls, true, 1), "abort 0");
        EXPECT_TRUE(log.Contains(each.log));
    }
}

TEST_F(LiftProperties, AnElevatorGroupsLandingCallsComeFromTheHost) {
    LiftHost::entries = {{2, 3}, {9, 0}};
    // Floor 2 has choice 1 and is encoded with its direction, 19 03. Floor 9 has choice 2 and
    // carries destination 12 as 29 0C, then the text as 3B 00 4C 39, where 00 is the character set
    // and 4C 39 is L9.
    EXPECT_EQ(Read(ObjectType::kElevatorGroup, Property::kLandingCalls), "09 02 19 03 09 09 29 0C 3B 00 4C 39");
    EXPECT_EQ(LiftHost::calls, (Strings{"Status 470 0", "Status 470 1"}));
    // Landing_Call_Control is a single value: the first entry alone is returned, although the host
    // reports more.
    EXPECT_EQ(Read(ObjectType::kElevatorGroup, Property::kLandingCallControl), "09 02 19 03");
    LiftHost::entries.clear();
    // An empty list is a valid answer for Landing_Calls, but the single value below has nothing to
    // return and has to fail.
    EXPECT_EQ(Read(ObjectType::kElevatorGroup, Property::kLandingCalls), "");
    {
        StackLogCapture log;
        EXPECT_NE(Read(ObjectType::kElevatorGroup, Property::kLandingCallControl).substr(0, 5), "09 02");
        EXPECT_TRUE(log.Contains("Could not get the landingCallControl"));
    }
}

TEST_F(LiftProperties, LandingCallControlIsWrittenThroughTheHost) {
    LiftHost::calls.clear();
    EXPECT_EQ(WriteLandingCallControl(
                  new BACnetLandingCallStatus(DecodedWhole<BACnetLandingCallStatus>("09 09 29 0C 3B 00 4C 39"))),
              "ok");
    EXPECT_EQ(
        WriteLandingCallControl(new BACnetLandingCallStatus(DecodedWhole<BACnetLandingCallStatus>("09 02 19 04"))),
        "ok");
    // A destination arrives with direction 0, and a direction with destination 0 and no text, so
    // the half that the choice does not use is zero.
    EXPECT_EQ(LiftHost::calls, (Strings{"Set 1 floor 9 choice 2 0 12 L9", "Set 1 floor 2 choice 1 4 0"}));
    // A value that is no landing call status is refused, as is one the host
    // does not take; the stack keeps neither.
    const auto down = DecodedWhole<BACnetLandingCallStatus>("09 02 19 04");
    LiftHost::takesCall = false;
    StackLogCapture log;
    // The results read as error class and code: 2/9 is a property error for an invalid datatype,
    // 2/40 one for write access denied.
    EXPECT_EQ(WriteLandingCallControl(new BACnetPrimitiveUINT(3)), "2/9");
    EXPECT_EQ(WriteLandingCallControl(new BACnetLandingCallStatus(down)), "2/40");
    // Two writes were accepted earlier in this test, so null also shows that an accepted value is
    // left to the host and not stored.
    EXPECT_EQ(Device()->GetStoredDBValue(BACnetDBDevice::MakeObjectIdentifier(ObjectType::kElevatorGroup, 1),
                                         Property::kLandingCallControl),
              nullptr);
}

}  // namespace
}  // namespace ZyrBACnetStack
