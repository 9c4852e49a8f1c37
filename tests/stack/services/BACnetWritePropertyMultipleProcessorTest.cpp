#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/app/BACnetSimpleACKPDU.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/network/BACnetPDU.h"
#include "stack/parameters/BACnetWritePropertyMultipleRequest.h"
#include "stack/services/BACnetConfirmedRequestProcessor.h"
#include "stack/services/BACnetWritePropertyMultipleProcessor.h"
#include "tests/stack/services/ServiceTestBed.h"
#include "tests/stack/support/FailNothrowAllocations.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Host = FakePropertyHost;
using Calls = std::vector<std::string>;

// The objects and values of the requests below.
const std::string kAnalogOutput = "0C 00 40 00 01 ";
const std::string kAnalogValue = "0C 00 80 00 01 ";
const std::string kPresentValue42 = "09 55 2E 44 42 28 00 00 2F ";
const std::string kDescriptionB = "09 1C 2E 72 00 62 2F ";
const std::string kOutOfServiceTrue = "09 51 2E 11 2F ";

std::string Specification(const std::string& object, const std::string& values) {
    return object + "1E " + values + "1F ";
}

// The WritePropertyMultiple-Error answer (invoke id 1) with that class and
// code, naming the first failed write attempt.
std::string ErrorAnswer(const std::string& errorClassAndCode, const std::string& attempt) {
    return "50 01 10 0E " + errorClassAndCode + "0F 1E " + attempt + "1F";
}

class WritePropertyMultipleProcessorTest : public ServiceTestBed {
protected:
    WritePropertyMultipleProcessorTest() {
        // Present_Value of the Analog Output is commandable; its Description
        // and the Analog Value's Out_Of_Service and Description are written
        // without a priority.
        const std::uint32_t analogOutput = Id(ObjectType::kAnalogOutput, 1);
        const std::uint32_t analogValue = Id(ObjectType::kAnalogValue, 1);
        for (const auto& [object, property] : {std::pair{analogOutput, 28u}, {analogValue, 28u}, {analogValue, 81u}}) {
            EXPECT_TRUE(database_.SetPropertyEnabled(kDevice, object, property, true));
            EXPECT_TRUE(Device()->SetPropertyWritable(object, property, true));
        }
        host_.Hold(ObjectType::kAnalogOutput, 1, 85, 0.0f);
        host_.Hold(ObjectType::kAnalogOutput, 1, 28, Host::Text{"a"});
        host_.Hold(ObjectType::kAnalogOutput, 1, 81, false);
        host_.Hold(ObjectType::kAnalogValue, 1, 28, Host::Text{"a"});
        host_.Hold(ObjectType::kAnalogValue, 1, 81, false);
    }

    struct Outcome {
        BACnetStackErrorContainer error;
        std::string answer;  // the slot's PDU encoded; empty for none
        Calls sets;
        std::string log;
    };

    // Decodes the request from its octets, as the Confirmed-Request PDU does,
    // and serves it with invoke id 1.
    Outcome Write(const std::string& hex) {
        BACnetWritePropertyMultipleRequest request;
        CodecResult decoded;
        CaptureStackLog([&] { decoded = DecodeValue(request, hex); });
        EXPECT_NE(decoded.octets, 0) << hex;
        // Whatever the slot held is replaced.
        return Serve(&request, new BACnetSimpleACKPDU(15, 9));
    }

    // `slot` is what the outgoing slot holds before.
    Outcome Serve(const BACnetWritePropertyMultipleRequest* request, BACnetPDU* slot) {
        Outcome outcome;
        host_.ClearCalls();
        outcome.log = CaptureStackLog([&] {
            BACnetWritePropertyMultipleProcessor::Process(Callbacks(), Device(), request, 1, &outcome.error, &slot,
                                                          nullptr, &request_);
        });
        const std::unique_ptr<BACnetPDU> answer(slot);
        if (answer != nullptr) {
            EXPECT_TRUE(answer->IsValid());
            outcome.answer = EncodeValue(*answer).hex;
        }
        outcome.sets = host_.CallsStartingWith("Set");
        return outcome;
    }
};

