/*
 * Reads properties that the device answers by itself or puts together from what the host gives,
 * and compares the encoded bytes. A ReadCase describes one read, and ExpectReads runs it on a new
 * GeneratedValuesBed, which sends it through BACnetBusinessLogic::GetProperty and returns the
 * bytes, the error record and the log. The expected bytes follow the BACnet encoding, so a leading
 * C4 is an object identifier of four octets and 21 an unsigned number of one. The Network Port
 * test is the exception: it uses one bed throughout and calls the device directly.
 */
#include "stack/datatypes/BACnetDeviceObjectReference.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/FakePropertyHost.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Host = FakePropertyHost;
using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;

// 260 is 104 in hexadecimal, which makes the Device object's identifier 02 00 01 04 in the
// expected bytes below.
constexpr std::uint32_t kDevice = 260;

// A device with the built-in profiles: Analog Input 1 and 2, Analog Output 1,
// Multi-state Value 1, Escalator 1, File 1 (a configuration file) and the
// Device object; a fake host behind the callbacks.
class GeneratedValuesBed {
public:
    // The objects here are built into many expected values. One object more changes Object_List
    // and its size and Database_Revision, and a new object type also changes
    // Protocol_Object_Types_Supported.
    GeneratedValuesBed() : device_(kDevice, TestPropertyAccess(), ZyrTest::StackObjectTypes()) {
        // The first pair spells out its type so that the others can be bare braces, since the
        // element type of the list is deduced from it.
        for (const auto& [type, instance] : {std::pair<std::uint16_t, std::uint32_t>{ObjectType::kAnalogInput, 1},
                                            {ObjectType::kAnalogInput, 2},
                                            {ObjectType::kAnalogOutput, 1},
                                            {ObjectType::kMultiStateValue, 1},
                                            {ObjectType::kEscalator, 1}}) {
            device_.AddObject(Id(type, instance));
        }
        // The File object is added by its own call because it needs an access method. It is the
        // one entry that Configuration_Files is expected to list.
        device_.AddFileObject(1, false, true, BACnetFileAccessMethod::kRecordAccess);
    }

    // Packs the type into the upper 10 bits and the instance into the lower 22. Analog Output 1
    // becomes 1 * 2^22 + 1, which is the 00 40 00 01 seen in Object_List.
    static std::uint32_t Id(std::uint16_t type, std::uint32_t instance) {
        return BACnetDBDevice::MakeObjectIdentifier(type, instance);
    }
    BACnetDBDevice& Device() { return device_; }
    Host& PropertyHost() { return host_; }

    // What one read gave. The hex text is empty after a refusal but also after a read of an empty
    // list, so ok has to be looked at to tell the two apart.
    struct Outcome {
        bool ok = false;
        BACnetStackErrorContainer error;
        std::string hex;
        std::string log;
    };
    // A read through the whole read path.
    Outcome Read(std::uint16_t type, std::uint32_t instance, std::uint32_t property, bool useArrayIndex = false,
                 std::uint32_t arrayIndex = 0) {
        Outcome outcome;
        BACnetAbstractSyntaxType value;
        // The lambda works by reference on the outcome and the value, and has finished by the time
        // CaptureStackLog returns the text. The log is kept so that ExpectReads can print it when
        // a read ends the wrong way.
        outcome.log = CaptureStackLog([&] {
            outcome.ok = BACnetBusinessLogic::GetProperty(&device_, type, instance, property, useArrayIndex, arrayIndex,
                                                          &host_.Callbacks(), &outcome.error, &value, nullptr);
        });
        // After a refusal the holder has no value worth encoding, so the text stays empty.
        if (outcome.ok) {
            outcome.hex = EncodeValue(value).hex;
        }
        return outcome;
    }

private:
    BACnetDBDevice device_;
    Host host_;
};

// Filled by position in the tables below, so the order of the fields must not change without
// changing every row.
struct ReadCase {
    const char* what;
    // Runs on the new bed before the read. A nullptr in a row gives an empty function, meaning the
    // bed is used as it is.
    std::function<void(GeneratedValuesBed&)> setUp;
    std::uint16_t type;
    std::uint32_t instance;
    std::uint32_t property;
    bool useArrayIndex;
    std::uint32_t arrayIndex;
    // An empty text is not a refusal: it stands for a read that succeeds and encodes to no bytes,
    // as an empty list does.
    const char* hex;  // null: refused
    // The kind and code of the expected error record. A row that succeeds has kNone and 0 here, so
    // a read that works but leaves an error behind fails too.
    int kind;
    int code;
};

