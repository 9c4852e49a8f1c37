/*
 * Exercises BACnetDBDevice through its public calls: object list and database revision, property
 * settings, stored values, owned states and records, queues, services, network ports and Reset.
 * The tests build fresh devices, which begin with their own Device object at revision 1, so later
 * revision numbers count from there. Small helpers make identifiers and values and read back
 * writability and stored primitives, while CountedState shows through a counter when the device
 * destroys what it took over. Refusals are checked by return value and often by log text, which a
 * StackLogCapture collects while it is in scope.
 */
#include "stack/db/BACnetDBDevice.h"

#include "stack/db/BACnetDBPropertyProfile.h"
#include "stack/db/BACnetStackObjectState.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/enums/BACnetLogName.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/interface/BACnetInterface.h"
#include "stack/network/BACnetStackNetworkPortBase.h"
#include "tests/support/StackLogCapture.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;
constexpr std::uint8_t kRecord = BACnetFileAccessMethod::kRecordAccess;
constexpr std::uint8_t kStream = BACnetFileAccessMethod::kStreamAccess;

// A BACnet identifier holds the type above a 22-bit instance, so identifiers sort by type and then
// by instance. Analog input 1 (type 0) is 1, and device 1 (type 8) is 8 * 4194304 + 1 = 33554433.
std::uint32_t Id(std::uint16_t objectType, std::uint32_t instance) {
    return BACnetDBDevice::MakeObjectIdentifier(objectType, instance);
}

// A state whose destruction is counted.
class CountedState : public BACnetStackObjectState {
public:
    explicit CountedState(int& destroyed) : destroyed_(destroyed) {}
    // Overrides a virtual destructor, so a delete through a BACnetStackObjectState pointer is
    // counted too.
    ~CountedState() override { ++destroyed_; }

private:
    // A reference lets several states add to one running total; tests that share a counter
    // therefore compare against sums such as 2 or 3.
    int& destroyed_;
};

// Makes a new heap holder on each call, in the raw-pointer form that the storing calls take.
BACnetAbstractSyntaxType* Unsigned(std::uint32_t value) {
    return new BACnetAbstractSyntaxType(new BACnetPrimitiveUINT(value));
}

// False means either that no profile was found or that the profile is read-only. The short circuit
// keeps an unfilled profile from being asked. A caller that must tell the two apart has to check
// IsPropertyEnabled or GetPropertyProfile as well.
bool IsWritable(const BACnetDBDevice& device, std::uint32_t object, std::uint32_t property) {
    BACnetDBPropertyProfile profile;
    return device.GetPropertyProfile(object, property, profile) && profile.IsWritable();
}

// The stored value of a property as the object of `datatype` it holds, or
// null.
template <typename Value>
const Value* Stored(const BACnetDBDevice& device, std::uint32_t object, std::uint32_t property,
                    std::uint8_t datatype) {
    const BACnetAbstractSyntaxType* value = device.GetStoredDBValue(object, property);
    // dynamic_cast passes null through and also gives null for an object that is not a Value, so
    // callers assert on the result before they read it.
    return value == nullptr ? nullptr : dynamic_cast<const Value*>(value->GetObjectByDatatype(datatype, 0));
}

// Copies the list so that it can be compared with a literal in order. The two iterators must
// belong to one container, so this relies on GetObjectList returning a reference.
std::vector<std::uint32_t> Objects(const BACnetDBDevice& device) {
    return {device.GetObjectList().begin(), device.GetObjectList().end()};
}

TEST(BACnetDBDevice, ANewDevice) {
    // The device is given a pointer to these options. Being declared first, they are destroyed
    // after it.
    const BACnetStackDeviceOptions defaults;
    BACnetDBDevice device(5, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes(), &defaults);
    const std::uint32_t self = Id(ObjectType::kDevice, 5);
    EXPECT_EQ(device.GetDeviceInstance(), 5u);
    EXPECT_EQ(device.GetDeviceObjectIdentifier(), self);
    EXPECT_EQ(Objects(device), std::vector<std::uint32_t>{self});
    // The device's own object leaves the revision at 1, so in the tests below a 2 stands for one
    // counted change.
    EXPECT_EQ(device.GetDatabaseRevision(), 1u);
    // Walks the whole bit range, so a service that became enabled by default would be noticed as
    // well as one that got lost.
    for (std::uint32_t bit = 0; bit < BACnetDBDevice::kServiceCount; ++bit) {
        // ReadProperty, Who-Has and Who-Is.
        EXPECT_EQ(device.IsServiceEnabled(bit), bit == 12 || bit == 33 || bit == 34) << bit;
    }
    EXPECT_EQ(device.GetSegmentationSupported(), 0u);
    EXPECT_EQ(device.GetMaxSegmentsAccepted(), 16u);
    EXPECT_EQ(device.GetApduSegmentTimeout(), 5000u);
    EXPECT_EQ(device.GetProposedWindowSize(), 1u);
    EXPECT_EQ(device.GetActualWindowSize(), 1u);
    EXPECT_EQ(device.GetMaxSegmentsToSend(), 0u);
    EXPECT_EQ(device.GetMaxSubscriptionLifetime(), 28800u);
    EXPECT_EQ(device.GetSystemStatus(), 0u);
    EXPECT_FALSE(device.IsDeviceCommunicationDisabled());
    EXPECT_FALSE(device.IsDeviceCommunicationInitiationDisabled());
    EXPECT_TRUE(device.IsObjectTypeSupported(ObjectType::kDevice));
    // Optional by their profiles, enabled on every device.
    EXPECT_TRUE(device.IsPropertyEnabled(self, Property::kMaxSegmentsAccepted));
    EXPECT_TRUE(device.IsPropertyEnabled(self, Property::kApduSegmentTimeout));
    // Local_Date stays off until a time service is enabled, as ServicesSwitchTheirDeviceProperties
    // shows.
    EXPECT_FALSE(device.IsPropertyEnabled(self, Property::kLocalDate));
    // The options fall back on the defaults.
    EXPECT_EQ(device.GetOption(BACnetStackDeviceOptions::kWhoIsRepeatSeconds), 3600u);
    // Made without an options pointer, this device has nothing to fall back on and reports
    // kNoValue, so the 3600 above came from the defaults object.
    EXPECT_EQ(BACnetDBDevice(6, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes())
                  .GetOption(BACnetStackDeviceOptions::kWhoIsRepeatSeconds),
              BACnetStackDeviceOptions::kNoValue);
}

