#include "stack/db/BACnetObjectTypeTable.h"

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/db/BACnetObjectTypeBehaviour.h"
#include "stack/db/BACnetStackObjectState.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/interface/BACnetInterface.h"
#include "tests/support/StackLogCapture.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using ObjectType = BACnetObjectType;
using Dispatch = BACnetObjectTypeTable::Dispatch;
using ReadStage = BACnetObjectTypeTable::ReadStage;
using WriteStage = BACnetObjectTypeTable::WriteStage;

class RunState : public BACnetStackObjectState {};

// Writes down what the device asks of it; a new object gets a state.
class RecordingBehaviour final : public BACnetObjectTypeBehaviour {
public:
    void CreateState(BACnetDBDevice& device, std::uint32_t objectIdentifier) const override {
        device.SetObjectStateAndTakeControl(objectIdentifier, new RunState());
    }
    void Step(BACnetDBDevice& /*device*/, std::uint32_t objectIdentifier, BACnetStackObjectState* /*state*/,
              const BACnetDeviceLoopPass& /*pass*/) const override {
        calls.push_back("step " + std::to_string(BACnetDBDevice::ObjectTypeOf(objectIdentifier)) + ":" +
                        std::to_string(BACnetDBDevice::InstanceOf(objectIdentifier)));
    }
    void BeginPass(BACnetDBDevice& /*device*/, const BACnetDeviceLoopPass& /*pass*/) const override {
        calls.push_back("begin");
    }
    void DeviceMoved(BACnetDBDevice& /*device*/, std::uint32_t oldInstance, std::uint32_t newInstance) const override {
        calls.push_back("device " + std::to_string(oldInstance) + "->" + std::to_string(newInstance));
    }

    mutable std::vector<std::string> calls;
};

TEST(BACnetObjectTypeTable, RefusesWhatWouldLeaveATypeAmbiguous) {
    const RecordingBehaviour behaviour;
    const RecordingBehaviour other;
    BACnetObjectTypeTable table;
    ASSERT_TRUE(table.Register(ObjectType::kTimer, &behaviour,
                               Dispatch{ReadStage::kBeforeIntrinsicReporting, WriteStage::kBeforeCommonProperties, 3}));
    struct Refusal {
        std::uint16_t type;
        const BACnetObjectTypeBehaviour* behaviour;
        std::uint8_t stepRank;
        const char* line;
    };
    const Refusal refusals[] = {
        {BACnetObjectTypeTable::kTypeCount, &other, 0, "no behaviour can be registered for object type"},
        {0xFFFF, &other, 0, "no behaviour can be registered for object type"},
        {ObjectType::kAnalogInput, nullptr, 0, "no behaviour can be registered for object type=[analogInput]"},
        {ObjectType::kTimer, &behaviour, 0, "object type=[timer] has a behaviour already"},
        {ObjectType::kTimer, &other, 0, "object type=[timer] has a behaviour already"},
        {ObjectType::kSchedule, &other, 3, "object type=[schedule] would share its step rank 3"},
    };
    for (const Refusal& refusal : refusals) {
        ZyrTest::StackLogCapture log;
        EXPECT_FALSE(table.Register(refusal.type, refusal.behaviour, Dispatch{.stepRank = refusal.stepRank}))
            << refusal.line;
        EXPECT_TRUE(log.Contains(refusal.line)) << log.Text();
    }
    // Nothing refused took a place.
    EXPECT_EQ(table.Find(ObjectType::kTimer), &behaviour);
    EXPECT_EQ(table.DispatchOf(ObjectType::kTimer).stepRank, 3u);
    EXPECT_EQ(table.Find(ObjectType::kSchedule), nullptr);
    EXPECT_EQ(table.Find(ObjectType::kAnalogInput), nullptr);
    EXPECT_EQ(table.Find(0xFFFF), nullptr);
    EXPECT_EQ(table.Behaviours().size(), 1u);
}