// Takes the rows one by one and checks result, bytes and error record. Use it when a case needs
// nothing from the case before, as what a setUp changes is gone with its bed.
void ExpectReads(std::initializer_list<ReadCase> cases) {
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        GeneratedValuesBed bed;
        // Calling an empty std::function throws std::bad_function_call, hence the test first.
        if (c.setUp) {
            c.setUp(bed);
        }
        const auto outcome = bed.Read(c.type, c.instance, c.property, c.useArrayIndex, c.arrayIndex);
        // Prints the captured log on a mismatch, which usually names the reason for an unexpected
        // refusal.
        EXPECT_EQ(outcome.ok, c.hex != nullptr) << outcome.log;
        // The comparison needs a real text, because comparing a std::string with a null pointer is
        // undefined.
        if (c.hex != nullptr) {
            EXPECT_EQ(outcome.hex, c.hex);
        }
        ExpectRecord(outcome.error, c.kind, c.code);
    }
}

// Short names that keep the table rows readable.
constexpr int kNone = kNoRecord;
constexpr int kError = BACnetStackErrorContainer::kError;
constexpr int kInvalidIndex = BACnetErrorCode::kInvalidArrayIndex;

// Object_List and Property_List: the whole list, index 0 its size, index N
// the last element, N + 1 refused. The Device object stands after the
// objects of lower types, Property_List names none of the four identity
// properties.
TEST(BACnetDBDeviceGeneratedValues, ListsTheObjectsAndTheProperties) {
    // The list is sorted by object type and then by instance. The Device has type 8 and so comes
    // fourth, after two Analog Inputs and the Analog Output, although the device has it before the
    // others are added. In Property_List each 91 starts an enumerated value of one octet: 24 is
    // 36, Event_State, and 75 is 117, Units.
    ExpectReads({
        {"Object_List", nullptr, ObjectType::kDevice, kDevice, Property::kObjectList, false, 0,
         "C4 00 00 00 01 C4 00 00 00 02 C4 00 40 00 01 C4 02 00 01 04 C4 02 80 00 01 C4 04 C0 00 01 C4 0E 80 00 01",
         kNone, 0},
        {"Object_List[0]", nullptr, ObjectType::kDevice, kDevice, Property::kObjectList, true, 0, "21 07", kNone, 0},
        {"Object_List[7]", nullptr, ObjectType::kDevice, kDevice, Property::kObjectList, true, 7, "C4 0E 80 00 01",
         kNone, 0},
        {"Object_List[4]: the Device", nullptr, ObjectType::kDevice, kDevice, Property::kObjectList, true, 4,
         "C4 02 00 01 04", kNone, 0},
        {"Object_List[8]", nullptr, ObjectType::kDevice, kDevice, Property::kObjectList, true, 8, nullptr, kError,
         kInvalidIndex},
        // AI: Event_State, Out_Of_Service, Present_Value, Status_Flags, Units.
        {"Property_List", nullptr, ObjectType::kAnalogInput, 1, Property::kPropertyList, false, 0,
         "91 24 91 51 91 55 91 6F 91 75", kNone, 0},
        {"Property_List[0]", nullptr, ObjectType::kAnalogInput, 1, Property::kPropertyList, true, 0, "21 05", kNone,
         0},
        {"Property_List[5]", nullptr, ObjectType::kAnalogInput, 1, Property::kPropertyList, true, 5, "91 75", kNone, 0},
        {"Property_List[6]", nullptr, ObjectType::kAnalogInput, 1, Property::kPropertyList, true, 6, nullptr, kError,
         kInvalidIndex},
        {"an enabled optional property is listed",
         [](GeneratedValuesBed& bed) {
             // Description is optional and not listed until it is enabled, which raises the size
             // at index 0 from 5 to 6.
             bed.Device().SetPropertyEnabled(GeneratedValuesBed::Id(ObjectType::kAnalogInput, 1),
                                             Property::kDescription, true);
         },
         ObjectType::kAnalogInput, 1, Property::kPropertyList, true, 0, "21 06", kNone, 0},
        {"Object_Identifier without any host", nullptr, ObjectType::kAnalogInput, 2, Property::kObjectIdentifier,
         false, 0, "C4 00 00 00 02", kNone, 0},
        {"Object_Type", nullptr, ObjectType::kEscalator, 1, Property::kObjectType, false, 0, "91 3A", kNone, 0},
    });
}

