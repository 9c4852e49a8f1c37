#include "stack/app/BACnetSimpleACKPDU.h"
#include "stack/db/BACnetStackObjectState.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/parameters/BACnetWritePropertyRequest.h"
#include "stack/services/BACnetWritePropertyProcessor.h"
#include "tests/stack/services/ServiceTestBed.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Host = FakePropertyHost;
using Calls = std::vector<std::string>;

constexpr int kError = BACnetStackErrorContainer::kError;

class WritePropertyProcessorTest : public ServiceTestBed {
protected:
    struct Outcome {
        BACnetStackErrorContainer error;
        std::string log;
        Calls sets;
    };

    // Decodes the request from its octets, as the Confirmed-Request PDU does,
    // and serves it.
    Outcome Write(const std::string& hex, const BACnetNetworkParameters* networkParameters) {
        Outcome outcome;
        BACnetWritePropertyRequest request;
        EXPECT_NE(DecodeValue(request, hex).octets, 0) << hex;
        BACnetSimpleACKPDU outgoing(15, 1);
        host_.ClearCalls();
        outcome.log = CaptureStackLog([&] {
            BACnetWritePropertyProcessor::Process(Callbacks(), Device(), &request, &outcome.error, &outgoing,
                                                  networkParameters, nullptr);
        });
        outcome.sets = host_.CallsStartingWith("Set");
        return outcome;
    }
    Outcome Write(const std::string& hex) { return Write(hex, &request_); }
};