TEST(BACnetObjectTypeTable, TheStacksRowsGiveEveryTypeItRunsAndLeaveThePlainTypesPlain) {
    BACnetObjectTypeTable table;
    ASSERT_TRUE(BACnetInterface::RegisterObjectTypes(table));
    EXPECT_TRUE(table.IsComplete());
    const std::uint16_t plains[] = {ObjectType::kAnalogInput, ObjectType::kDevice, ObjectType::kFile,
                                    ObjectType::kNetworkPort, ObjectType::kColorTemperature};
    for (const std::uint16_t plain : plains) {
        EXPECT_EQ(table.Find(plain), nullptr) << plain;
    }
    // A type that shares its class with another finds the same behaviour.
    EXPECT_NE(table.Find(ObjectType::kSchedule), nullptr);
    EXPECT_EQ(table.Find(ObjectType::kSchedule), table.Find(ObjectType::kCalendar));
    EXPECT_EQ(table.DispatchOf(ObjectType::kProgram).read, ReadStage::kAfterIntrinsicReporting);
    EXPECT_EQ(table.DispatchOf(ObjectType::kChannel).read, ReadStage::kBeforeIntrinsicReporting);
    EXPECT_EQ(table.DispatchOf(ObjectType::kChannel).write, WriteStage::kAfterIntrinsicReporting);
    // Registering the rows again is refused row by row.
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(BACnetInterface::RegisterObjectTypes(table));
    EXPECT_TRUE(log.Contains("object type=[timer] has a behaviour already"));
}

TEST(BACnetObjectTypeTable, ATypeWithoutItsBehaviourKeepsTheDatabaseFromAddingADevice) {
    const RecordingBehaviour behaviour;
    BACnetObjectTypeTable table;
    {
        ZyrTest::StackLogCapture log;
        EXPECT_FALSE(table.IsComplete());
        EXPECT_TRUE(log.Contains("object type=[timer] has no behaviour: the stack cannot run its objects"));
    }
    BACnetDatabase database{ZyrTest::TestPropertyAccess(), table};
    ZyrTest::StackLogCapture log;
    EXPECT_FALSE(database.AddDevice(7));
    EXPECT_TRUE(log.Contains("device [7] is not added: the stack lacks the behaviour of an object type"));
    EXPECT_EQ(database.GetDevice(7), nullptr);

    BACnetDatabase complete{ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes()};
    EXPECT_TRUE(complete.AddDevice(7));
}

TEST(BACnetObjectTypeTable, APassStepsTypesInRankOrderAndBeginsOncePerBehaviour) {
    const RecordingBehaviour behaviour;
    BACnetObjectTypeTable table;
    // Calendar's rank before Schedule's although its number is lower too;
    // the Timer's rank puts it between them against its number.
    ASSERT_TRUE(table.Register(ObjectType::kSchedule, &behaviour, Dispatch{.stepRank = 9}));
    ASSERT_TRUE(table.Register(ObjectType::kTimer, &behaviour, Dispatch{.stepRank = 5}));
    ASSERT_TRUE(table.Register(ObjectType::kCalendar, &behaviour, Dispatch{.stepRank = 1}));
    ASSERT_TRUE(table.Register(ObjectType::kProgram, &behaviour, Dispatch{}));
    BACnetDBDevice device(3, ZyrTest::TestPropertyAccess(), table);
    for (const std::uint32_t object : {BACnetDBDevice::MakeObjectIdentifier(ObjectType::kSchedule, 1),
                                       BACnetDBDevice::MakeObjectIdentifier(ObjectType::kTimer, 2),
                                       BACnetDBDevice::MakeObjectIdentifier(ObjectType::kCalendar, 3),
                                       BACnetDBDevice::MakeObjectIdentifier(ObjectType::kProgram, 4)}) {
        ASSERT_TRUE(device.AddObject(object, true, true));
    }
    BACnetStackCallbackTable callbacks{};
    device.Loop(100, &callbacks, nullptr, nullptr);
    const std::string schedule = std::to_string(ObjectType::kSchedule);
    const std::string timer = std::to_string(ObjectType::kTimer);
    const std::string calendar = std::to_string(ObjectType::kCalendar);
    // The Program has no rank: its state is never due.
    EXPECT_EQ(behaviour.calls, (std::vector<std::string>{"begin", "step " + calendar + ":3", "step " + timer + ":2",
                                                         "step " + schedule + ":1"}));

    behaviour.calls.clear();
    device.Loop(100, &callbacks, nullptr, nullptr);  // time did not move
    EXPECT_TRUE(behaviour.calls.empty());

    ASSERT_TRUE(device.UpdateObjectIdentifier(BACnetDBDevice::MakeObjectIdentifier(ObjectType::kDevice, 3),
                                              BACnetDBDevice::MakeObjectIdentifier(ObjectType::kDevice, 8)));
    EXPECT_EQ(behaviour.calls, (std::vector<std::string>{"device 3->8"}));
}

}  // namespace
}  // namespace ZyrBACnetStack