// The Device object's values the device keeps, and what it answers when the
// host gives nothing.
TEST(BACnetDBDeviceGeneratedValues, AnswersTheDevicesOwnValues) {
    const std::uint32_t device = GeneratedValuesBed::Id(ObjectType::kDevice, kDevice);
    // Builds a setUp that enables one property. Both captures are copies because the inner
    // function outlives the call that made it, and a reference to the parameter would dangle.
    const auto enable = [device](std::uint32_t property) {
        return [device, property](GeneratedValuesBed& bed) { bed.Device().SetPropertyEnabled(device, property, true); };
    };
    // The bit strings start with the number of unused bits. For the services 85 08 06 means eight
    // octets, of which one is the count 6 and seven carry bits, so 56 - 6 = 50 bits. Bit 12 is the
    // 08 in the second of those octets, and bits 33 and 34 are the 60 in the fifth. The object
    // types follow the same pattern with 72 - 7 = 65 bits, where C0 is bits 0 and 1 and A0 is bits
    // 8 and 10.
    ExpectReads({
        // The Device object and the six objects added after it.
        {"Database_Revision: the device's count", nullptr, ObjectType::kDevice, kDevice, Property::kDatabaseRevision,
         false, 0, "21 06", kNone, 0},
        {"Database_Revision: the host's when it answers",
         [](GeneratedValuesBed& bed) {
             // 42 is 2A in hexadecimal and differs from the device's own 6, so the bytes tell
             // which source answered.
             bed.PropertyHost().Hold(ObjectType::kDevice, kDevice, Property::kDatabaseRevision, Host::UInt{42});
         },
         ObjectType::kDevice, kDevice, Property::kDatabaseRevision, false, 0, "21 2A", kNone, 0},
        {"Database_Revision: the device's when the host refuses",
         [](GeneratedValuesBed& bed) {
             // A refusal by the host does not reach the reader here. The device falls back to its
             // own count and leaves no error record.
             bed.PropertyHost().Refuse(ObjectType::kDevice, kDevice, Property::kDatabaseRevision, 31);
         },
         ObjectType::kDevice, kDevice, Property::kDatabaseRevision, false, 0, "21 06", kNone, 0},
        {"Segmentation_Supported of the device, not the default", nullptr, ObjectType::kDevice, kDevice,
         Property::kSegmentationSupported, false, 0, "91 00", kNone, 0},
        {"Max_Segments_Accepted", nullptr, ObjectType::kDevice, kDevice, Property::kMaxSegmentsAccepted, false, 0,
         "21 10", kNone, 0},
        {"APDU_Segment_Timeout", nullptr, ObjectType::kDevice, kDevice, Property::kApduSegmentTimeout, false, 0,
         "22 13 88", kNone, 0},
        {"System_Status", nullptr, ObjectType::kDevice, kDevice, Property::kSystemStatus, false, 0, "91 00", kNone, 0},
        {"Configuration_Files", enable(Property::kConfigurationFiles), ObjectType::kDevice, kDevice,
         Property::kConfigurationFiles, false, 0, "C4 02 80 00 01", kNone, 0},
        {"Configuration_Files[0]", enable(Property::kConfigurationFiles), ObjectType::kDevice, kDevice,
         Property::kConfigurationFiles, true, 0, "21 01", kNone, 0},
        {"Configuration_Files[2]", enable(Property::kConfigurationFiles), ObjectType::kDevice, kDevice,
         Property::kConfigurationFiles, true, 2, nullptr, kError, kInvalidIndex},
        {"Object_Name", nullptr, ObjectType::kDevice, kDevice, Property::kObjectName, false, 0,
         "75 16 00 42 72 65 6E 76 69 6B 20 42 41 43 6E 65 74 20 44 65 76 69 63 65", kNone, 0},
        {"Object_Name of the host", [](GeneratedValuesBed& bed) {
             // The host's name goes before the default one. The text 74 00 48 75 62 has length 4,
             // one octet for the character set and three for the letters. From five octets on the
             // length moves to an octet of its own, as the 75 of the default name shows.
             bed.PropertyHost().Hold(ObjectType::kDevice, kDevice, Property::kObjectName, Host::Text{"Hub"});
         },
         ObjectType::kDevice, kDevice, Property::kObjectName, false, 0, "74 00 48 75 62", kNone, 0},
        {"Firmware_Revision", nullptr, ObjectType::kDevice, kDevice, Property::kFirmwareRevision, false, 0,
         "75 08 00 36 2E 34 2E 30 2E 30", kNone, 0},
        {"Vendor_Identifier", nullptr, ObjectType::kDevice, kDevice, Property::kVendorIdentifier, false, 0, "22 05 21",
         kNone, 0},
        {"Protocol_Revision", nullptr, ObjectType::kDevice, kDevice, Property::kProtocolRevision, false, 0, "21 1E",
         kNone, 0},
        // ReadProperty (12), Who-Has (33), Who-Is (34) of 50 bits.
        {"Protocol_Services_Supported", nullptr, ObjectType::kDevice, kDevice, Property::kProtocolServicesSupported,
         false, 0, "85 08 06 00 08 00 00 60 00 00", kNone, 0},
        // Analog Input (0), Analog Output (1), Device (8), File (10),
        // Multi-state Value (19), Escalator (58) of 65 bits.
        {"Protocol_Object_Types_Supported", nullptr, ObjectType::kDevice, kDevice,
         Property::kProtocolObjectTypesSupported, false, 0, "85 0A 07 C0 A0 10 00 00 00 00 20 00", kNone, 0},
        {"a Device property without a default: its datatype's", enable(Property::kLocation), ObjectType::kDevice,
         kDevice, Property::kLocation, false, 0, "71 00", kNone, 0},
        {"Last_Restore_Time, a date-time without UTC offset",
         [device](GeneratedValuesBed& bed) {
             bed.Device().SetPropertyEnabled(device, Property::kLastRestoreTime, true);
             // 86400 seconds are one day after the start of 1970, so the date is 2 January 1970, a
             // Friday: 46 is year 70, then month 1, day 2, weekday 5. The time is midnight, and 2E
             // and 2F are the opening and closing tags around both.
             bed.Device().SetBackupAndRestoreTimes({0, 0, 0, 86400});
         },
         ObjectType::kDevice, kDevice, Property::kLastRestoreTime, false, 0, "2E A4 46 01 02 05 B4 00 00 00 00 2F",
         kNone, 0},
        {"another Device object gets none of the device's rows",
         [](GeneratedValuesBed& bed) { bed.Device().AddObject(GeneratedValuesBed::Id(ObjectType::kDevice, 99)); },
         ObjectType::kDevice, 99, Property::kDatabaseRevision, false, 0, "21 00", kNone, 0},
        {"Device_Address_Binding, an empty valid list", nullptr, ObjectType::kDevice, kDevice,
         Property::kDeviceAddressBinding, false, 0, "", kNone, 0},
    });
}