// The second argument of AddObject decides whether the addition counts in the database revision,
// and the third whether the object may be deleted through the DeleteObject service.
TEST(BACnetDBDevice, AddingCountsOnceAndMarksTheTypeSupported) {
    BACnetDBDevice device(1, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
    const std::uint32_t input = Id(ObjectType::kAnalogInput, 1);
    EXPECT_FALSE(device.IsObjectTypeSupported(ObjectType::kAnalogInput));
    ASSERT_TRUE(device.AddObject(input, true, false));
    EXPECT_EQ(device.GetDatabaseRevision(), 2u);
    // Adding an object that is already there succeeds but changes nothing, so the revision stays
    // at 2.
    EXPECT_TRUE(device.AddObject(input, true, false));
    EXPECT_EQ(device.GetDatabaseRevision(), 2u);
    EXPECT_TRUE(device.IsObjectTypeSupported(ObjectType::kAnalogInput));
    // The object is added although the revision stays at 2, because the second argument is false.
    EXPECT_TRUE(device.AddObject(Id(ObjectType::kAnalogInput, 2), false, false));
    EXPECT_EQ(device.GetDatabaseRevision(), 2u);
    // Objects made through CreateObject may be deleted through DeleteObject.
    EXPECT_FALSE(device.IsObjectDeletable(input));
    ASSERT_TRUE(device.AddObject(Id(ObjectType::kAnalogValue, 1), true, true));
    EXPECT_TRUE(device.IsObjectDeletable(Id(ObjectType::kAnalogValue, 1)));
    // Object_List order: by type, then instance.
    EXPECT_EQ(Objects(device), (std::vector<std::uint32_t>{input, Id(ObjectType::kAnalogInput, 2),
                                                            Id(ObjectType::kAnalogValue, 1),
                                                            Id(ObjectType::kDevice, 1)}));

    ZyrTest::StackLogCapture log;
    // 4194303 fits into 22 bits but is reserved, so the highest usable instance is 4194302.
    EXPECT_FALSE(device.AddObject(Id(ObjectType::kAnalogInput, 4194303), true, false));
    EXPECT_TRUE(log.Contains("Invalid Instance number.  Must be 22-bits (max value of 4194302). 4194303 is a "
                             "reserved instance number."));
    // Two analog inputs, one analog value and the Device object; the refused input left nothing
    // behind.
    EXPECT_EQ(device.GetObjectCount(), 4u);
}

TEST(BACnetDBDevice, TheFourKindsOfFileObject) {
    const struct {
        bool writable;
        std::uint8_t accessMethod;
        // File_Size is writable only for a writable stream file; with record access it stays
        // read-only even if the file is writable.
        bool fileSizeWritable;
        // Record_Count is enabled for record access alone, and its writability then follows that
        // of the file.
        bool recordCount;
        bool recordCountWritable;
    } cases[] = {
        {false, kStream, false, false, false},
        {true, kStream, true, false, false},
        {false, kRecord, false, true, false},
        {true, kRecord, false, true, true},
    };
    for (const auto& c : cases) {
        // to_string prints the one-byte access method as a number; streamed directly, it would
        // come out as a character.
        SCOPED_TRACE(std::to_string(c.writable) + " " + std::to_string(c.accessMethod));
        // A device for each case keeps the revision comparable: 1 at the start and 2 after one
        // file.
        BACnetDBDevice device(1, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
        const std::uint32_t file = Id(ObjectType::kFile, 4);
        ASSERT_TRUE(device.AddFileObject(4, c.writable, false, c.accessMethod));
        EXPECT_TRUE(device.ObjectExists(file));
        EXPECT_EQ(device.GetDatabaseRevision(), 2u);
        const auto* readOnly =
            Stored<BACnetPrimitiveBOOL>(device, file, Property::kReadOnly, BACnetStackDatatype::kBoolean);
        ASSERT_NE(readOnly, nullptr);
        // Read_Only stores the opposite of the writable argument.
        EXPECT_EQ(readOnly->GetValue(), !c.writable);
        const auto* method =
            Stored<BACnetPrimitiveENUM>(device, file, Property::kFileAccessMethod, BACnetStackDatatype::kEnumerated);
        ASSERT_NE(method, nullptr);
        EXPECT_EQ(method->GetValue(), c.accessMethod);
        EXPECT_EQ(IsWritable(device, file, Property::kFileSize), c.fileSizeWritable);
        EXPECT_EQ(device.IsPropertyEnabled(file, Property::kRecordCount), c.recordCount);
        // For stream files this is false because the property is not enabled; for the read-only
        // record file it is enabled but not writable.
        EXPECT_EQ(IsWritable(device, file, Property::kRecordCount), c.recordCountWritable);
        // The third argument was false, so the file is an ordinary one and does not appear among
        // the configuration files.
        EXPECT_TRUE(device.GetConfigurationFiles().empty());
    }
}

TEST(BACnetDBDevice, FileObjectRefusalsAddNothing) {
    BACnetDBDevice device(1, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
    // Each row has one wrong argument: access method 2 with a valid instance, then the reserved
    // instance with a valid access method. The expected text shows which check refused the call.
    const struct {
        std::uint32_t instance;
        std::uint8_t accessMethod;
        const char* log;
    } cases[] = {
        {2, 2,
         "Invalid fileAccessMethod=[2] for file object with instance=[2]. Expected recordAccess=[0] or "
         "streamAccess=[1]"},
        {4194303, kStream, "Invalid Instance number."},
    };
    for (const auto& c : cases) {
        // Declared inside the loop, so the text of the first refusal cannot satisfy the check of
        // the second.
        ZyrTest::StackLogCapture log;
        EXPECT_FALSE(device.AddFileObject(c.instance, true, false, c.accessMethod));
        EXPECT_TRUE(log.Contains(c.log)) << log.Text();
    }
    // Both refusals ran on the same device, so these checks cover them together: only the Device
    // object is there, nothing was counted and the File type is not marked as supported.
    EXPECT_EQ(device.GetObjectCount(), 1u);
    EXPECT_EQ(device.GetDatabaseRevision(), 1u);
    EXPECT_FALSE(device.IsObjectTypeSupported(ObjectType::kFile));
}

TEST(BACnetDBDevice, ConfigurationFilesAreListedOnceAndNotCounted) {
    BACnetDBDevice device(1, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
    // The third argument makes this a configuration file, and such a file does not raise the
    // revision.
    ASSERT_TRUE(device.AddFileObject(3, true, true, kStream));
    ASSERT_TRUE(device.AddFileObject(3, true, true, kStream));
    ASSERT_TRUE(device.AddFileObject(1, false, true, kRecord));
    EXPECT_EQ(device.GetDatabaseRevision(), 1u);
    // The files are listed in the order they were added, not by instance, and the second addition
    // of file 3 made no second entry.
    EXPECT_EQ(device.GetConfigurationFiles(), (std::vector<std::uint32_t>{3, 1}));
    EXPECT_TRUE(device.IsConfigurationFile(Id(ObjectType::kFile, 3)));
    // The instance 3 matches but the type does not, so the check must look at the whole
    // identifier.
    EXPECT_FALSE(device.IsConfigurationFile(Id(ObjectType::kAnalogInput, 3)));
    // A renamed file keeps its place under its new instance.
    ASSERT_TRUE(device.UpdateObjectIdentifier(Id(ObjectType::kFile, 3), Id(ObjectType::kFile, 7)));
    EXPECT_EQ(device.GetConfigurationFiles(), (std::vector<std::uint32_t>{7, 1}));
    EXPECT_TRUE(device.IsConfigurationFile(Id(ObjectType::kFile, 7)));
    EXPECT_FALSE(device.IsConfigurationFile(Id(ObjectType::kFile, 3)));
    // A deleted file leaves Configuration_Files.
    EXPECT_TRUE(device.DeleteObject(Id(ObjectType::kFile, 7), true));
    EXPECT_EQ(device.GetConfigurationFiles(), std::vector<std::uint32_t>{1});
    EXPECT_FALSE(device.IsConfigurationFile(Id(ObjectType::kFile, 7)));
}

TEST(BACnetDBDevice, DeletingAnObjectTakesWhatTheStackKeptForIt) {
    BACnetDBDevice device(1, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
    const std::uint32_t log = Id(ObjectType::kEventLog, 1);
    ASSERT_TRUE(device.AddObject(log, true, false));
    // Creates a setting for this one object, so that the null from GetObjectSetting after the
    // deletion means something.
    ASSERT_TRUE(device.SetPropertyEnabled(log, Property::kDescription, true));
    ASSERT_TRUE(device.SetStoredDBValueAndTakeOwnership(log, Property::kDescription, Unsigned(1)));
    // Separate counters show that the state and the record were each destroyed exactly once, which
    // one total of 2 would leave open.
    int statesDestroyed = 0;
    int recordsDestroyed = 0;
    auto* state = new CountedState(statesDestroyed);
    auto* record = new CountedState(recordsDestroyed);
    ASSERT_TRUE(device.SetObjectStateAndTakeControl(log, state));
    ASSERT_TRUE(device.SetAlarmAndEventObjectAndTakeControl(log, record));
    // The queue and the listener list refer to objects that the device already owns. Deletion must
    // therefore clear these entries too, or they would point at destroyed objects.
    device.AddAlarmAndEventToPendingQueue(log, record);
    device.RegisterEventNotificationListener(state);
    EXPECT_EQ(device.GetObjectState(log), state);
    EXPECT_EQ(device.GetAlarmAndEventObject(log), record);
    // Only AddObject was counted; settings, values, states and queue entries leave the revision at
    // 2.
    EXPECT_EQ(device.GetDatabaseRevision(), 2u);

    // The second argument asks for the deletion to be counted, which takes the revision from 2 to
    // 3.
    EXPECT_TRUE(device.DeleteObject(log, true));
    EXPECT_FALSE(device.ObjectExists(log));
    EXPECT_EQ(device.GetDatabaseRevision(), 3u);
    EXPECT_EQ(device.GetStoredDBValue(log, Property::kDescription), nullptr);
    EXPECT_EQ(device.GetObjectSetting(log), nullptr);
    EXPECT_EQ(statesDestroyed, 1);
    EXPECT_EQ(recordsDestroyed, 1);
    EXPECT_EQ(device.GetObjectState(log), nullptr);
    EXPECT_EQ(device.GetAlarmAndEventObject(log), nullptr);
    EXPECT_TRUE(device.GetAlarmAndEventPendingQueue().empty());
    EXPECT_TRUE(device.GetEventNotificationListeners().empty());
    // Support for a type outlasts its last object; DeleteObject does not take it back.
    EXPECT_TRUE(device.IsObjectTypeSupported(ObjectType::kEventLog));
    // Added again, the object starts afresh.
    ASSERT_TRUE(device.AddObject(log, true, false));
    EXPECT_FALSE(device.IsPropertyEnabled(log, Property::kDescription));
}

TEST(BACnetDBDevice, DeletingTheDeviceItselfOrNothingChangesNothing) {
    BACnetDBDevice device(1, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
    {
        ZyrTest::StackLogCapture log;
        // The device's own object is refused with a log entry even though counting was asked for.
        EXPECT_FALSE(device.DeleteObject(Id(ObjectType::kDevice, 1), true));
        EXPECT_TRUE(log.Contains("PANIC - attempted to delete itself from the objectlist"));
    }
    // Nothing is there to delete, so the call returns false and the revision stays at 1 despite
    // the true argument.
    EXPECT_FALSE(device.DeleteObject(Id(ObjectType::kAnalogInput, 1), true));
    EXPECT_EQ(device.GetDatabaseRevision(), 1u);
    EXPECT_TRUE(device.ObjectExists(Id(ObjectType::kDevice, 1)));
    // Another Device object is an object like any other.
    ASSERT_TRUE(device.AddObject(Id(ObjectType::kDevice, 2), true, false));
    // The deletion succeeds but is not counted, so the 2 below comes from the addition alone.
    EXPECT_TRUE(device.DeleteObject(Id(ObjectType::kDevice, 2), false));
    EXPECT_EQ(device.GetDatabaseRevision(), 2u);
}

TEST(BACnetDBDevice, ANewStateOrRecordReplacesTheOldOneWithItsEntries) {
    BACnetDBDevice device(1, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
    const std::uint32_t forwarder = Id(ObjectType::kNotificationForwarder, 1);
    int destroyed = 0;
    EXPECT_FALSE(device.SetObjectStateAndTakeControl(forwarder, nullptr));
    auto* absent = new CountedState(destroyed);
    // The forwarder has not been added yet, so the state is refused and stays with the caller,
    // which deletes it. That makes the first count.
    EXPECT_FALSE(device.SetObjectStateAndTakeControl(forwarder, absent));
    delete absent;
    ASSERT_TRUE(device.AddObject(forwarder, true, false));
    auto* first = new CountedState(destroyed);
    ASSERT_TRUE(device.SetObjectStateAndTakeControl(forwarder, first));
    device.RegisterEventNotificationListener(first);
    // The device destroys the state it held when a new one takes its place, and takes the old one
    // out of the listeners too, so that no entry points at it.
    ASSERT_TRUE(device.SetObjectStateAndTakeControl(forwarder, new CountedState(destroyed)));
    // One for the refused state deleted by the test and one for the replaced state; the new state
    // is still alive.
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(device.GetEventNotificationListeners().empty());

    auto* record = new CountedState(destroyed);
    ASSERT_TRUE(device.SetAlarmAndEventObjectAndTakeControl(forwarder, record));
    device.AddAlarmAndEventToPendingQueue(forwarder, record);
    // An object queued already keeps its entry.
    device.AddAlarmAndEventToPendingQueue(forwarder, first);
    EXPECT_EQ(device.GetAlarmAndEventPendingQueue().at(forwarder), record);
    // Replacing the record works like replacing the state: the old record is destroyed, bringing
    // the count to 3, and its queue entry goes with it.
    ASSERT_TRUE(device.SetAlarmAndEventObjectAndTakeControl(forwarder, new CountedState(destroyed)));
    EXPECT_EQ(destroyed, 3);
    EXPECT_TRUE(device.GetAlarmAndEventPendingQueue().empty());
    ZyrTest::StackLogCapture log;
    // The call returns nothing, so the log text and the empty queue are what show that a null
    // record was refused.
    device.AddAlarmAndEventToPendingQueue(forwarder, nullptr);
    EXPECT_TRUE(log.Contains("alarmAndEventObject does not exist"));
    EXPECT_TRUE(device.GetAlarmAndEventPendingQueue().empty());
}

TEST(BACnetDBDevice, DeletingANetworkPortDropsItsStorage) {
    BACnetDBDevice device(1, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
    // Enabling a port creates the Network Port object as well as its storage; no AddObject call is
    // needed before it.
    ASSERT_TRUE(device.EnableNetworkPortMSTPProperties(3, BACnetProtocolLevel::kBacnetApplication, 0, 0, 4194303));
    ASSERT_NE(device.GetNetworkPort(3), nullptr);
    EXPECT_TRUE(device.ObjectExists(Id(ObjectType::kNetworkPort, 3)));
    EXPECT_TRUE(device.DeleteObject(Id(ObjectType::kNetworkPort, 3), true));
    // The storage is looked up by instance apart from the object list, so it needs a check of its
    // own after the deletion.
    EXPECT_EQ(device.GetNetworkPort(3), nullptr);
}

TEST(BACnetDBDevice, APropertyIsEnabledForTheTypeTheObjectOrByItsProfile) {
    BACnetDBDevice device(1, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
    const std::uint32_t one = Id(ObjectType::kAnalogInput, 1);
    const std::uint32_t two = Id(ObjectType::kAnalogInput, 2);
    ASSERT_TRUE(device.AddObject(one, true, false));
    ASSERT_TRUE(device.AddObject(two, true, false));
    // Three starting points: Present_Value is required and so enabled, Reliability is optional and
    // off, and the proprietary property has no profile.
    EXPECT_TRUE(device.IsPropertyEnabled(one, Property::kPresentValue));
    EXPECT_FALSE(device.IsPropertyEnabled(one, Property::kReliability));
    EXPECT_FALSE(device.IsPropertyEnabled(one, Property::kFirstProprietary));

    ASSERT_TRUE(device.SetPropertyEnabled(one, Property::kReliability, true));
    EXPECT_TRUE(device.IsPropertyEnabled(one, Property::kReliability));
    // A setting made for one object does not reach another of the same type.
    EXPECT_FALSE(device.IsPropertyEnabled(two, Property::kReliability));
    // A setting made for the type reaches both objects, including the one that has no setting of
    // its own.
    ASSERT_TRUE(device.SetPropertyByObjectTypeEnabled(ObjectType::kAnalogInput, Property::kDescription, true));
    EXPECT_TRUE(device.IsPropertyEnabled(one, Property::kDescription));
    EXPECT_TRUE(device.IsPropertyEnabled(two, Property::kDescription));

    // A required property stays enabled.
    EXPECT_TRUE(device.SetPropertyEnabled(one, Property::kPresentValue, false));
    EXPECT_TRUE(device.IsPropertyEnabled(one, Property::kPresentValue));
    // Without a profile nothing enables a property; an object that is not
    // there is refused silently.
    EXPECT_FALSE(device.SetPropertyEnabled(one, Property::kFirstProprietary, true));
    EXPECT_FALSE(device.SetPropertyByObjectTypeEnabled(ObjectType::kAnalogInput, Property::kFirstProprietary, true));
    // Capture starts only here, so the silence checked below covers the absent object and the type
    // without objects, not the two refusals above.
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(device.SetPropertyEnabled(Id(ObjectType::kAnalogInput, 3), Property::kReliability, true));
    EXPECT_FALSE(device.SetPropertyByObjectTypeEnabled(ObjectType::kAnalogValue, Property::kReliability, true));
    EXPECT_EQ(log.Text(), "");
}

TEST(BACnetDBDevice, TheTypeSettingsProfileComesBeforeTheObjects) {
    BACnetDBDevice device(1, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
    const std::uint32_t input = Id(ObjectType::kAnalogInput, 1);
    ASSERT_TRUE(device.AddObject(input, true, false));
    // At this point the type has no record for Present_Value, so the object's own override
    // answers.
    ASSERT_TRUE(device.SetPropertyWritable(input, Property::kPresentValue, true));
    EXPECT_TRUE(IsWritable(device, input, Property::kPresentValue));
    // The type's record, read-only as the profile has it, now answers.
    ASSERT_TRUE(device.SetPropertyByObjectTypeEnabled(ObjectType::kAnalogInput, Property::kPresentValue, true));
    EXPECT_FALSE(IsWritable(device, input, Property::kPresentValue));
    // Changing the type's record is what makes the property writable again; the object's override,
    // still writable, was hidden behind it.
    ASSERT_TRUE(device.SetPropertyByObjectTypeWritable(ObjectType::kAnalogInput, Property::kPresentValue, true));
    BACnetDBPropertyProfile profile;
    ASSERT_TRUE(device.GetPropertyProfile(input, Property::kPresentValue, profile));
    EXPECT_TRUE(profile.IsWritable());
    // The type's record keeps the required flag and the datatype of the built-in profile; only
    // writability was changed.
    EXPECT_TRUE(profile.IsRequired());
    EXPECT_EQ(profile.GetDatatype(), BACnetStackDatatype::kReal);

    EXPECT_TRUE(device.IsPropertyAnArray(input, Property::kEventTimeStamps));
    EXPECT_FALSE(device.IsPropertyAnArray(input, Property::kPresentValue));
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(device.GetPropertyProfile(input, Property::kFirstProprietary, profile));
    // A property without a profile is reported as no array, so false does not prove that the
    // property exists.
    EXPECT_FALSE(device.IsPropertyAnArray(input, Property::kFirstProprietary));
    EXPECT_TRUE(log.Contains("could not get the property profile"));
}

TEST(BACnetDBDevice, MakingAPropertyWritable) {
    BACnetDBDevice device(1, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
    const std::uint32_t input = Id(ObjectType::kAnalogInput, 1);
    ASSERT_TRUE(device.AddObject(input, true, false));
    // A required property needs no enabling first.
    EXPECT_EQ(device.GetObjectSetting(input), nullptr);
    ASSERT_TRUE(device.SetPropertyWritable(input, Property::kOutOfService, true));
    ASSERT_NE(device.GetObjectSetting(input), nullptr);
    // Making a required property writable creates the object's setting and records the property
    // there as enabled.
    EXPECT_TRUE(device.GetObjectSetting(input)->IsPropertyEnabled(Property::kOutOfService));
    EXPECT_TRUE(IsWritable(device, input, Property::kOutOfService));

    {
        ZyrTest::StackLogCapture log;
        // Reliability is optional and not enabled, so it is refused, and the log names the calls
        // that must come first.
        EXPECT_FALSE(device.SetPropertyWritable(input, Property::kReliability, true));
        EXPECT_TRUE(log.Contains(
            "property=[reliability] on objectType=[analogInput] objectInstance=[1] must be enabled before it can "
            "be made writable - call SetPropertyEnabled (or SetPropertyByObjectTypeEnabled) "
            "first"));
    }
    // The refusal has no side effect: the property was not enabled on the way.
    EXPECT_FALSE(device.IsPropertyEnabled(input, Property::kReliability));
    // Input 2 is added only further down, so here the object is missing and the call is refused
    // even for a required property.
    EXPECT_FALSE(device.SetPropertyWritable(Id(ObjectType::kAnalogInput, 2), Property::kPresentValue, true));

    // An object without overrides of its own starts from the type's record.
    const std::uint32_t other = Id(ObjectType::kAnalogInput, 2);
    ASSERT_TRUE(device.AddObject(other, true, false));
    // Enabling Reliability for the type is enough for the next call to pass, though this object
    // never had it enabled on its own.
    ASSERT_TRUE(device.SetPropertyByObjectTypeEnabled(ObjectType::kAnalogInput, Property::kReliability, true));
    ASSERT_TRUE(device.SetPropertyWritable(other, Property::kReliability, true));
    EXPECT_TRUE(device.GetObjectSetting(other)->IsPropertyEnabled(Property::kReliability));
    // The type's read-only record still answers for the property.
    EXPECT_FALSE(IsWritable(device, other, Property::kReliability));
}

TEST(BACnetDBDevice, MakingAPropertyWritableForAType) {
    BACnetDBDevice device(1, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
    // Type settings need an object of that type on the device; further down, the analog value type
    // has none and is refused.
    ASSERT_TRUE(device.AddObject(Id(ObjectType::kAnalogInput, 1), true, false));
    // A required property is enabled for the type on the way.
    ASSERT_TRUE(device.SetPropertyByObjectTypeWritable(ObjectType::kAnalogInput, Property::kOutOfService, true));
    EXPECT_TRUE(device.GetObjectTypeSetting(ObjectType::kAnalogInput)->IsPropertyEnabled(Property::kOutOfService));
    EXPECT_TRUE(IsWritable(device, Id(ObjectType::kAnalogInput, 1), Property::kOutOfService));
    {
        ZyrTest::StackLogCapture log;
        // Unlike Out_Of_Service above, Reliability is optional, so it is not enabled on the way
        // and the call is refused.
        EXPECT_FALSE(device.SetPropertyByObjectTypeWritable(ObjectType::kAnalogInput, Property::kReliability, true));
        EXPECT_TRUE(log.Contains(
            "property=[reliability] on objectType=[analogInput] must be enabled (SetPropertyByObjectTypeEnabled) "
            "before it can be made writable at the objectType scope"));
    }
    ZyrTest::StackLogCapture log;
    // Without an object of the type both setters refuse in silence, which the empty log confirms.
    EXPECT_FALSE(device.SetPropertyByObjectTypeWritable(ObjectType::kAnalogValue, Property::kOutOfService, true));
    EXPECT_FALSE(device.SetPropertyByObjectTypeEnabled(ObjectType::kAnalogValue, Property::kOutOfService, true));
    EXPECT_EQ(log.Text(), "");
    // Looking the type's settings up directly does write a log entry, unlike the two setters
    // above, so it gets a capture of its own.
    ZyrTest::StackLogCapture missing;
    EXPECT_EQ(device.GetObjectTypeSetting(ObjectType::kAnalogValue), nullptr);
    EXPECT_TRUE(missing.Contains("settings for object type=[analogValue] does not exist"));
}

TEST(BACnetDBDevice, PropertyLists) {
    BACnetDBDevice device(1, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
    const std::uint32_t input = Id(ObjectType::kAnalogInput, 1);
    ASSERT_TRUE(device.AddObject(input, true, false));
    ASSERT_TRUE(device.SetPropertyEnabled(input, Property::kReliability, true));
    ASSERT_TRUE(device.SetPropertyByObjectTypeEnabled(ObjectType::kAnalogInput, Property::kDescription, true));
    // The built-in list serves as the reference, so the test need not repeat which properties an
    // analog input requires.
    std::set<std::uint32_t> builtIn;
    ASSERT_TRUE(BACnetDBPropertyProfile::GetListOfRequiredProperties(ObjectType::kAnalogInput, builtIn));

    std::set<std::uint32_t> required;
    EXPECT_TRUE(device.GetRequiredProperties(input, required));
    // Enabling optional properties does not make them required, so the list equals the built-in
    // one.
    EXPECT_EQ(required, builtIn);
    // Starts with an entry of its own to show that the call adds to the set and does not clear it;
    // Tags was not enabled on the object.
    std::set<std::uint32_t> optional = {Property::kTags};
    EXPECT_TRUE(device.GetOptionalProperties(input, optional));
    // Description comes from the type's setting and Reliability from the object's, so both sources
    // are merged.
    EXPECT_EQ(optional, (std::set<std::uint32_t>{Property::kDescription, Property::kReliability, Property::kTags}));
    std::set<std::uint32_t> all;
    EXPECT_TRUE(device.GetPropertyList(input, all));
    // The whole list is the required properties plus the two enabled ones. Tags is missing, as it
    // was only in the caller's other set.
    std::set<std::uint32_t> expected = builtIn;
    expected.insert({Property::kDescription, Property::kReliability});
    EXPECT_EQ(all, expected);

    // No built-in list for a proprietary type.
    const std::uint32_t proprietary = Id(ObjectType::kFirstProprietary, 1);
    ASSERT_TRUE(device.AddObject(proprietary, true, false));
    ZyrTest::StackLogCapture log;
    // The set still holds the analog input's properties; without clearing it, the check for an
    // empty result would fail.
    all.clear();
    EXPECT_FALSE(device.GetPropertyList(proprietary, all));
    EXPECT_TRUE(all.empty());
}

TEST(BACnetDBDevice, ObjectTypesSupported) {
    // The rows sit at the edges of the ranges: 64 is accepted as a standard type while 65 and 127
    // are not, and proprietary types run from 128 to 1023, the largest value of a 10-bit type.
    // 1024 lies just beyond.
    const struct {
        std::uint16_t objectType;
        bool added;
        bool supported;
        bool refused;  // logged as no object type at all
    } cases[] = {
        {64, true, true, false},   {64, false, false, false}, {65, false, false, true},
        {127, false, false, true}, {128, true, true, false},  {1023, false, false, false},
        {1024, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.objectType);
        // Support stays with a device once a type has been added, so the two rows for type 64 need
        // separate devices.
        BACnetDBDevice device(1, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
        if (c.added) {
            ASSERT_TRUE(device.AddObject(Id(c.objectType, 1), true, false));
        }
        ZyrTest::StackLogCapture log;
        EXPECT_EQ(device.IsObjectTypeSupported(c.objectType), c.supported);
        // False has two meanings that only the log separates: type 1023 is valid but was not
        // added, while type 65 is no object type at all.
        EXPECT_EQ(log.Contains("object type is not a standard or proprietary bacnet object type"), c.refused);
    }
}

TEST(BACnetDBDevice, ServiceChoicesAndTheirBits) {
    // The bit of each confirmed and unconfirmed service choice, by choice;
    // none for a choice without one.
    constexpr std::optional<std::uint32_t> n = std::nullopt;
    // The index is the service choice and the value its bit. They agree up to choice 23 where a
    // bit exists, and then part: choice 26 has bit 35 and choice 27 has bit 37.
    const std::optional<std::uint32_t> confirmed[] = {0,  1, 2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                                      12, n, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                                                      n,  n, 35, 37, 38, 39, 41, 42, n,  n,  n,  n};
    // The unconfirmed choices start at bit 26, so choice 8 has bit 34; from there the numbers
    // jump, and choice 9 has bit 36.
    const std::optional<std::uint32_t> unconfirmed[] = {26, 27, 28, 29, 30, 31, 32, 33, 34, 36, 40, 43, 46, 47, 48, n};
    BACnetDBDevice device(1, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
    const auto check = [&device](std::uint32_t choice, std::optional<std::uint32_t> bit, bool isConfirmed) {
        SCOPED_TRACE(std::to_string(choice) + (isConfirmed ? " confirmed" : " unconfirmed"));
        // A lambda, so that the device is asked again after each change of the bit.
        const auto supported = [&] {
            return isConfirmed ? device.IsConfirmedServiceSupported(choice)
                               : device.IsUnconfirmedServiceSupported(choice);
        };
        if (!bit) {
            ZyrTest::StackLogCapture log;
            EXPECT_FALSE(supported());
            // Named where the choice has a name (2020's audit services have no bit).
            const std::string named = isConfirmed ? BACnetLogName::ConfirmedService(choice).Text()
                                                  : BACnetLogName::UnconfirmedService(choice).Text();
            // The two log texts differ in the space after the equals sign, and the comparison is
            // literal.
            EXPECT_TRUE(log.Contains(isConfirmed ? "unknown confirmed service = [" + named + "]"
                                                 : "unknown unconfirmed service =[" + named + "]"));
            // Leaves the lambda only, so the loop goes on with the next choice.
            return;
        }
        // Switching the bit on and off again shows that the choice really reads this bit, whatever
        // the default was.
        ASSERT_TRUE(device.SetServiceEnabled(*bit, true));
        EXPECT_TRUE(supported());
        ASSERT_TRUE(device.SetServiceEnabled(*bit, false));
        EXPECT_FALSE(supported());
    };
    // The array length sets the range, so a choice added at the end of the table is tested without
    // a change here.
    for (std::uint32_t choice = 0; choice < std::size(confirmed); ++choice) {
        check(choice, confirmed[choice], true);
    }
    for (std::uint32_t choice = 0; choice < std::size(unconfirmed); ++choice) {
        check(choice, unconfirmed[choice], false);
    }

    ZyrTest::StackLogCapture log;
    // Bits run from 0 to 49, so 50 is the first one outside and is refused with a log entry.
    EXPECT_FALSE(device.SetServiceEnabled(50, true));
    EXPECT_TRUE(log.Contains("attempted to enable a service that does not exist, service=[50], size=[50]"));
}

TEST(BACnetDBDevice, ServicesSwitchTheirDeviceProperties) {
    BACnetDBDevice device(1, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
    const std::uint32_t self = device.GetDeviceObjectIdentifier();
    const std::uint32_t timeProperties[] = {Property::kLocalDate, Property::kLocalTime, Property::kUtcOffset,
                                            Property::kDaylightSavingsStatus};
    // Bit 5 belongs to confirmed choice 5, SubscribeCOV, and the property listing the active
    // subscriptions follows it in both directions.
    ASSERT_TRUE(device.SetServiceEnabled(5, true));
    EXPECT_TRUE(device.IsPropertyEnabled(self, Property::kActiveCovSubscriptions));
    ASSERT_TRUE(device.SetServiceEnabled(5, false));
    EXPECT_FALSE(device.IsPropertyEnabled(self, Property::kActiveCovSubscriptions));

    // Bit 36 belongs to unconfirmed choice 9, UTC time synchronization, and brings all four time
    // properties with it.
    ASSERT_TRUE(device.SetServiceEnabled(36, true));
    for (const std::uint32_t property : timeProperties) {
        EXPECT_TRUE(device.IsPropertyEnabled(self, property)) << property;
    }
    // timeSynchronization takes the date and time with it.
    ASSERT_TRUE(device.SetServiceEnabled(32, false));
    EXPECT_FALSE(device.IsPropertyEnabled(self, Property::kLocalDate));
    EXPECT_FALSE(device.IsPropertyEnabled(self, Property::kLocalTime));
    EXPECT_TRUE(device.IsPropertyEnabled(self, Property::kUtcOffset));
    EXPECT_TRUE(device.IsServiceEnabled(36));
}

TEST(BACnetDBDevice, NetworkPortsShowNetworkNumberAndRoutingTable) {
    BACnetDBDevice device(1, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
    const std::uint32_t mstp = Id(ObjectType::kNetworkPort, 1);
    const std::uint32_t physical = Id(ObjectType::kNetworkPort, 2);
    ASSERT_TRUE(device.EnableNetworkPortMSTPProperties(1, BACnetProtocolLevel::kBacnetApplication, 5, 0, 4194303));
    // This port is at the physical level, the other at the application level, which decides
    // whether Network_Number is shown.
    ASSERT_TRUE(device.EnableNetworkPortSecureConnectProperties(2, BACnetProtocolLevel::kPhysical, 0, 0, 4194303));
    EXPECT_TRUE(device.SetNetworkNumberWritable());
    EXPECT_TRUE(IsWritable(device, mstp, Property::kNetworkNumber));
    // The call above succeeded as a whole although this port has no Network_Number to make
    // writable.
    EXPECT_FALSE(device.IsPropertyEnabled(physical, Property::kNetworkNumber));

    device.SetRoutingTable(3, true);
    EXPECT_TRUE(device.IsPropertyEnabled(mstp, Property::kRoutingTable));
    // The routing table does not depend on the protocol level, so the physical port shows it as
    // well.
    EXPECT_TRUE(device.IsPropertyEnabled(physical, Property::kRoutingTable));
    // A port added while the router routes shows the table at the next
    // showing, although the table itself is unchanged.
    ASSERT_TRUE(device.EnableNetworkPortIPv4Properties(3, BACnetProtocolLevel::kBacnetApplication, 6, 0, 4194303));
    device.SetRoutingTable(3, true);
    EXPECT_TRUE(device.IsPropertyEnabled(Id(ObjectType::kNetworkPort, 3), Property::kRoutingTable));
    // Turning routing off hides the property again on the ports that showed it.
    device.SetRoutingTable(0, false);
    EXPECT_FALSE(device.IsPropertyEnabled(mstp, Property::kRoutingTable));
    EXPECT_FALSE(device.IsPropertyEnabled(physical, Property::kRoutingTable));
    // Without ports there is nothing to make writable.
    EXPECT_TRUE(
        BACnetDBDevice(2, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes()).SetNetworkNumberWritable());
}

TEST(BACnetDBDevice, OnlyValidValuesAreStored) {
    BACnetDBDevice device(1, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
    const std::uint32_t self = device.GetDeviceObjectIdentifier();
    {
        ZyrTest::StackLogCapture log;
        EXPECT_FALSE(device.AddValueToStoreInDB(self, Property::kDescription, nullptr));
        EXPECT_TRUE(log.Contains("Value does not exist"));
    }
    // An empty holder is not valid; it stays the caller's.
    const auto empty = std::make_unique<BACnetAbstractSyntaxType>();
    {
        ZyrTest::StackLogCapture log;
        EXPECT_FALSE(device.AddValueToStoreInDB(self, Property::kDescription, empty.get()));
        EXPECT_TRUE(log.Contains("Value does not valid"));
    }
    // Checked after both refusals, so neither the null nor the empty holder left an entry behind.
    EXPECT_EQ(device.GetStoredDBValue(self, Property::kDescription), nullptr);
    BACnetAbstractSyntaxType* value = Unsigned(7);
    ASSERT_TRUE(device.AddValueToStoreInDB(self, Property::kDescription, value));
    // The same pointer comes back, so the device holds the object itself and not a copy; the test
    // must not delete it after success.
    EXPECT_EQ(device.GetStoredDBValue(self, Property::kDescription), value);
    // The older entry point refuses an object that is not there.
    EXPECT_FALSE(device.SetStoredDBValueAndTakeOwnership(Id(ObjectType::kAnalogInput, 1), Property::kDescription,
                                                         Unsigned(8)));
}

// Fills the kinds of data the device keeps, so that something left over after Reset shows up in
// the checks that follow.
TEST(BACnetDBDevice, ResetEmptiesEverything) {
    const BACnetStackDeviceOptions defaults;
    BACnetDBDevice device(7, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes(), &defaults);
    const std::uint32_t self = device.GetDeviceObjectIdentifier();
    const std::uint32_t schedule = Id(ObjectType::kSchedule, 1);
    int destroyed = 0;
    ASSERT_TRUE(device.AddObject(schedule, true, true));
    ASSERT_TRUE(device.AddFileObject(1, true, true, kStream));
    ASSERT_TRUE(device.EnableNetworkPortMSTPProperties(2, BACnetProtocolLevel::kBacnetApplication, 0, 0, 4194303));
    ASSERT_TRUE(device.SetPropertyByObjectTypeEnabled(ObjectType::kSchedule, Property::kDescription, true));
    ASSERT_TRUE(device.SetStoredDBValueAndTakeOwnership(schedule, Property::kDescription, Unsigned(1)));
    // State and record share one counter here, so 2 after Reset means that both were destroyed.
    auto* state = new CountedState(destroyed);
    auto* record = new CountedState(destroyed);
    ASSERT_TRUE(device.SetObjectStateAndTakeControl(schedule, state));
    ASSERT_TRUE(device.SetAlarmAndEventObjectAndTakeControl(schedule, record));
    device.AddAlarmAndEventToPendingQueue(schedule, record);
    device.RegisterEventNotificationListener(state);
    device.AddToPendingReliabilityQueue(schedule);
    // Both services are moved away from their defaults, 6 on and 12 off, so that the effect of
    // Reset on the bits can be seen.
    ASSERT_TRUE(device.SetServiceEnabled(6, true));
    ASSERT_TRUE(device.SetServiceEnabled(12, false));
    ASSERT_TRUE(device.SetDeviceCommunicationControl(BACnetEnableDisable::kDisable, 100));
    // The device's own address is used as a recognisable pointer value, which the test only
    // compares after Reset.
    device.SetStackInterface(reinterpret_cast<BACnetInterface*>(&device));

    device.Reset();
    EXPECT_EQ(destroyed, 2);
    // Reset also removes the Device object, unlike DeleteObject, which refuses to.
    EXPECT_EQ(device.GetObjectCount(), 0u);
    EXPECT_FALSE(device.ObjectExists(self));
    EXPECT_EQ(device.GetDeviceInstance(), 0u);
    // The revision falls to 0, not to the 1 of a new device, so a reset device is not the same as
    // a newly built one.
    EXPECT_EQ(device.GetDatabaseRevision(), 0u);
    EXPECT_EQ(device.GetObjectSetting(schedule), nullptr);
    // Reset also takes back the support for a type, which deleting its last object does not do.
    EXPECT_FALSE(device.IsObjectTypeSupported(ObjectType::kSchedule));
    EXPECT_FALSE(device.IsPropertyEnabled(schedule, Property::kDescription));
    EXPECT_EQ(device.GetStoredDBValue(schedule, Property::kDescription), nullptr);
    EXPECT_EQ(device.GetObjectState(schedule), nullptr);
    EXPECT_EQ(device.GetAlarmAndEventObject(schedule), nullptr);
    EXPECT_TRUE(device.GetAlarmAndEventPendingQueue().empty());
    EXPECT_TRUE(device.GetEventNotificationListeners().empty());
    EXPECT_TRUE(device.TakePendingReliabilityQueue().empty());
    EXPECT_EQ(device.GetNetworkPort(2), nullptr);
    EXPECT_TRUE(device.GetConfigurationFiles().empty());
    EXPECT_FALSE(device.IsDeviceCommunicationDisabled());
    EXPECT_EQ(device.GetDeviceCommunicationControlEndTime(), 0u);
    // ReadProperty is offered again; the other services keep their bits.
    EXPECT_TRUE(device.IsServiceEnabled(12));
    EXPECT_TRUE(device.IsServiceEnabled(6));
    // The stack interface and the default options stay.
    EXPECT_EQ(device.GetStackInterface(), reinterpret_cast<BACnetInterface*>(&device));
    // The value still comes from the defaults object, which is declared before the device for that
    // reason among others.
    EXPECT_EQ(device.GetOption(BACnetStackDeviceOptions::kWhoIsAttempts), 3u);
}

TEST(BACnetDBDevice, Queues) {
    BACnetDBDevice device(1, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
    // The numbers belong to no object on this device, so the queue takes them without a lookup;
    // the repeated 3 is kept once.
    device.AddToPendingReliabilityQueue(3);
    device.AddToPendingReliabilityQueue(3);
    device.AddToPendingReliabilityQueue(2);
    EXPECT_EQ(device.TakePendingReliabilityQueue(), (std::set<std::uint32_t>{2, 3}));
    // Taking the queue also empties it, so an entry is handed out once.
    EXPECT_TRUE(device.TakePendingReliabilityQueue().empty());

    int destroyed = 0;
    const std::uint32_t input = Id(ObjectType::kAnalogInput, 1);
    ASSERT_TRUE(device.AddObject(input, true, false));
    auto* record = new CountedState(destroyed);
    ASSERT_TRUE(device.SetAlarmAndEventObjectAndTakeControl(input, record));
    device.AddAlarmAndEventToPendingQueue(input, record);
    // Removing takes away just the queue entry: the record stays attached to its object and is not
    // destroyed, as the unchanged counter shows.
    device.RemoveAlarmAndEventFromPendingQueue(input);
    EXPECT_TRUE(device.GetAlarmAndEventPendingQueue().empty());
    EXPECT_EQ(device.GetAlarmAndEventObject(input), record);
    EXPECT_EQ(destroyed, 0);
}

TEST(BACnetDBDevice, ANewInstanceTakesTheDeviceObjectsOverridesAndValues) {
    BACnetDBDevice device(1, ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes());
    ASSERT_TRUE(device.SetPropertyEnabled(Id(ObjectType::kDevice, 1), Property::kDescription, true));
    ASSERT_TRUE(device.SetStoredDBValueAndTakeOwnership(Id(ObjectType::kDevice, 1), Property::kDescription,
                                                        Unsigned(4)));
    // The Device object's identifier contains the instance, so settings and values stored under
    // the old identifier have to move to the new one.
    device.SetDeviceInstance(9);
    const std::uint32_t moved = Id(ObjectType::kDevice, 9);
    // Still a single entry: the object was renamed, not added a second time beside the old one.
    EXPECT_EQ(Objects(device), std::vector<std::uint32_t>{moved});
    EXPECT_TRUE(device.IsPropertyEnabled(moved, Property::kDescription));
    EXPECT_NE(device.GetStoredDBValue(moved, Property::kDescription), nullptr);
    // The value was moved and not copied, so nothing is left under the old identifier.
    EXPECT_EQ(device.GetStoredDBValue(Id(ObjectType::kDevice, 1), Property::kDescription), nullptr);
}

}  // namespace
}  // namespace ZyrBACnetStack
