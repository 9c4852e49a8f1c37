/*
 * Checks how the dispatchers for confirmed and unconfirmed requests choose a processor, prepare
 * and complete its reply, and refuse what they cannot serve. Test processors are entered in the
 * confirmed table by namespace-scope objects, before any test runs, and leave what they saw in one
 * shared record that has to be reset before each dispatch. A confirmed dispatch checks its inputs,
 * the request and the device's service bits, then calls the processor and finishes the reply in
 * the way registered with it. The table lasts for the whole program, so a registration made in one
 * test would be seen by the others.
 */
#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetComplexACKPDU.h"
#include "stack/app/BACnetConfirmedRequestPDU.h"
#include "stack/app/BACnetSimpleACKPDU.h"
#include "stack/app/BACnetUnconfirmedRequestPDU.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/services/BACnetConfirmedRequestProcessor.h"
#include "stack/services/BACnetConfirmedServiceProcessorTable.h"
#include "stack/services/BACnetUnconfirmedRequestProcessor.h"
#include "stack/services/BACnetUnconfirmedServiceProcessorTable.h"
#include "tests/stack/services/FakeServiceBodies.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <gtest/gtest.h>

#include <memory>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;
using Reply = BACnetConfirmedServiceProcessor::Reply;
using Completion = BACnetConfirmedServiceProcessor::Completion;

// A short name for the kind expected when a processor has recorded an error itself, beside the
// kinds for an abort and a reject.
constexpr int kError = BACnetStackErrorContainer::kError;

// Test processors on confirmed services the stack never serves itself
// (vtOpen, vtClose, vtData, lifeSafetyOperation), one for each way the
// dispatcher prepares and completes a reply. Each notes what it was given
// and records an error when asked to.
struct Seen {
    const BACnetConfirmedServiceRequest* request = nullptr;
    const BACnetPDU* prepared = nullptr;
    bool refuse = false;
};
Seen seen;

// Notes the reply slot as it stands on entry, which shows whether the dispatcher had put a reply
// there beforehand. The recorded error is class 2, code 32; the tests look for that 32.
void NoteAndMaybeRefuse(const BACnetConfirmedServiceCall& call) {
    seen.request = call.request;
    seen.prepared = *call.reply;
    if (seen.refuse) {
        call.errorContainer->SetError(2, 32);
    }
}

void AnswerItself(const BACnetConfirmedServiceCall& call) {
    // This has to come first, or the record would show the reply made below instead of the slot as
    // it was handed over.
    NoteAndMaybeRefuse(call);
    *call.reply = new BACnetSimpleACKPDU(BACnetConfirmedServiceChoice::kLifeSafetyOperation, 99);
}

// These four cover the ways a reply comes about: made before the call and set valid in any case,
// made before and set valid only without an error, made after the call only without an error, or
// left wholly to the processor. Constructing the object does the registering.
const BACnetConfirmedServiceRegistration kSimpleAckFirst{
    BACnetConfirmedServiceChoice::kVtOpen, {&NoteAndMaybeRefuse, Reply::kSimpleAck, Completion::kSetValid}};
const BACnetConfirmedServiceRegistration kComplexAckFirst{
    BACnetConfirmedServiceChoice::kVtClose, {&NoteAndMaybeRefuse, Reply::kComplexAck, Completion::kSetValidWhenClean}};
const BACnetConfirmedServiceRegistration kSimpleAckAfter{
    BACnetConfirmedServiceChoice::kVtData, {&NoteAndMaybeRefuse, Reply::kNone, Completion::kSimpleAckWhenClean}};
const BACnetConfirmedServiceRegistration kAnswersItself{BACnetConfirmedServiceChoice::kLifeSafetyOperation,
                                                        {&AnswerItself, Reply::kNone, Completion::kNothing}};

class RequestDispatchTest : public ::testing::Test {
protected:
    RequestDispatchTest() {
        // These are bit positions in Protocol_Services_Supported, not service choices. The two
        // agree for 21, 22, 23, 3 and 12, but lifeSafetyOperation is choice 27 and bit 37.
        for (const std::uint32_t bit : {21u, 22u, 23u, 37u, 3u, 12u}) {
            device_.SetServiceEnabled(bit, true);
        }
        seen = {};
    }