// Every other object's defaults and the values built from the host.
TEST(BACnetDBDeviceGeneratedValues, BuildsValuesFromTheHost) {
    // Serves State_Text the way a host serves an array: the size at index 0 and the elements from
    // index 1. The count is a parameter so that a row can claim more elements than are held.
    const auto stateText = [](std::uint32_t count) {
        return [count](GeneratedValuesBed& bed) {
            bed.Device().SetPropertyEnabled(GeneratedValuesBed::Id(ObjectType::kMultiStateValue, 1),
                                            Property::kStateText, true);
            // With 5000 this size alone must be enough for the abort, since just two texts exist
            // behind it.
            bed.PropertyHost().Hold(ObjectType::kMultiStateValue, 1, Property::kStateText, Host::UInt{count}, 0);
            bed.PropertyHost().Hold(ObjectType::kMultiStateValue, 1, Property::kStateText, Host::Text{"on"}, 1);
            bed.PropertyHost().Hold(ObjectType::kMultiStateValue, 1, Property::kStateText, Host::Text{"off"}, 2);
        };
    };
    // Enables the property but holds nothing at the host. The reads then give an empty array of
    // size 0 and no error.
    const auto noStateText = [](GeneratedValuesBed& bed) {
        bed.Device().SetPropertyEnabled(GeneratedValuesBed::Id(ObjectType::kMultiStateValue, 1), Property::kStateText,
                                        true);
    };
    // Fills one slot of the priority array and leaves the other slots without a value. Slot 8 with
    // 5.0 must make Present_Value 5.0, encoded 40 A0 00 00, and Current_Command_Priority 8.
    const auto slot = [](std::uint32_t priority, float real) {
        return [priority, real](GeneratedValuesBed& bed) {
            bed.PropertyHost().Hold(ObjectType::kAnalogOutput, 1, Property::kPriorityArray, real, priority);
            // Differs from the values used in the slots, so an answer that skipped the priority
            // array and took the default would be noticed.
            bed.PropertyHost().Hold(ObjectType::kAnalogOutput, 1, Property::kRelinquishDefault, 1.0F);
        };
    };
    // A priority array has 16 slots, so index 16 is read and index 17 refused. With every slot
    // relinquished there is no commanding priority, and Current_Command_Priority is the single
    // octet 00, a Null.
    ExpectReads({
        {"Object_Name of another object", nullptr, ObjectType::kAnalogInput, 1, Property::kObjectName, false, 0,
         "75 0A 00 75 6E 64 65 66 69 6E 65 64", kNone, 0},
        {"Units", nullptr, ObjectType::kAnalogInput, 1, Property::kUnits, false, 0, "91 5F", kNone, 0},
        {"State_Text from the host", stateText(2), ObjectType::kMultiStateValue, 1, Property::kStateText, false, 0,
         "73 00 6F 6E 74 00 6F 66 66", kNone, 0},
        {"State_Text[0]", stateText(2), ObjectType::kMultiStateValue, 1, Property::kStateText, true, 0, "21 02", kNone,
         0},
        {"State_Text[2]", stateText(2), ObjectType::kMultiStateValue, 1, Property::kStateText, true, 2,
         "74 00 6F 66 66", kNone, 0},
        {"State_Text[3]", stateText(2), ObjectType::kMultiStateValue, 1, Property::kStateText, true, 3, nullptr,
         kError, kInvalidIndex},
        {"State_Text of more elements than a value holds", stateText(5000), ObjectType::kMultiStateValue, 1,
         Property::kStateText, false, 0, nullptr, kAbort, BACnetAbortReasonCode::kOutOfResources},
        {"State_Text the host does not serve: empty", noStateText, ObjectType::kMultiStateValue, 1,
         Property::kStateText, false, 0, "", kNone, 0},
        {"State_Text[0] the host does not serve", noStateText, ObjectType::kMultiStateValue, 1, Property::kStateText,
         true, 0, "21 00", kNone, 0},
        {"a commandable Present_Value: its highest priority", slot(8, 5.0F), ObjectType::kAnalogOutput, 1,
         Property::kPresentValue, false, 0, "44 40 A0 00 00", kNone, 0},
        {"Current_Command_Priority", slot(8, 5.0F), ObjectType::kAnalogOutput, 1, Property::kCurrentCommandPriority,
         false, 0, "21 08", kNone, 0},
        {"all relinquished: Relinquish_Default",
         [](GeneratedValuesBed& bed) {
             // No slot is held, so Present_Value falls through to the default: 1.0 is 3F 80 00 00.
             bed.PropertyHost().Hold(ObjectType::kAnalogOutput, 1, Property::kRelinquishDefault, 1.0F);
         },
         ObjectType::kAnalogOutput, 1, Property::kPresentValue, false, 0, "44 3F 80 00 00", kNone, 0},
        {"Current_Command_Priority, all relinquished", nullptr, ObjectType::kAnalogOutput, 1,
         Property::kCurrentCommandPriority, false, 0, "00", kNone, 0},
        {"Priority_Array[16]", slot(16, 2.0F), ObjectType::kAnalogOutput, 1, Property::kPriorityArray, true, 16,
         "44 40 00 00 00", kNone, 0},
        {"Priority_Array[17]", nullptr, ObjectType::kAnalogOutput, 1, Property::kPriorityArray, true, 17, nullptr,
         kError, kInvalidIndex},
        {"File_Access_Method as stored", nullptr, ObjectType::kFile, 1, Property::kFileAccessMethod, false, 0, "91 00",
         kNone, 0},
    });
}

