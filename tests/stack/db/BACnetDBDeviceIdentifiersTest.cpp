#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/db/BACnetStackObjectState.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/BACnetPrimitiveObjectIdentifier.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/interface/BACnetInterface.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/FakePropertyHost.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Host = FakePropertyHost;
using ObjectType = BACnetObjectType;
using Property = BACnetPropertyIdentifier;

constexpr std::uint32_t kDevice = 9;
constexpr int kError = BACnetStackErrorContainer::kError;

std::uint32_t Id(std::uint16_t type, std::uint32_t instance) {
    return BACnetDBDevice::MakeObjectIdentifier(type, instance);
}

class State : public BACnetStackObjectState {};

BACnetAbstractSyntaxType* Real(float value) {
    return new BACnetAbstractSyntaxType(new BACnetPrimitiveREAL(value));
}

// A device with Analog Input 1 and 2, Analog Value 1 and Event Enrollment 1.
struct IdentifierBed {
    IdentifierBed() : device(kDevice, TestPropertyAccess(), ZyrTest::StackObjectTypes()) {
        for (const std::uint32_t object : {Id(ObjectType::kAnalogInput, 1), Id(ObjectType::kAnalogInput, 2),
                                           Id(ObjectType::kAnalogValue, 1), Id(ObjectType::kEventEnrollment, 1)}) {
            device.AddObject(object);
        }
    }
    // A write offered to the stack-held values alone.
    bool WriteGenerated(std::uint32_t object, std::uint32_t property, BACnetObjectBase* written,
                        BACnetStackErrorContainer& error, std::string* log = nullptr) {
        BACnetAbstractSyntaxType value(written);
        bool ok = false;
        const std::string lines = CaptureStackLog([&] {
            ok = device.SetGeneratedPropertyValue(BACnetDBDevice::ObjectTypeOf(object),
                                                  BACnetDBDevice::InstanceOf(object), property, false, 0, 16, &value,
                                                  &host.Callbacks(), &error, nullptr);
        });
        if (log != nullptr) {
            *log = lines;
        }
        return ok;
    }

    BACnetDBDevice device;
    Host host;
};