    // A valid request of `choice` with invoke id 7.
    static std::unique_ptr<BACnetConfirmedRequestPDU> Request(std::uint32_t choice) {
        auto pdu = std::make_unique<BACnetConfirmedRequestPDU>();
        // The PDU takes the new request over, so it is not deleted here. Invoke id 7 differs from
        // the 99 of AnswerItself and the 1 of the reply put in the slot beforehand, so a reply
        // tells where it came from.
        BACnetConfirmedServiceRequest* request = new FakeConfirmedRequest(choice, FromHex("09 01"));
        EXPECT_TRUE(pdu->SetConfirmedRequestAndTakeControl(5, 7, &request));
        return pdu;
    }

    // Takes each input as a pointer so that a test can leave one out; the shorter form below
    // passes the fixture's own objects.
    BACnetStackErrorContainer Dispatch(BACnetConfirmedRequestPDU* pdu, BACnetPDU** reply,
                                       BACnetStackCallbackTable* callbacks, BACnetDBDevice* device,
                                       BACnetNetworkParameters* networkParameters) {
        BACnetStackErrorContainer error;
        BACnetConfirmedRequestProcessor::Process(callbacks, device, pdu, nullptr, networkParameters, &error, reply);
        return error;
    }
    BACnetStackErrorContainer Dispatch(BACnetConfirmedRequestPDU* pdu, BACnetPDU** reply) {
        return Dispatch(pdu, reply, &callbacks_, &device_, &networkParameters_);
    }

    BACnetStackCallbackTable callbacks_{};
    // Device instance 5, the one addressed by the readProperty request in the refusals. Service
    // bits changed in one test do not reach another, since each test gets a new fixture.
    BACnetDBDevice device_{5, TestPropertyAccess(), ZyrTest::StackObjectTypes()};
    BACnetNetworkParameters networkParameters_;
};