// Status_Flags from the object's state; when that cannot be read, from the
// host's bit string of four bits, else the refusal.
TEST(BACnetDBDeviceGeneratedValues, TakesStatusFlagsFromTheHostWhenTheStateFails) {
    // Makes Event_State unreadable, so that the flags cannot be worked out from the object's
    // state, and then lets the row prepare what the host answers for Status_Flags itself.
    const auto failingState = [](std::function<void(Host&)> host) {
        return [host](GeneratedValuesBed& bed) {
            bed.PropertyHost().Refuse(ObjectType::kAnalogInput, 1, Property::kEventState, 31);
            // The host step may be empty, and an empty std::function must not be called.
            if (host) {
                host(bed.PropertyHost());
            }
        };
    };
    // The flags are in-alarm, fault, overridden and out-of-service, from the highest bit down. In
    // 82 04 10 the 04 counts the unused bits and 10 has the fourth flag set. In 82 04 40 it is the
    // second.
    ExpectReads({
        {"from the object's state",
         [](GeneratedValuesBed& bed) {
             // Nothing is refused in this row, so the flags come from the state and Out_Of_Service
             // sets the last of them.
             bed.PropertyHost().Hold(ObjectType::kAnalogInput, 1, Property::kOutOfService, true);
         },
         ObjectType::kAnalogInput, 1, Property::kStatusFlags, false, 0, "82 04 10", kNone, 0},
        {"the host's four bits", failingState([](Host& host) {
             host.Hold(ObjectType::kAnalogInput, 1, Property::kStatusFlags, Host::Bits{{false, true, false, false}});
         }),
         ObjectType::kAnalogInput, 1, Property::kStatusFlags, false, 0, "82 04 40", kNone, 0},
        {"three bits: the state's refusal", failingState([](Host& host) {
             // A bit string of the wrong length is not padded. It counts as no answer, and the
             // reader gets the error that the state led to.
             host.Hold(ObjectType::kAnalogInput, 1, Property::kStatusFlags, Host::Bits{{false, true, false}});
         }),
         ObjectType::kAnalogInput, 1, Property::kStatusFlags, false, 0, nullptr, kError,
         BACnetErrorCode::kValueNotInitialized},
        {"the host's abort-other", failingState([](Host& host) {
             // This code does not stay an error: it turns into an abort with the reason kOther, so
             // the kind of the record changes as well.
             host.Refuse(ObjectType::kAnalogInput, 1, Property::kStatusFlags, BACnetErrorCode::kAbortOther);
         }),
         ObjectType::kAnalogInput, 1, Property::kStatusFlags, false, 0, nullptr, kAbort, BACnetAbortReasonCode::kOther},
        {"the host's code", failingState([](Host& host) {
             // An ordinary code from the host is passed on unchanged in an error record.
             host.Refuse(ObjectType::kAnalogInput, 1, Property::kStatusFlags, 37);
         }),
         ObjectType::kAnalogInput, 1, Property::kStatusFlags, false, 0, nullptr, kError, 37},
    });
}

