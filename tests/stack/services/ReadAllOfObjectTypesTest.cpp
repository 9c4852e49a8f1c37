/*
 * Checks, one object type after another, that a ReadPropertyMultiple request for ALL answers the
 * required properties with values. For each table row, Check adds the object to the test bed's
 * device, takes its required properties from the profiles and loads the fake host with a value for
 * each plain scalar. ReadAll then runs the processor, encodes its answer and decodes it again into
 * a map that Check compares with the required set. The host must be loaded before the read,
 * because the processor fetches values through the host's callbacks.
 */
#include "stack/app/BACnetComplexACKPDU.h"
#include "stack/datatypes/BACnetReadAccessResult.h"
#include "stack/datatypes/BACnetReadResult.h"
#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/parameters/BACnetReadPropertyMultipleACK.h"
#include "stack/parameters/BACnetReadPropertyMultipleRequest.h"
#include "stack/services/BACnetReadPropertyMultipleProcessor.h"
#include "tests/stack/services/ServiceTestBed.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Host = FakePropertyHost;
namespace Datatype = BACnetStackDatatype;

// The test bed already has a Trend Log 1 in the same device, so instance 1 would name an existing
// object in the Trend Log row.
constexpr std::uint32_t kInstance = 7;
constexpr const char* kReadRangeOnly = "read with ReadRange only";

// What the host answers for a scalar property of a primitive datatype; none
// for the other datatypes, which the stack holds or builds.
std::optional<Host::Value> HostValueOf(std::uint8_t datatype) {
    // The C++ type of the value has to fit the datatype: 0.0F is a float for Real, 0.0 a double
    // for Double.
    switch (datatype) {
        case Datatype::kBoolean:
            return Host::Value{false};
        case Datatype::kUnsignedInteger:
            return Host::Value{Host::UInt{0}};
        case Datatype::kSignedInteger:
            return Host::Value{std::int32_t{0}};
        case Datatype::kReal:
            return Host::Value{0.0F};
        case Datatype::kDouble:
            return Host::Value{0.0};
        case Datatype::kOctetString:
            return Host::Value{Host::Octets{{0}}};
        case Datatype::kCharacterString:
            return Host::Value{Host::Text{"object"}};
        case Datatype::kEnumerated:
            return Host::Value{Host::Enum{0}};
        case Datatype::kDate:
            // BACnet counts the year from 1900 and weekdays from 1 for Monday to 7 for Sunday, so
            // the last field has to change along with the day.
            return Host::Value{Host::Date{126, 12, 27, 7}};
        case Datatype::kTime:
            return Host::Value{Host::Time{12, 0, 0, 0}};
        default:
            // Check then holds nothing, and the value has to come from the stack or from the row's
            // hostHolds.
            return std::nullopt;
    }
}

// One object type: what the host holds beyond the scalars the check fills
// in, and the required properties it cannot read here, each with why.
struct ObjectTypeCase {
    const char* name;
    std::uint16_t objectType;
    // May be null; Check calls it after filling in the scalars and before reading.
    std::function<void(Host&)> hostHolds;
    // Check looks at the keys alone and skips those properties, so a listed property that does
    // read causes no failure.
    std::map<std::uint32_t, const char*> notReadable;
};