TEST_F(WritePropertyProcessorTest, PriorityAndRelinquish) {
    host_.Hold(ObjectType::kAnalogOutput, 1, 85, 0.0f);
    host_.Hold(ObjectType::kAnalogValue, 1, 81, false);
    ASSERT_TRUE(Device()->SetPropertyWritable(Id(ObjectType::kAnalogValue, 1), 81, true));
    struct Case {
        const char* what;
        const char* hex;
        Calls sets;
    } cases[] = {
        // Present_Value of an Analog Output is commandable: 16 without a priority.
        {"commandable, no priority", "0C 00 40 00 01 19 55 3E 44 42 28 00 00 3F", {"SetReal 1:1 85 p16 = 42"}},
        {"commandable, priority 8", "0C 00 40 00 01 19 55 3E 44 42 28 00 00 3F 49 08", {"SetReal 1:1 85 p8 = 42"}},
        {"a relinquish at priority 8", "0C 00 40 00 01 19 55 3E 00 3F 49 08", {"SetNull 1:1 85 p8"}},
        {"not commandable, no priority", "0C 00 80 00 01 19 51 3E 11 3F", {"SetBool 2:1 81 p0 = true"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = Write(c.hex);
        ExpectRecord(outcome.error, kNoRecord, 0);
        EXPECT_EQ(outcome.sets, c.sets) << outcome.log;
    }
}

// A value object with a Priority_Array and a Relinquish_Default is
// commandable: written in service through its priority array, at 16 when
// the request names no priority, never at 6 (minimum on and off times).
TEST_F(WritePropertyProcessorTest, CommandableValueObjectsAreWrittenInService) {
    for (const auto& [type, presentValue] : {std::pair<std::uint16_t, Host::Value>{ObjectType::kAnalogValue, 0.0f},
                                             {ObjectType::kBinaryValue, Host::Enum{0}},
                                             {ObjectType::kMultiStateValue, Host::UInt{1}},
                                             {ObjectType::kIntegerValue, std::int32_t{0}}}) {
        const std::uint32_t object = Id(type, 1);
        if (type != ObjectType::kAnalogValue) {
            ASSERT_TRUE(database_.AddObject(kDevice, object));
        }
        for (const std::uint32_t property : {87u, 104u}) {
            ASSERT_TRUE(database_.SetPropertyEnabled(kDevice, object, property, true));
        }
        host_.Hold(type, 1, 81, false);
        host_.Hold(type, 1, 85, presentValue);
    }
    host_.Hold(ObjectType::kMultiStateValue, 1, 74, Host::UInt{3});
    ASSERT_TRUE(database_.AddObject(kDevice, Id(ObjectType::kAnalogValue, 2)));
    host_.Hold(ObjectType::kAnalogValue, 2, 81, false);
    host_.Hold(ObjectType::kAnalogValue, 2, 85, 0.0f);
    const struct {
        const char* what;
        const char* hex;
        int kind;
        Calls sets;
    } cases[] = {
        {"an Analog Value, no priority",
         "0C 00 80 00 01 19 55 3E 44 42 28 00 00 3F",
         kNoRecord,
         {"SetReal 2:1 85 p16 = 42"}},
        {"a Binary Value", "0C 01 40 00 01 19 55 3E 91 01 3F", kNoRecord, {"SetEnum 5:1 85 p16 = 1"}},
        {"a Multi-state Value", "0C 04 C0 00 01 19 55 3E 21 02 3F", kNoRecord, {"SetUInt 19:1 85 p16 = 2"}},
        {"an Integer Value", "0C 0B 40 00 01 19 55 3E 31 FD 3F", kNoRecord, {"SetInt 45:1 85 p16 = -3"}},
        {"priority 6", "0C 00 80 00 01 19 55 3E 44 42 28 00 00 3F 49 06", kError, {}},
        {"a relinquish at priority 8", "0C 00 80 00 01 19 55 3E 00 3F 49 08", kNoRecord, {"SetNull 2:1 85 p8"}},
        {"an Analog Value without a priority array, in service",
         "0C 00 80 00 02 19 55 3E 44 42 28 00 00 3F",
         kError,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = Write(c.hex);
        ExpectRecord(outcome.error, c.kind, BACnetErrorCode::kWriteAccessDenied);
        EXPECT_EQ(outcome.sets, c.sets) << outcome.log;
    }
}

TEST_F(WritePropertyProcessorTest, Refusals) {
    // Present_Value of an input in service is not writable.
    host_.Hold(ObjectType::kAnalogInput, 1, 81, false);
    const Outcome inService = Write("0C 00 00 00 01 19 55 3E 44 42 28 00 00 3F");
    ExpectRecord(inService.error, kError, 40);
    EXPECT_TRUE(Contains(inService.log,
                         "Error occurred when setting the property for objectType=[analogInput], "
                         "objectInstance=[1], propertyIdentifier=[presentValue]"))
        << inService.log;
    EXPECT_TRUE(inService.sets.empty());

    // The requester's address, when the request came with one, is the
    // value's source; only a write of Value_Source tells.
    ASSERT_TRUE(database_.SetPropertyEnabled(kDevice, Id(ObjectType::kAnalogValue, 1), 433, true));
    const BACnetAbstractSyntaxType null(new BACnetPrimitiveNULL());
    BACnetWritePropertyRequest valueSource(ObjectType::kAnalogValue, 1, 433, &null, false, 0, false, 0);
    BACnetNetworkParameters fromRouter = request_;
    const std::uint8_t sadr[] = {0x0A};
    fromRouter.SetSourceNetwork(9);
    fromRouter.SetSourceAddress(sadr, 1);
    for (const auto& [record, log] : {std::pair{&fromRouter, "Value_Source written without a BACnetValueSource"},
                                      std::pair{&request_, "Value_Source written without a write source"}}) {
        SCOPED_TRACE(log);
        BACnetSimpleACKPDU ack(15, 1);
        BACnetStackErrorContainer error;
        StackLogCapture capture;
        BACnetWritePropertyProcessor::Process(Callbacks(), Device(), &valueSource, &error, &ack, record, nullptr);
        EXPECT_TRUE(capture.Contains(log));
    }

    BACnetWritePropertyRequest invalid;
    BACnetSimpleACKPDU outgoing(15, 1);
    for (BACnetWritePropertyRequest* request : {&invalid, static_cast<BACnetWritePropertyRequest*>(nullptr)}) {
        BACnetStackErrorContainer error;
        StackLogCapture log;
        BACnetWritePropertyProcessor::Process(Callbacks(), Device(), request, &error, &outgoing, &request_, nullptr);
        ExpectRecord(error, kAbort, 0);
        EXPECT_TRUE(log.Contains("write property request does not exist"));
    }
}

// A written Reliability queues a reporting object for evaluation at the next
// tick; a written Present_Value does not.
TEST_F(WritePropertyProcessorTest, ReliabilityIsEvaluatedAgain) {
    struct Reporting : BACnetStackObjectState {};
    const std::uint32_t analogValue = Id(ObjectType::kAnalogValue, 1);
    ASSERT_TRUE(Device()->SetAlarmAndEventObjectAndTakeControl(analogValue, new Reporting()));
    ASSERT_TRUE(database_.SetPropertyEnabled(kDevice, analogValue, 103, true));
    host_.Hold(ObjectType::kAnalogValue, 1, 103, Host::Enum{0});
    host_.Hold(ObjectType::kAnalogValue, 1, 85, 0.0f);
    host_.Hold(ObjectType::kAnalogValue, 1, 81, true);

    ExpectRecord(Write("0C 00 80 00 01 19 55 3E 44 42 28 00 00 3F").error, kNoRecord, 0);
    EXPECT_TRUE(Device()->TakePendingReliabilityQueue().empty());
    const Outcome reliability = Write("0C 00 80 00 01 19 67 3E 91 07 3F");
    ExpectRecord(reliability.error, kNoRecord, 0);
    EXPECT_EQ(reliability.sets, Calls{"SetEnum 2:1 103 p0 = 7"}) << reliability.log;
    EXPECT_EQ(Device()->TakePendingReliabilityQueue(), std::set<std::uint32_t>{analogValue});
}

}  // namespace
}  // namespace ZyrBACnetStack