// Energy_Meter is the referenced meter's value, never a made-up one.
TEST(BACnetDBDeviceGeneratedValues, ReadsTheEnergyMeterItRefersTo) {
    const std::uint32_t escalator = GeneratedValuesBed::Id(ObjectType::kEscalator, 1);
    // Builds a setUp that stores a reference to an Analog Input in the escalator. The flag says
    // whether the reference names a device; without one it means this device.
    const auto refer = [escalator](bool hasDevice, std::uint32_t deviceInstance, std::uint32_t meterInstance) {
        // Captures by copy, since the returned function runs after the arguments of refer are
        // gone.
        return [=](GeneratedValuesBed& bed) {
            bed.Device().SetPropertyEnabled(escalator, Property::kEnergyMeter, true);
            bed.Device().SetPropertyEnabled(escalator, Property::kEnergyMeterRef, true);
            // The reference is kept in the device's own store and is not asked from the host,
            // which holds just the two measured values.
            bed.Device().AddValueToStoreInDB(
                escalator, Property::kEnergyMeterRef,
                new BACnetAbstractSyntaxType(new BACnetDeviceObjectReference(hasDevice, deviceInstance,
                                                                             ObjectType::kAnalogInput, meterInstance)));
            // The meter says 12.5, encoded 41 48 00 00, and the escalator's own value below says
            // 7.0, encoded 40 E0 00 00. The bytes therefore show which of the two was read.
            bed.PropertyHost().Hold(ObjectType::kAnalogInput, 1, Property::kPresentValue, 12.5F);
            bed.PropertyHost().Hold(ObjectType::kEscalator, 1, Property::kEnergyMeter, 7.0F);
        };
    };
    // Instance 4194303 means that no meter is named, and then the host's 7.0 is right. When a
    // meter is named but lies on another device or does not exist, the read is refused even though
    // the host could have given 7.0.
    ExpectReads({
        {"the meter on this device", refer(false, 0, 1), ObjectType::kEscalator, 1, Property::kEnergyMeter, false, 0,
         "44 41 48 00 00", kNone, 0},
        {"the meter named with this device", refer(true, kDevice, 1), ObjectType::kEscalator, 1,
         Property::kEnergyMeter, false, 0, "44 41 48 00 00", kNone, 0},
        {"a meter on another device: unknown", refer(true, 7, 1), ObjectType::kEscalator, 1, Property::kEnergyMeter,
         false, 0, nullptr, kError, BACnetErrorCode::kValueNotInitialized},
        {"a meter that does not exist: unknown", refer(false, 0, 9), ObjectType::kEscalator, 1,
         Property::kEnergyMeter, false, 0, nullptr, kError, BACnetErrorCode::kValueNotInitialized},
        {"no meter named: the host's", refer(false, 0, 4194303), ObjectType::kEscalator, 1, Property::kEnergyMeter,
         false, 0, "44 40 E0 00 00", kNone, 0},
    });
}