// Every required property of an object of each type, as the profile table
// gives them, is in its ReadPropertyMultiple ALL answer with a value, for an
// object added to the device with a host that answers the scalar properties
// the stack leaves to it.
class ReadAllOfObjectTypes : public ServiceTestBed {
protected:
    // The properties ALL answers, each with whether it came with a value.
    std::map<std::uint32_t, bool> ReadAll(std::uint16_t objectType, std::string& log) {
        BACnetReadPropertyMultipleRequest request;
        EXPECT_TRUE(
            request.InsertReadAccessSpecification(objectType, kInstance, BACnetPropertyIdentifier::kAll, false, 0));
        BACnetComplexACKPDU outgoing;
        // Encoded sets the valid flag but not the invoke id, so it is given here.
        outgoing.SetInvokeId(1);
        BACnetStackErrorContainer error;
        log = CaptureStackLog([&] {
            BACnetReadPropertyMultipleProcessor::Process(Callbacks(), Device(), &request, 1476, &error, &outgoing,
                                                         nullptr, &request_);
        });
        std::map<std::uint32_t, bool> answered;
        // The fatal ASSERT macros need a function returning void; this one returns a map, so it
        // records failures with EXPECT and ADD_FAILURE and returns by itself.
        EXPECT_FALSE(error.IsSet()) << log;
        const Octets octets = FromHex(Encoded(outgoing));
        BACnetReadPropertyMultipleACK ack;
        // An unsegmented Complex-ACK starts with three octets: PDU type, invoke id and service
        // choice. With no service data behind them, the subtraction below would give 0 or wrap
        // around, for example 0 - 3 for an answer that did not encode.
        if (octets.size() <= 3) {
            ADD_FAILURE() << "no answer: " << log;
            return answered;
        }
        BACnetStackErrorContainer decodeError;
        // The decoder must consume all the service data: of a 103-octet answer it gets 100 octets
        // and has to return 100.
        EXPECT_EQ(ack.Decode(octets.data() + 3, static_cast<std::uint16_t>(octets.size() - 3), &decodeError),
                  octets.size() - 3);
        for (std::size_t i = 0; i < ack.GetNumberOfReadAccessResults(); ++i) {
            const BACnetListOfResults& list = ack.GetReadAccessResult(i)->GetListOfResults();
            for (std::size_t j = 0; j < list.GetNumberOfElements(); ++j) {
                const BACnetReadResult* entry = list.GetElementAtOffset(j);
                // False marks an entry that carries an error in place of a value. Should an
                // identifier come twice, the later entry counts.
                answered[entry->GetPropertyIdentifier().GetValue()] = entry->IsPropertyValuePresent();
            }
        }
        return answered;
    }

    void Check(const ObjectTypeCase& c) {
        SCOPED_TRACE(c.name);
        const std::uint32_t object = Id(c.objectType, kInstance);
        ASSERT_TRUE(Device()->AddObject(object));
        std::set<std::uint32_t> required;
        // A failed ASSERT leaves Check for this type, and the loop in the test still goes on to
        // the next row.
        ASSERT_TRUE(Device()->GetRequiredProperties(object, required));
        for (const std::uint32_t property : required) {
            BACnetDBPropertyProfile profile;
            // The profile is looked at after a successful lookup only. Arrays and lists are passed
            // over because one scalar cannot stand for them; a row's hostHolds supplies what they
            // need from the host.
            if (Device()->GetPropertyProfile(object, property, profile) && !profile.IsArray() && !profile.IsList()) {
                if (const auto value = HostValueOf(profile.GetDatatype())) {
                    host_.Hold(c.objectType, kInstance, property, *value);
                }
            }
        }
        if (c.hostHolds) {
            c.hostHolds(host_);
        }
        std::string log;
        const std::map<std::uint32_t, bool> answered = ReadAll(c.objectType, log);
        // Going through the required set means that further properties in the answer are ignored.
        for (const std::uint32_t property : required) {
            // ALL leaves out Property_List, which is read by itself.
            if (property == BACnetPropertyIdentifier::kPropertyList || c.notReadable.contains(property)) {
                continue;
            }
            const auto entry = answered.find(property);
            // Using find keeps a property that is absent apart from one answered with an error;
            // both fail, with different messages.
            EXPECT_TRUE(entry != answered.end() && entry->second)
                << "required property " << property << (entry == answered.end() ? " missing" : " refused") << "\n"
                << log;
        }
    }
};