TEST_F(WritePropertyMultipleProcessorTest, WritesInOrderAndStopsAtTheFirstFailure) {
    const struct {
        const char* what;
        std::string request;
        int kind;  // what stays in the error container
        int code;
        std::string answer;
        Calls sets;
    } cases[] = {
        {"two specifications of two values each: written in request order",
         Specification(kAnalogOutput, kPresentValue42 + kDescriptionB) +
             Specification(kAnalogValue, kOutOfServiceTrue + kDescriptionB),
         kNoRecord,
         0,
         "20 01 10",
         // A commandable property without a priority is written at 16,
         // any other at 0.
         {"SetReal 1:1 85 p16 = 42", "SetCharString 1:1 28 p0 = \"b\"", "SetBool 2:1 81 p0 = true",
          "SetCharString 2:1 28 p0 = \"b\""}},
        {"the second of three refused: the first stays, the third is not tried",
         Specification(kAnalogOutput, kPresentValue42 + kOutOfServiceTrue + kDescriptionB),
         kNoRecord,
         0,
         ErrorAnswer("91 02 91 28 ", kAnalogOutput + "19 51 "),
         {"SetReal 1:1 85 p16 = 42"}},
        {"the first refused with an error, the failed value's array index named",
         Specification(kAnalogOutput, "09 57 19 02 2E 44 42 28 00 00 2F " + kDescriptionB),
         kNoRecord,
         0,
         ErrorAnswer("91 02 91 28 ", kAnalogOutput + "19 57 29 02 "),
         {}},
        {"the wildcard instance names no object",
         Specification("0C 00 7F FF FF ", kPresentValue42),
         kNoRecord,
         0,
         ErrorAnswer("91 01 91 1F ", "0C 00 7F FF FF 19 55 "),
         {}},
        {"a priority out of range first: nothing written, Reject 6",
         Specification(kAnalogOutput, "09 55 2E 44 42 28 00 00 2F 39 00 " + kDescriptionB),
         kReject,
         6,
         "60 01 06",
         {}},
        {"a priority out of range after a write: services / invalid-tag",
         Specification(kAnalogOutput, kDescriptionB + "09 55 2E 44 42 28 00 00 2F 39 11 "),
         kNoRecord,
         0,
         ErrorAnswer("91 05 91 39 ", kAnalogOutput + "19 55 "),
         {"SetCharString 1:1 28 p0 = \"b\""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome outcome = Write(c.request);
        ExpectRecord(outcome.error, c.kind, c.code);
        EXPECT_EQ(outcome.answer, c.answer) << outcome.log;
        EXPECT_EQ(outcome.sets, c.sets) << outcome.log;
    }
}

// A host's abort-other (56) is an Abort while nothing is written; after a
// write only the WritePropertyMultiple-Error can tell what stays written.
TEST_F(WritePropertyMultipleProcessorTest, AnAbortBeforeAndAfterAWrite) {
    host_.Refuse(ObjectType::kAnalogOutput, 1, 28, BACnetErrorCode::kAbortOther);
    const Outcome first = Write(Specification(kAnalogOutput, kDescriptionB + kPresentValue42));
    ExpectRecord(first.error, kAbort, 0);
    EXPECT_EQ(first.answer, "71 01 00");
    EXPECT_EQ(first.sets, Calls{"SetCharString 1:1 28 p0 = \"b\""});

    const Outcome later = Write(Specification(kAnalogOutput, kPresentValue42 + kDescriptionB));
    ExpectRecord(later.error, kNoRecord, 0);
    EXPECT_EQ(later.answer, ErrorAnswer("91 00 91 19 ", kAnalogOutput + "19 1C "));
    EXPECT_EQ(later.sets, (Calls{"SetReal 1:1 85 p16 = 42", "SetCharString 1:1 28 p0 = \"b\""}));
}

TEST_F(WritePropertyMultipleProcessorTest, MissingInputsLeaveTheSlotEmpty) {
    const BACnetWritePropertyMultipleRequest invalid;
    for (const BACnetWritePropertyMultipleRequest* request :
         {&invalid, static_cast<const BACnetWritePropertyMultipleRequest*>(nullptr)}) {
        const Outcome outcome = Serve(request, nullptr);
        ExpectRecord(outcome.error, kAbort, 0);
        EXPECT_EQ(outcome.answer, "");
        EXPECT_TRUE(Contains(outcome.log, "write property multiple request does not exist")) << outcome.log;
    }
}

// Through the dispatcher, with memory running out at each allocation in
// turn: every request gets an answer, out-of-resources at the worst, never
// silence.
TEST_F(WritePropertyMultipleProcessorTest, MemoryRunningOutStillAnswers) {
    ASSERT_TRUE(Device()->SetServiceEnabled(BACnetConfirmedServiceChoice::kWritePropertyMultiple, true));
    BACnetConfirmedRequestPDU pdu;
    ASSERT_NE(DecodeValue(pdu, "00 05 01 10 " + Specification(kAnalogOutput, kPresentValue42 + kDescriptionB)).octets,
              0);
    for (std::size_t succeed = 0;; ++succeed) {
        SCOPED_TRACE(succeed);
        BACnetStackErrorContainer error;
        BACnetPDU* slot = nullptr;
        std::size_t refused = 0;
        CaptureStackLog([&] {
            const FailNothrowAllocations fail(succeed);
            BACnetConfirmedRequestProcessor::Process(Callbacks(), Device(), &pdu, nullptr, &request_, &error, &slot);
            refused = fail.Refused();
        });
        const std::unique_ptr<BACnetPDU> answer(slot);
        if (error.IsSet()) {
            // The answer is made from the record.
            continue;
        }
        ASSERT_NE(answer, nullptr);
        EXPECT_TRUE(answer->IsValid());
        if (refused == 0) {
            EXPECT_EQ(answer->GetPDUType(), BACnetPDUType::kSimpleAck);
            break;
        }
    }
    // With no memory at all, the dispatcher's own answer.
    BACnetStackErrorContainer error;
    BACnetPDU* slot = nullptr;
    CaptureStackLog([&] {
        const FailNothrowAllocations fail;
        BACnetConfirmedRequestProcessor::Process(Callbacks(), Device(), &pdu, nullptr, &request_, &error, &slot);
    });
    EXPECT_EQ(slot, nullptr);
    ExpectRecord(error, kAbort, BACnetAbortReasonCode::kOutOfResources);
}

}  // namespace
}  // namespace ZyrBACnetStack