// The Network Port values its storage and network type give.
TEST(BACnetDBDeviceGeneratedValues, BuildsNetworkPortValues) {
    // Shared by every read in this test, so values held for one step are still there in the next
    // and the order of the steps matters.
    GeneratedValuesBed bed;
    BACnetDBDevice& device = bed.Device();
    constexpr std::uint32_t kLevel = BACnetProtocolLevel::kBacnetApplication;
    // One port of each kind: port 1 is MS/TP, port 2 is IPv4 and port 3 is secure connect. Later
    // lines refer to them by these numbers.
    ASSERT_TRUE(device.EnableNetworkPortMSTPProperties(1, kLevel, 0, 0, 4194303));
    ASSERT_TRUE(device.EnableNetworkPortIPv4Properties(2, kLevel, 0, 0, 4194303));
    ASSERT_TRUE(device.EnableNetworkPortSecureConnectProperties(3, kLevel, 0, 0, 4194303));
    // Asks the device's generated values directly, without the other sources of the read path. It
    // returns the bytes or, after a refusal, the word refused and the log, so one text comparison
    // covers both.
    const auto read = [&](std::uint32_t port, std::uint32_t property, BACnetStackErrorContainer& error) {
        BACnetAbstractSyntaxType value;
        bool ok = false;
        const std::string log = CaptureStackLog([&] {
            ok = device.GetGeneratedPropertyValue(GeneratedValuesBed::Id(ObjectType::kNetworkPort, port), property,
                                                  false, 0, &bed.PropertyHost().Callbacks(), &error, &value);
        });
        // Reads ok after the capture has ended, when the lambda above has set it.
        return ok ? EncodeValue(value).hex : "refused: " + log;
    };
    BACnetStackErrorContainer error;
    // The longest APDU follows from the kind of port: 01 E0 is 480 and 05 C4 is 1476.
    EXPECT_EQ(read(1, Property::kApduLength, error), "22 01 E0");
    EXPECT_EQ(read(3, Property::kApduLength, error), "22 05 C4");
    bed.PropertyHost().Hold(ObjectType::kNetworkPort, 1, Property::kMacAddress, Host::Octets{{0x2A}});
    EXPECT_EQ(read(1, Property::kMacAddress, error), "61 2A");
    // Address and UDP port are enabled first, since the MAC address of the IPv4 port is put
    // together from them.
    device.SetPropertyEnabled(GeneratedValuesBed::Id(ObjectType::kNetworkPort, 2), Property::kIpAddress, true);
    device.SetPropertyEnabled(GeneratedValuesBed::Id(ObjectType::kNetworkPort, 2), Property::kBacnetIpUdpPort, true);
    bed.PropertyHost().Hold(ObjectType::kNetworkPort, 2, Property::kIpAddress, Host::Octets{{192, 168, 1, 10}});
    bed.PropertyHost().Hold(ObjectType::kNetworkPort, 2, Property::kBacnetIpUdpPort, Host::UInt{47808});
    EXPECT_EQ(read(2, Property::kMacAddress, error), "65 06 C0 A8 01 0A BA C0");
    EXPECT_FALSE(error.IsSet());
    // A secure connect port has no address to build its MAC from, so it is refused until one is
    // configured.
    EXPECT_TRUE(Contains(read(3, Property::kMacAddress, error), "secure connect macAddress is not configured"));

    // The host serves this structure in parts: the kind of address without an index, the address
    // at index 1 and the UDP port at index 2. The reads join them into an address between the tags
    // 0E and 0F and the port after it.
    bed.PropertyHost().Hold(ObjectType::kNetworkPort, 2, Property::kFdBbmdAddress, Host::Enum{1});
    bed.PropertyHost().Hold(ObjectType::kNetworkPort, 2, Property::kFdBbmdAddress, Host::UInt{47808}, 2);
    bed.PropertyHost().Hold(ObjectType::kNetworkPort, 2, Property::kFdBbmdAddress, Host::Octets{{192, 168, 1, 1}}, 1);
    EXPECT_EQ(read(2, Property::kFdBbmdAddress, error), "0E 1C C0 A8 01 01 0F 1A BA C0");
    // Replaces the kind held above, while the address and the port stay. An unknown kind cannot be
    // encoded, so the read ends in a reject.
    bed.PropertyHost().Hold(ObjectType::kNetworkPort, 2, Property::kFdBbmdAddress, Host::Enum{3});
    EXPECT_TRUE(Contains(read(2, Property::kFdBbmdAddress, error), "Invalid fdBbmdAddressHostType=[3]"));
    ExpectRecord(error, kReject, BACnetRejectReasonCode::kUndefinedEnumeration);

    // The port's storage answers what the host does not; a property outside
    // the port's profile is left to the later sources.
    BACnetStackErrorContainer fromStorage;
    EXPECT_EQ(read(3, Property::kNetworkType, fromStorage), "91 0B");
    EXPECT_EQ(read(3, Property::kScHubFunctionEnable, fromStorage), "10");
    // The host's value wins over the stored one. A boolean has its value in the tag octet itself,
    // so 10 is false and 11 is true.
    bed.PropertyHost().Hold(ObjectType::kNetworkPort, 3, Property::kScHubFunctionEnable, true);
    EXPECT_EQ(read(3, Property::kScHubFunctionEnable, fromStorage), "11");
    // The read fails but sets no error record. That difference lets the caller go on to another
    // source, where a set record would be a final refusal.
    EXPECT_TRUE(Contains(read(3, Property::kPresentValue, fromStorage), "failed to get the property profile"));
    EXPECT_FALSE(fromStorage.IsSet());

    BACnetStackErrorContainer missing;
    // Port 9 was not enabled. Unlike a property outside the profile, a missing port is final and
    // sets the record.
    EXPECT_TRUE(Contains(read(9, Property::kDescription, missing), "networkPort 9 does not exist"));
    ExpectRecord(missing, kError, BACnetErrorCode::kUnknownObject);
}

}  // namespace
}  // namespace ZyrBACnetStack