// Every refusal leaves every store as it was.
TEST(BACnetDBDeviceIdentifiers, RefusesANewIdentifierThatCannotBe) {
    const std::uint32_t ai1 = Id(ObjectType::kAnalogInput, 1);
    const std::uint32_t deviceObject = Id(ObjectType::kDevice, kDevice);
    const struct {
        const char* what;
        std::uint32_t from;
        std::uint32_t to;
        const char* log;
    } cases[] = {
        {"an identifier in use", ai1, Id(ObjectType::kAnalogInput, 2),
         "Object with type=[analogInput] and instance=[2] already exists"},
        {"its own identifier", ai1, ai1, "Object with type=[analogInput] and instance=[1] already exists"},
        {"another type", ai1, Id(ObjectType::kAnalogOutput, 1),
         "Changing an objects type is not supported in this version of the Zyr BACnet Stack"},
        {"a type the stack does not implement", ai1, Id(128, 1), "Object type=[128] has not been compiled"},
        {"an object that is not there", Id(ObjectType::kAnalogInput, 7), Id(ObjectType::kAnalogInput, 8),
         "Object does not exist"},
        {"the reserved instance", ai1, Id(ObjectType::kAnalogInput, 4194303), "4194303 is a reserved instance number"},
        {"the Device to its own instance", deviceObject, deviceObject,
         "Attempting to change device instance into the same instance"},
        {"another Device", Id(ObjectType::kDevice, 3), Id(ObjectType::kDevice, 4),
         "Invalid device instance, cannot update"},
        {"the Device into another type", deviceObject, Id(ObjectType::kAnalogInput, 5),
         "Cannot change device object into another object type"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        IdentifierBed bed;
        bed.device.AddValueToStoreInDB(ai1, Property::kPresentValue, Real(1.0F));
        bool changed = true;
        const std::string log = CaptureStackLog([&] { changed = bed.device.UpdateObjectIdentifier(c.from, c.to); });
        EXPECT_FALSE(changed);
        EXPECT_TRUE(Contains(log, c.log)) << log;
        EXPECT_EQ(bed.device.GetObjectCount(), 5u);
        EXPECT_TRUE(bed.device.ObjectExists(ai1));
        EXPECT_EQ(bed.device.GetDeviceInstance(), kDevice);
        EXPECT_NE(bed.device.GetStoredDBValue(ai1, Property::kPresentValue), nullptr);
    }
}

// What the device keeps under the old identifier answers under the new one;
// what was stored under the new one is gone.
TEST(BACnetDBDeviceIdentifiers, MovesWhatTheDeviceKeepsToTheNewIdentifier) {
    IdentifierBed bed;
    const std::uint32_t from = Id(ObjectType::kAnalogInput, 2);
    const std::uint32_t to = Id(ObjectType::kAnalogInput, 20);
    auto* state = new State();
    auto* record = new State();
    ASSERT_TRUE(bed.device.SetPropertyEnabled(from, Property::kDescription, true));
    ASSERT_TRUE(bed.device.AddValueToStoreInDB(from, Property::kPresentValue, Real(2.0F)));
    ASSERT_TRUE(bed.device.SetObjectStateAndTakeControl(from, state));
    ASSERT_TRUE(bed.device.SetAlarmAndEventObjectAndTakeControl(from, record));
    bed.device.AddAlarmAndEventToPendingQueue(from, record);
    ASSERT_TRUE(bed.device.AddValueToStoreInDB(to, Property::kDescription, Real(9.0F)));
    const std::uint32_t revision = bed.device.GetDatabaseRevision();

    ASSERT_TRUE(bed.device.UpdateObjectIdentifier(from, to));

    EXPECT_FALSE(bed.device.ObjectExists(from));
    EXPECT_TRUE(bed.device.ObjectExists(to));
    EXPECT_TRUE(bed.device.IsPropertyEnabled(to, Property::kDescription));
    EXPECT_EQ(bed.device.GetObjectState(to), state);
    EXPECT_EQ(bed.device.GetAlarmAndEventObject(to), record);
    EXPECT_EQ(bed.device.GetAlarmAndEventPendingQueue().count(to), 1u);
    EXPECT_NE(bed.device.GetStoredDBValue(to, Property::kPresentValue), nullptr);
    EXPECT_EQ(bed.device.GetStoredDBValue(to, Property::kDescription), nullptr);
    for (const auto* left : {static_cast<const void*>(bed.device.GetObjectState(from)),
                             static_cast<const void*>(bed.device.GetAlarmAndEventObject(from)),
                             static_cast<const void*>(bed.device.GetStoredDBValue(from, Property::kPresentValue)),
                             static_cast<const void*>(bed.device.GetObjectSetting(from))}) {
        EXPECT_EQ(left, nullptr);
    }
    // Counting the change is the write's matter.
    EXPECT_EQ(bed.device.GetDatabaseRevision(), revision);

    ASSERT_TRUE(bed.device.UpdateObjectIdentifier(Id(ObjectType::kDevice, kDevice), Id(ObjectType::kDevice, 77)));
    EXPECT_EQ(bed.device.GetDeviceInstance(), 77u);
    EXPECT_TRUE(bed.device.ObjectExists(Id(ObjectType::kDevice, 77)));
    EXPECT_FALSE(bed.device.ObjectExists(Id(ObjectType::kDevice, kDevice)));
}

std::vector<std::string> objectIdentifierWrites;
bool NoteObjectIdentifierWrite(std::uint32_t deviceInstance, std::uint16_t objectType, std::uint32_t objectInstance,
                               std::uint32_t property, std::uint16_t newType, std::uint32_t newInstance, bool, std::uint32_t,
                               std::uint8_t, std::uint32_t*) {
    objectIdentifierWrites.push_back(std::to_string(deviceInstance) + " " + std::to_string(objectType) + ":" +
                                     std::to_string(objectInstance) + " " + std::to_string(property) + " = " +
                                     std::to_string(newType) + ":" + std::to_string(newInstance));
    return true;
}

// Object_Identifier written: the object moves, Database_Revision counts it
// and the host is told; a change that cannot be made is refused, never
// answered as written.
TEST(BACnetDBDeviceIdentifiers, WritesTheObjectIdentifier) {
    IdentifierBed bed;
    objectIdentifierWrites.clear();
    bed.host.Callbacks().CallbackSetPropertyObjectIdentifier = NoteObjectIdentifierWrite;
    const std::uint32_t revision = bed.device.GetDatabaseRevision();
    BACnetStackErrorContainer error;
    EXPECT_TRUE(bed.WriteGenerated(Id(ObjectType::kAnalogInput, 1), Property::kObjectIdentifier,
                                   new BACnetPrimitiveObjectIdentifier(ObjectType::kAnalogInput, 5), error));
    EXPECT_TRUE(bed.device.ObjectExists(Id(ObjectType::kAnalogInput, 5)));
    EXPECT_EQ(bed.device.GetDatabaseRevision(), revision + 1);
    EXPECT_EQ(objectIdentifierWrites, std::vector<std::string>{"9 0:1 75 = 0:5"});

    const struct {
        const char* what;
        BACnetObjectBase* written;
        int kind;
        int code;
        const char* log;
    } refusals[] = {
        {"a character string is left to the host", new BACnetPrimitiveCharSTRING("AI"), kNoRecord, 0,
         "Trying to set the objectIdentifier with a value that is not an objectIdentifier"},
        {"the reserved instance", new BACnetPrimitiveObjectIdentifier(ObjectType::kAnalogInput, 4194303), kError,
         BACnetErrorCode::kValueOutOfRange, "Cannot set the objectIdentifier to the reserved instance=[4194303]"},
        {"another type", new BACnetPrimitiveObjectIdentifier(ObjectType::kAnalogOutput, 6), kError,
         BACnetErrorCode::kValueOutOfRange, "Changing an objects type"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.what);
        BACnetStackErrorContainer refused;
        std::string log;
        EXPECT_FALSE(bed.WriteGenerated(Id(ObjectType::kAnalogInput, 2), Property::kObjectIdentifier, c.written,
                                        refused, &log));
        ExpectRecord(refused, c.kind, c.code);
        EXPECT_TRUE(Contains(log, c.log)) << log;
        EXPECT_TRUE(bed.device.ObjectExists(Id(ObjectType::kAnalogInput, 2)));
    }
    EXPECT_EQ(bed.device.GetDatabaseRevision(), revision + 1);
}

// The Device object of a device with its stack interface is renamed through
// it; an instance that a local device has already is refused.
TEST(BACnetDBDeviceIdentifiers, RenamesTheDeviceThroughTheStackInterface) {
    BACnetInterface stack;
    ASSERT_TRUE(stack.AddDevice(5));
    ASSERT_TRUE(stack.GetDatabase()->AddDevice(6));
    BACnetDBDevice* device = stack.GetDatabase()->GetDevice(5);
    ASSERT_NE(device, nullptr);
    Host host;
    const std::uint32_t revision = device->GetDatabaseRevision();
    const auto rename = [&](std::uint32_t instance, BACnetStackErrorContainer& error) {
        BACnetAbstractSyntaxType value(new BACnetPrimitiveObjectIdentifier(ObjectType::kDevice, instance));
        bool ok = false;
        CaptureStackLog([&] {
            ok = device->SetGeneratedPropertyValue(ObjectType::kDevice, device->GetDeviceInstance(),
                                                   Property::kObjectIdentifier, false, 0, 16, &value, &host.Callbacks(),
                                                   &error, nullptr);
        });
        return ok;
    };
    for (const std::uint32_t taken : {5u, 6u}) {
        SCOPED_TRACE(taken);
        BACnetStackErrorContainer error;
        EXPECT_FALSE(rename(taken, error));
        ExpectRecord(error, kError, BACnetErrorCode::kDuplicateObjectId);
        EXPECT_EQ(device->GetDeviceInstance(), 5u);
    }
    BACnetStackErrorContainer error;
    EXPECT_TRUE(rename(7, error));
    EXPECT_EQ(stack.GetDatabase()->GetDevice(7), device);
    EXPECT_TRUE(device->ObjectExists(Id(ObjectType::kDevice, 7)));
    EXPECT_EQ(device->GetDatabaseRevision(), revision + 1);
}

// A Device object the device lists, of another device, is no place to move
// the device's own to: the rename is refused and both stay.
TEST(BACnetDBDeviceIdentifiers, KeepsADeviceObjectItListsWhenTheDeviceIsRenamed) {
    BACnetInterface stack;
    ASSERT_TRUE(stack.AddDevice(5));
    BACnetDBDevice* device = stack.GetDatabase()->GetDevice(5);
    ASSERT_NE(device, nullptr);
    const std::uint32_t listed = Id(ObjectType::kDevice, 6);
    ASSERT_TRUE(device->AddObject(listed));
    Host host;
    BACnetAbstractSyntaxType value(new BACnetPrimitiveObjectIdentifier(ObjectType::kDevice, 6));
    BACnetStackErrorContainer error;
    std::string log = CaptureStackLog([&] {
        EXPECT_FALSE(device->SetGeneratedPropertyValue(ObjectType::kDevice, 5, Property::kObjectIdentifier, false, 0,
                                                       16, &value, &host.Callbacks(), &error, nullptr));
    });
    ExpectRecord(error, kError, BACnetErrorCode::kDuplicateObjectId);
    EXPECT_TRUE(Contains(log, "Object of type=[device] and instance=[6] already exists")) << log;
    log = CaptureStackLog([&] { EXPECT_FALSE(stack.GetDatabase()->UpdateDeviceInstance(5, 6)); });
    EXPECT_TRUE(Contains(log, "Object with type=[device] and instance=[6] already exists")) << log;
    EXPECT_EQ(device->GetDeviceInstance(), 5u);
    EXPECT_EQ(stack.GetDatabase()->GetDevice(5), device);
    EXPECT_TRUE(device->ObjectExists(Id(ObjectType::kDevice, 5)));
    EXPECT_TRUE(device->ObjectExists(listed));
}

// The properties every type shares: Notification_Class must name a
// Notification Class where events are sent; Backup_Failure_Timeout is the
// device's own.
TEST(BACnetDBDeviceIdentifiers, ChecksTheValuesTheDeviceKeeps) {
    IdentifierBed bed;
    const std::uint32_t ai1 = Id(ObjectType::kAnalogInput, 1);
    const std::uint32_t enrollment = Id(ObjectType::kEventEnrollment, 1);
    const std::uint32_t deviceObject = Id(ObjectType::kDevice, kDevice);
    const struct {
        const char* what;
        std::uint32_t object;
        std::uint32_t property;
        std::uint32_t number;
        bool ok;
        int kind;
    } cases[] = {
        {"an Event Enrollment naming no class", enrollment, Property::kNotificationClass, 4, false, kError},
        {"an object without a record is not checked", ai1, Property::kNotificationClass, 4, false, kNoRecord},
        {"Backup_Failure_Timeout 65535", deviceObject, Property::kBackupFailureTimeout, 65535, true, kNoRecord},
        {"Backup_Failure_Timeout 65536", deviceObject, Property::kBackupFailureTimeout, 65536, false, kError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BACnetStackErrorContainer error;
        EXPECT_EQ(bed.WriteGenerated(c.object, c.property, new BACnetPrimitiveUINT(c.number), error), c.ok);
        ExpectRecord(error, c.kind, BACnetErrorCode::kValueOutOfRange);
    }
    EXPECT_EQ(bed.device.GetBackupFailureTimeout(), 65535);

    BACnetStackErrorContainer error;
    ASSERT_TRUE(bed.device.SetAlarmAndEventObjectAndTakeControl(ai1, new State()));
    EXPECT_FALSE(bed.WriteGenerated(ai1, Property::kNotificationClass, new BACnetPrimitiveUINT(4), error));
    ExpectRecord(error, kError, BACnetErrorCode::kValueOutOfRange);
    bed.device.AddObject(Id(ObjectType::kNotificationClass, 4));
    BACnetStackErrorContainer named;
    EXPECT_FALSE(bed.WriteGenerated(ai1, Property::kNotificationClass, new BACnetPrimitiveUINT(4), named));
    ExpectRecord(named, kNoRecord, 0);
    // A number beyond the 22 bits of an instance names no class, not the
    // class of its low bits.
    BACnetStackErrorContainer beyond;
    EXPECT_FALSE(bed.WriteGenerated(ai1, Property::kNotificationClass, new BACnetPrimitiveUINT(4194304 + 4), beyond));
    ExpectRecord(beyond, kError, BACnetErrorCode::kValueOutOfRange);
}

// A Schedule's or Timer's write reaches what the stack keeps; a write that
// changes nothing is not reported as done.
TEST(BACnetDBDeviceIdentifiers, WritesThroughPropertyReferences) {
    IdentifierBed bed;
    const std::uint32_t av1 = Id(ObjectType::kAnalogValue, 1);
    ASSERT_TRUE(bed.device.SetPropertyWritable(av1, Property::kPresentValue, true));
    using Reference = BACnetDBDevice::PropertyReference;
    const Reference presentValue{4194303, ObjectType::kAnalogValue, 1, Property::kPresentValue, false, 0};
    const Reference ownDevice{kDevice, ObjectType::kAnalogValue, 1, Property::kPresentValue, false, 0};
    const BACnetPrimitiveREAL value(42.0F);
    EXPECT_TRUE(bed.device.WriteValueToPropertyReferences({presentValue, ownDevice}, &value, 8, &bed.host.Callbacks()));
    const BACnetAbstractSyntaxType* stored = bed.device.GetStoredDBValue(av1, Property::kPresentValue);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(EncodeValue(*stored).hex, "44 42 28 00 00");

    const struct {
        const char* what;
        Reference reference;
        const char* log;
    } failures[] = {
        {"an object the device does not have",
         {4194303, ObjectType::kAnalogValue, 9, Property::kPresentValue, false, 0},
         "objectType=[analogValue] objectInstance=[9] propertyIdentifier=[presentValue] was not written, "
         "errorClass=[object] errorCode=[unknownObject]"},
        {"a property that is not writable",
         {4194303, ObjectType::kAnalogInput, 1, Property::kPresentValue, false, 0},
         "objectType=[analogInput] objectInstance=[1] propertyIdentifier=[presentValue] was not written, "
         "errorClass=[property] errorCode=[writeAccessDenied]"},
        {"another device",
         {12, ObjectType::kAnalogValue, 1, Property::kPresentValue, false, 0},
         "deviceInstance=[12] objectType=[analogValue] objectInstance=[1] is on another device"},
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.what);
        bool written = true;
        const std::string log = CaptureStackLog([&] {
            written = bed.device.WriteValueToPropertyReferences({presentValue, c.reference}, &value, 8,
                                                                &bed.host.Callbacks());
        });
        EXPECT_FALSE(written);
        EXPECT_TRUE(Contains(log, c.log)) << log;
    }
    EXPECT_FALSE(bed.device.WriteValueToPropertyReferences({}, &value, 8, &bed.host.Callbacks()));
}

// A stored value is replaced, never created.
TEST(BACnetDBDeviceIdentifiers, ReplacesOnlyAStoredValue) {
    IdentifierBed bed;
    const std::uint32_t av1 = Id(ObjectType::kAnalogValue, 1);
    const std::uint32_t ai1 = Id(ObjectType::kAnalogInput, 1);
    ASSERT_TRUE(bed.device.AddValueToStoreInDB(av1, Property::kPresentValue, Real(1.0F)));
    const struct {
        const char* what;
        std::uint32_t object;
        std::uint32_t property;
        const char* log;
    } refusals[] = {
        {"an object without stored values", ai1, Property::kPresentValue,
         "Object does not have values stored in the stack memory"},
        {"a property never stored", av1, Property::kDescription,
         "Object does not have a value for property=[description] in the stack memory"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<BACnetAbstractSyntaxType> value(Real(3.0F));
        bool replaced = true;
        const std::string log =
            CaptureStackLog([&] { replaced = bed.device.SetStoredDBValue(c.object, c.property, value.get()); });
        EXPECT_FALSE(replaced);
        EXPECT_TRUE(Contains(log, c.log)) << log;
    }
    BACnetAbstractSyntaxType invalid;
    EXPECT_TRUE(Contains(CaptureStackLog([&] { bed.device.SetStoredDBValue(av1, Property::kPresentValue, &invalid); }),
                         "Value does not valid"));
    EXPECT_TRUE(bed.device.SetStoredDBValue(av1, Property::kPresentValue, Real(3.0F)));
    EXPECT_EQ(EncodeValue(*bed.device.GetStoredDBValue(av1, Property::kPresentValue)).hex, "44 40 40 00 00");
}

}  // namespace
}  // namespace ZyrBACnetStack