TEST_F(ReadAllOfObjectTypes, EveryRequiredPropertyOfEachTypeReads) {
    const ObjectTypeCase cases[] = {
        {"Timer", ObjectType::kTimer, nullptr, {}},
        {"Schedule", ObjectType::kSchedule, nullptr, {}},
        {"Calendar", ObjectType::kCalendar, nullptr, {}},
        {"Trend Log", ObjectType::kTrendLog, nullptr, {{BACnetPropertyIdentifier::kLogBuffer, kReadRangeOnly}}},
        {"Event Log", ObjectType::kEventLog, nullptr, {{BACnetPropertyIdentifier::kLogBuffer, kReadRangeOnly}}},
        {"Averaging",
         ObjectType::kAveraging,
         nullptr,
         {{BACnetPropertyIdentifier::kObjectPropertyReference, "none until the host or a client gives one"}}},
        {"Load Control", ObjectType::kLoadControl, nullptr, {}},
        {"Program", ObjectType::kProgram, nullptr, {}},
        {"Access Credential", ObjectType::kAccessCredential, nullptr, {}},
        {"Access Rights", ObjectType::kAccessRights, nullptr, {}},
        {"Access User", ObjectType::kAccessUser, nullptr, {}},
        {"Access Zone", ObjectType::kAccessZone, nullptr, {}},
        {"Credential Data Input", ObjectType::kCredentialDataInput, nullptr, {}},
        {"Access Door", ObjectType::kAccessDoor, nullptr, {}},
        {"Access Point", ObjectType::kAccessPoint, nullptr, {}},
        {"Lighting Output", ObjectType::kLightingOutput, nullptr, {}},
        {"Binary Lighting Output", ObjectType::kBinaryLightingOutput, nullptr, {}},
        {"Life Safety Point", ObjectType::kLifeSafetyPoint, nullptr, {}},
        {"Life Safety Zone", ObjectType::kLifeSafetyZone, nullptr, {}},
        {"Channel",
         ObjectType::kChannel,
         [](Host& host) {
             // Present_Value is the value at the highest priority the host
             // holds; a channel has no Relinquish_Default.
             host.Hold(ObjectType::kChannel, kInstance, BACnetPropertyIdentifier::kPriorityArray, 0.0F, 16);
             // Index 0 of a BACnet array is its length, so holding 0 there presents an empty array
             // with no elements to supply.
             host.Hold(ObjectType::kChannel, kInstance, BACnetPropertyIdentifier::kControlGroups, Host::UInt{0}, 0);
         },
         {}},
        {"Group", ObjectType::kGroup, nullptr, {}},
        {"Event Enrollment", ObjectType::kEventEnrollment, nullptr, {}},
        {"Lift",
         ObjectType::kLift,
         [](Host& host) {
             host.Hold(ObjectType::kLift, kInstance, BACnetPropertyIdentifier::kCarDoorStatus, Host::UInt{0}, 0);
             // This property is a list, which the scalar fill passes over; the host gives an empty
             // one.
             host.Hold(ObjectType::kLift, kInstance, BACnetPropertyIdentifier::kFaultSignals, Host::EnumList{{}});
             // HostValueOf has no case for object identifiers, so this reference must be held
             // explicitly.
             host.Hold(ObjectType::kLift, kInstance, BACnetPropertyIdentifier::kElevatorGroup,
                       Host::ObjectId{ObjectType::kElevatorGroup, 1});
         },
         {}},
        {"Elevator Group",
         ObjectType::kElevatorGroup,
         [](Host& host) {
             // An empty array again, by a length of 0 at index 0.
             host.Hold(ObjectType::kElevatorGroup, kInstance, BACnetPropertyIdentifier::kGroupMembers, Host::UInt{0},
                       0);
             host.Hold(ObjectType::kElevatorGroup, kInstance, BACnetPropertyIdentifier::kMachineRoomId,
                       Host::ObjectId{ObjectType::kDevice, 1});
         },
         {}},
    };
    // The rows share one fixture, so objects and host values from earlier rows stay in place. As
    // the instance is always 7, each row needs an object type of its own.
    for (const ObjectTypeCase& c : cases) {
        Check(c);
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