TEST_F(RequestDispatchTest, PreparesAndCompletesTheReply) {
    // 255 stands for no PDU. The rows come in pairs, the same service without and with an error,
    // except the last. Only the first way of completing gives a valid reply despite the error; the
    // second leaves its Complex-ACK not valid, and the third gives none.
    struct Case {
        const char* what;
        std::uint32_t choice;
        bool refuse;
        std::uint8_t preparedType;  // 255: none
        std::uint8_t replyType;     // 255: none
        bool replyValid;
    } cases[] = {
        {"Simple-ACK before, set valid", 21, false, BACnetPDUType::kSimpleAck, BACnetPDUType::kSimpleAck, true},
        {"... also when refused", 21, true, BACnetPDUType::kSimpleAck, BACnetPDUType::kSimpleAck, true},
        {"Complex-ACK before, valid when clean", 22, false, BACnetPDUType::kComplexAck, BACnetPDUType::kComplexAck,
         true},
        {"... not when refused", 22, true, BACnetPDUType::kComplexAck, BACnetPDUType::kComplexAck, false},
        {"Simple-ACK after, when clean", 23, false, 255, BACnetPDUType::kSimpleAck, true},
        {"... none when refused", 23, true, 255, 255, false},
        {"the processor answers itself", 27, false, 255, BACnetPDUType::kSimpleAck, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seen = {};
        // Set after the reset, which would otherwise clear it again.
        seen.refuse = c.refuse;
        const auto pdu = Request(c.choice);
        // Whatever the slot held is replaced.
        BACnetPDU* reply = new BACnetSimpleACKPDU(1, 1);
        const BACnetStackErrorContainer error = Dispatch(pdu.get(), &reply);
        // Takes the reply over at once, so that it is freed even if the ASSERT below leaves the
        // test.
        const std::unique_ptr<BACnetPDU> owned(reply);
        ExpectRecord(error, c.refuse ? kError : kNoRecord, 32);
        // The processor must be given the request inside the PDU, not a copy.
        EXPECT_EQ(seen.request, pdu->GetServiceRequestForChoice(c.choice));
        // Reads through the noted pointer after the dispatch, which works because the prepared
        // reply is the one handed out and `owned` still holds it.
        EXPECT_EQ(seen.prepared == nullptr ? 255 : seen.prepared->GetPDUType(), c.preparedType);
        // An ASSERT, because what follows relies on the type: a reply that is no Simple-ACK is
        // cast to a Complex-ACK unchecked.
        ASSERT_EQ(reply == nullptr ? 255 : reply->GetPDUType(), c.replyType);
        if (reply == nullptr) {
            continue;
        }
        EXPECT_EQ(reply->IsValid(), c.replyValid);
        if (const auto* simpleAck = dynamic_cast<const BACnetSimpleACKPDU*>(reply); simpleAck != nullptr) {
            EXPECT_EQ(simpleAck->GetServiceChoice(), c.choice);
            // 99 shows that the dispatcher left the processor's own reply alone; replies it makes
            // itself carry the request's 7.
            EXPECT_EQ(simpleAck->GetInvokeId(), c.choice == 27 ? 99 : 7);
        } else {
            EXPECT_EQ(static_cast<const BACnetComplexACKPDU*>(reply)->GetInvokeId(), 7);
        }
    }
}

TEST_F(RequestDispatchTest, Refusals) {
    // Choice 21 has a processor and its bit is set, so in the first rows only the missing input
    // can be the cause of the refusal.
    const auto valid = Request(21);
    BACnetConfirmedRequestPDU notDecoded;
    BACnetConfirmedRequestPDU unrecognized;
    BACnetConfirmedRequestPDU trailingOctet;
    BACnetConfirmedRequestPDU getAlarmSummary;
    {
        // Both decodes are meant to fail, and their results are ignored: what matters is the
        // reject each leaves pending in its PDU. 23 is choice 35, which no service has, and the 09
        // follows getAlarmSummary, which takes no parameters. The block ends this log capture
        // before the cases begin theirs.
        StackLogCapture log;
        DecodeValue(unrecognized, "00 05 01 23");
        DecodeValue(trailingOctet, "00 05 01 03 09");
    }
    ExpectDecode(getAlarmSummary, {"getAlarmSummary", "00 05 01 03", 4, nullptr, kNoRecord});
    // A request that never decoded has no reject of its own and becomes an abort with code 0,
    // while a pending reject is passed on with its code: 9 for an unrecognized service, 4 for an
    // invalid tag. getAlarmSummary has its bit set and decodes well, so it gets as far as the
    // search for a processor; the null log means that no text is expected for it.
    struct Case {
        const char* what;
        BACnetConfirmedRequestPDU* pdu;
        bool callbacks;
        bool device;
        bool networkParameters;
        Refusal refusal;
    } cases[] = {
        {"no callback table", valid.get(), false, true, true, {kAbort, 0, "Callback Interface does not exist"}},
        {"no device", valid.get(), true, false, true, {kAbort, 0, "Device does not exist"}},
        {"no request", nullptr, true, true, true, {kAbort, 0, "Incoming confirmed request does not exist"}},
        {"no addressing", valid.get(), true, true, false, {kAbort, 0, "Network parameters does not exist"}},
        {"a request that never decoded",
         &notDecoded,
         true,
         true,
         true,
         {kAbort, 0, "Incoming confirmed request is not valid"}},
        {"its pending reject, unrecognized",
         &unrecognized,
         true,
         true,
         true,
         {kReject, 9, "Incoming confirmed request is not valid"}},
        {"its pending reject, invalid tag",
         &trailingOctet,
         true,
         true,
         true,
         {kReject, 4, "Incoming confirmed request is not valid"}},
        // Offered by the device, but the stack has no processor for it.
        {"getAlarmSummary", &getAlarmSummary, true, true, true, {kReject, 9, nullptr}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BACnetPDU* reply = nullptr;
        BACnetStackErrorContainer error;
        const std::string log = CaptureStackLog([&] {
            error = Dispatch(c.pdu, &reply, c.callbacks ? &callbacks_ : nullptr, c.device ? &device_ : nullptr,
                             c.networkParameters ? &networkParameters_ : nullptr);
        });
        ExpectRecord(error, c.refusal.kind, c.refusal.code);
        ExpectLogged(log, c.refusal.log);
        // The dispatcher makes no PDU for a refusal; it only fills in the error container.
        EXPECT_EQ(reply, nullptr);
    }

    // A service whose bit is clear in Protocol_Services_Supported.
    device_.SetServiceEnabled(12, false);
    BACnetConfirmedRequestPDU readProperty;
    // 4 octets of header, 5 of object identifier and 2 of property identifier make 11. The request
    // is sound, so the cleared bit alone causes the reject.
    ExpectDecode(readProperty, {"readProperty", "00 05 01 0C 0C 02 00 00 05 19 4D", 11, nullptr, kNoRecord});
    BACnetPDU* reply = nullptr;
    BACnetStackErrorContainer error;
    const std::string log = CaptureStackLog([&] { error = Dispatch(&readProperty, &reply); });
    ExpectRefusal({0, "", error}, log,
                  {kReject, 9, "Confirmed Service=[readProperty] is not supported by this device"});
}

TEST(BACnetServiceProcessorTables, Registration) {
    StackLogCapture log;
    const BACnetConfirmedServiceProcessor processor{&NoteAndMaybeRefuse, Reply::kNone, Completion::kNothing};
    // 32 is refused even with a whole processor, and 24 comes with an empty one. For 27 a
    // different processor is refused and leaves the first in place, while registering the same one
    // again succeeds, so repeating a registration does no harm.
    EXPECT_FALSE(BACnetConfirmedServiceProcessorTable::Register(32, processor));
    EXPECT_FALSE(BACnetConfirmedServiceProcessorTable::Register(24, {}));
    EXPECT_FALSE(BACnetConfirmedServiceProcessorTable::Register(27, processor));
    EXPECT_TRUE(
        BACnetConfirmedServiceProcessorTable::Register(27, {&AnswerItself, Reply::kNone, Completion::kNothing}));
    EXPECT_TRUE(log.Contains("confirmed service=[lifeSafetyOperation] has another processor already"));
    EXPECT_TRUE(kAnswersItself.IsRegistered());
    EXPECT_EQ(BACnetConfirmedServiceProcessorTable::Find(24), nullptr);
    // A choice far beyond the table gives null instead of reading outside it.
    EXPECT_EQ(BACnetConfirmedServiceProcessorTable::Find(200), nullptr);

    const auto ignore = [](const BACnetUnconfirmedServiceCall&) {};
    // 15 is one past the last unconfirmed service, 14. Service 10 exists but is offered no
    // function; it must stay without a processor, because the test below expects writeGroup to be
    // unknown to the stack.
    EXPECT_FALSE(BACnetUnconfirmedServiceProcessorTable::Register(15, ignore));
    EXPECT_FALSE(BACnetUnconfirmedServiceProcessorTable::Register(10, nullptr));
    EXPECT_EQ(BACnetUnconfirmedServiceProcessorTable::Find(15), nullptr);
}

// An unconfirmed service has no reply to carry a refusal. Bad inputs are still recorded as an
// abort for the caller, but a service that is not offered or not served only leaves a line in the
// log.
TEST(BACnetUnconfirmedRequestProcessor, RefusalsAreNeverAnswered) {
    BACnetStackCallbackTable callbacks{};
    BACnetDBDevice device(5, TestPropertyAccess(), ZyrTest::StackObjectTypes());
    BACnetNetworkParameters networkParameters;
    BACnetUnconfirmedRequestPDU writeGroup;
    // The PDU takes the new request over. writeGroup is choice 10 here but bit 40 in the device's
    // services.
    ASSERT_TRUE(writeGroup.SetServiceRequestAndTakeControl(new FakeUnconfirmedRequest(10, FromHex("09 01"))));
    BACnetUnconfirmedRequestPDU notDecoded;
    struct Case {
        const char* what;
        BACnetUnconfirmedRequestPDU* pdu;
        bool inputs;
        bool writeGroupOffered;
        int kind;
        const char* log;
    } cases[] = {
        {"missing inputs", &writeGroup, false, true, kAbort, "Callback Interface does not exist"},
        {"a request that never decoded", &notDecoded, true, true, kAbort, "Incoming unconfirmed request is not valid"},
        {"writeGroup while not offered", &writeGroup, true, false, kNoRecord,
         "Unconfirmed Service=[writeGroup] is not supported by this device"},
        {"writeGroup, which the stack does not serve", &writeGroup, true, true, kNoRecord,
         "Unknown Unconfirmed Service=[writeGroup]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set for each row, since the device is shared by all of them and would keep the bit of
        // the row before.
        device.SetServiceEnabled(40, c.writeGroupOffered);
        BACnetUnconfirmedRequestPDU reply;
        BACnetStackErrorContainer error;
        const std::string log = CaptureStackLog([&] {
            BACnetUnconfirmedRequestProcessor::Process(c.inputs ? &callbacks : nullptr, &device, c.pdu,
                                                       &networkParameters, &error, &reply, nullptr);
        });
        ExpectRecord(error, c.kind, 0);
        EXPECT_TRUE(Contains(log, c.log)) << log;
        // Still in its initial state, so there is nothing to send.
        EXPECT_FALSE(reply.IsValid());
    }
}

}  // namespace
}  // namespace ZyrBACnetStack
