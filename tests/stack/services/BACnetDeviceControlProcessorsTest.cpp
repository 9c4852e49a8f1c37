/*
 * Drives the DeviceCommunicationControl and ReinitializeDevice processors with requests decoded
 * from hex and checks the recorded error, the captured log, the device state and what the host
 * callbacks were handed. ControlHost is the host: its answers, clock and call list are static, and
 * building its callback table resets them, so a test sets its answers after that table exists.
 * Control runs a communication request directly, while ReinitializeBed wires up a stack with a
 * recording data link, which its processor needs. MayInitiate then asks the send gate what the
 * resulting device state means for an outgoing message.
 */
#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetAPDUFactory.h"
#include "stack/app/BACnetApplicationEntry.h"
#include "stack/app/BACnetRespondingStateMachine.h"
#include "stack/app/BACnetSimpleACKPDU.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetDeviceEnumerations.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/network/BACnetDataLink.h"
#include "stack/network/BACnetDeviceCommunicationGate.h"
#include "stack/network/BACnetNetworkLayer.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetPacket.h"
#include "stack/network/BACnetStackNetworkPortBase.h"
#include "stack/parameters/BACnetDeviceCommunicationControlRequest.h"
#include "stack/parameters/BACnetReinitializeDeviceRequest.h"
#include "stack/sc/BACnetStackNetworkPortSC.h"
#include "stack/services/BACnetApplicationServicesBinding.h"
#include "stack/services/BACnetDeviceCommunicationControlProcessor.h"
#include "stack/services/BACnetReinitializeDeviceProcessor.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/RecordingDataLink.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

constexpr std::uint32_t kDevice = 100;
// Shorthand for the unqualified use in the case tables, held as an int like the kind column it is
// stored in.
constexpr int kError = BACnetStackErrorContainer::kError;

// The host behind the device-control callbacks: its answer, the error code
// it leaves (none: it leaves the preset one) and what it was handed.
struct ControlHost {
    // The callbacks are plain function pointers without a context argument, so whatever they
    // answer or record has to live in static members. That makes the values shared between tests,
    // and Table() is what separates one test from the next.
    static inline bool answer = true;
    static inline std::optional<std::uint32_t> errorCode;
    static inline std::vector<std::string> calls;
    static inline std::uint64_t now = 1000;
    static inline bool prepareAnswer = true;
    static inline bool completeAnswer = true;

    // Keeps a null password apart from an empty one: null with length 0 becomes "null/0", while a
    // non-null pointer with length 0 becomes an empty string. The text is taken by its length, so
    // no terminator is needed.
    static std::string Password(const char* password, std::uint32_t length) {
        return password == nullptr ? "null/" + std::to_string(length) : std::string(password, length);
    }
    static bool Communication(std::uint32_t device, std::uint8_t enableDisable, const char* password,
                              std::uint32_t length, bool hasDuration, std::uint16_t minutes, std::uint32_t* code) {
        // The entry is written before errorCode is applied, so it shows the value the processor
        // had placed in code. A missing duration is written as "-", which keeps it distinct from a
        // duration of 0 minutes.
        calls.push_back("DCC " + std::to_string(device) + " " + std::to_string(enableDisable) + " " +
                        Password(password, length) + " " + (hasDuration ? std::to_string(minutes) : "-") + " preset " +
                        std::to_string(*code));
        // The code is written whatever the answer is. Left empty, the processor gets its own
        // preset back: 26 here, which it reports as a password failure, but 84 for
        // ReinitializeDevice, which it does not accept as an error.
        if (errorCode) {
            *code = *errorCode;
        }
        return answer;
    }
    static bool Reinitialize(std::uint32_t device, std::uint32_t state, const char* password, std::uint32_t length,
                             std::uint32_t* code) {
        calls.push_back("Reinitialize " + std::to_string(device) + " " + std::to_string(state) + " " +
                        Password(password, length) + " preset " + std::to_string(*code));
        if (errorCode) {
            *code = *errorCode;
        }
        return answer;
    }
    // Reading the clock leaves no entry in calls, so tests can compare the list or its size
    // without counting how often the processors or the gate look at the time.
    static std::uint64_t Now() { return now; }
    static bool PrepareBackup(std::uint32_t) { return Note("PrepareBackup", prepareAnswer); }
    static bool CompleteBackup(std::uint32_t) { return Note("CompleteBackup", completeAnswer); }
    static bool PrepareRestore(std::uint32_t) { return Note("PrepareRestore", prepareAnswer); }
    // The aborted flag is part of the recorded text, which is how the backup test tells a normal
    // end of a restore from an aborted one.
    static bool CompleteRestore(std::uint32_t, bool aborted) {
        return Note(aborted ? "CompleteRestore aborted" : "CompleteRestore", completeAnswer);
    }
    static bool Note(const char* call, bool result) {
        calls.emplace_back(call);
        return result;
    }

    // Every device-control callback of the host.
    static BACnetStackCallbackTable Table() {
        // The reset comes with the table, so answers set before this call are lost.
        // ReinitializeBed calls it in its constructor, hence tests change answer, errorCode or now
        // only once the bed is built.
        answer = true;
        errorCode.reset();
        calls.clear();
        now = 1000;
        prepareAnswer = true;
        completeAnswer = true;
        // Starts value-initialised and fills in the device-control entries.
        // CallbackSetPropertyUInt is not among them, which matters for pending network numbers: a
        // test that needs the host to hear of one installs it itself.
        BACnetStackCallbackTable table{};
        table.CallbackDeviceCommunicationControl = &Communication;
        table.CallbackReinitializeDevice = &Reinitialize;
        table.CallbackGetSystemTime = &Now;
        table.CallbackPrepareBackup = &PrepareBackup;
        table.CallbackCompleteBackup = &CompleteBackup;
        table.CallbackPrepareRestore = &PrepareRestore;
        table.CallbackCompleteRestore = &CompleteRestore;
        return table;
    }
};

// The outcome of one DeviceCommunicationControl.
struct Controlled {
    BACnetStackErrorContainer error;
    std::string log;
};

// Decodes first and captures the log around Process alone, so a log text found in the outcome
// comes from the processor and not from the decoder. The acknowledgement object is required by
// Process but is dropped here; success is read from an unset error.
Controlled Control(BACnetStackCallbackTable& callbacks, BACnetDBDevice& device, const std::string& hex) {
    const auto request = DecodedWhole<BACnetDeviceCommunicationControlRequest>(hex);
    BACnetSimpleACKPDU ack;
    Controlled outcome;
    outcome.log = CaptureStackLog([&] {
        BACnetDeviceCommunicationControlProcessor::Process(&callbacks, &device, &request, &outcome.error, &ack);
    });
    return outcome;
}

// Whether the device may send a Who-Is now, by the gate of the send paths.
bool MayInitiate(BACnetDBDevice& device, const BACnetStackCallbackTable& callbacks) {
    BACnetPacket packet;
    packet.SetAPDUFactory(&BACnetAPDUFactory);
    // Version 1, a control octet of 0, then an unconfirmed request (10) with service choice 8,
    // Who-Is. Decode has to consume the four octets, otherwise the gate would be judging something
    // other than a Who-Is.
    const Octets whoIs = FromHex("01 00 10 08");
    EXPECT_EQ(packet.Decode(whoIs.data(), 4, nullptr), 4);
    // Starts as false, so a lambda that did not run would read as a refusal. AllowsSend can also
    // change the device: once the end time is reached it ends the disabled state, so calling this
    // helper is not a pure query.
    bool allowed = false;
    CaptureStackLog([&] {
        allowed = BACnetDeviceCommunicationGate::AllowsSend(&device, &callbacks, packet, {"Test", "Send"});
    });
    return allowed;
}

TEST(BACnetDeviceCommunicationControlProcessor, TheHostDecidesWithThePassword) {
    BACnetStackCallbackTable callbacks = ControlHost::Table();
    BACnetDBDevice device(kDevice, TestPropertyAccess(), ZyrTest::StackObjectTypes());
    // disable-initiation for 60 minutes with "secret".
    const Controlled accepted = Control(callbacks, device, "09 3C 19 02 2D 07 00 73 65 63 72 65 74");
    EXPECT_FALSE(accepted.error.IsSet());
    EXPECT_EQ(accepted.log, "");
    // The entry reads device 100, state 2, the password, 60 minutes and the preset code 26. The
    // preset shows that the processor fills in a password failure before asking, ready for a host
    // that refuses without naming a code.
    EXPECT_EQ(ControlHost::calls, std::vector<std::string>{"DCC 100 2 secret 60 preset 26"});
    EXPECT_TRUE(device.IsDeviceCommunicationInitiationDisabled());
    // The duration arrives in minutes and the clock counts seconds: 60 * 60 = 3600 on top of the
    // clock's 1000 gives 4600.
    EXPECT_EQ(device.GetDeviceCommunicationControlEndTime(), 1000u + 3600u);

    // The gate holds initiation back until the host's clock reaches the end.
    EXPECT_FALSE(MayInitiate(device, callbacks));
    // One second before the end still blocks; at 4600 exactly the message passes, so the end time
    // itself no longer belongs to the disabled period.
    ControlHost::now = 4599;
    EXPECT_FALSE(MayInitiate(device, callbacks));
    ControlHost::now = 4600;
    EXPECT_TRUE(MayInitiate(device, callbacks));
    // Checked after the gate has let a message through, since the device state is seen to be
    // cleared by then and not merely ignored by the gate.
    EXPECT_FALSE(device.IsDeviceCommunicationInitiationDisabled());

    // Without a duration the state lasts until an enable; with 0 minutes it
    // ends at the next message sent.
    ControlHost::calls.clear();
    EXPECT_FALSE(Control(callbacks, device, "19 02").error.IsSet());
    // An end time of 0 stands for no end at all, which is why the gate still refuses when the
    // clock has moved on to 1000000.
    EXPECT_EQ(device.GetDeviceCommunicationControlEndTime(), 0u);
    ControlHost::now = 1'000'000;
    EXPECT_FALSE(MayInitiate(device, callbacks));
    // State 0 is enable, and it lifts a disable that has no end time without waiting for the gate
    // to be asked.
    EXPECT_FALSE(Control(callbacks, device, "19 00").error.IsSet());
    EXPECT_FALSE(device.IsDeviceCommunicationInitiationDisabled());
    EXPECT_TRUE(MayInitiate(device, callbacks));
    EXPECT_FALSE(Control(callbacks, device, "09 00 19 02").error.IsSet());
    // Zero minutes gives 1000000 + 0, the current time, and not the 0 that means no end. The gate
    // compares it with a clock that has already reached it, so the very next message ends the
    // state.
    EXPECT_EQ(device.GetDeviceCommunicationControlEndTime(), 1'000'000u);
    EXPECT_TRUE(MayInitiate(device, callbacks));
    // An absent password reaches the host as none.
    EXPECT_EQ(ControlHost::calls,
              (std::vector<std::string>{"DCC 100 2 null/0 - preset 26", "DCC 100 0 null/0 - preset 26",
                                        "DCC 100 2 null/0 0 preset 26"}));
}

TEST(BACnetDeviceCommunicationControlProcessor, Refusals) {
    // One row per reason to refuse. setUp changes the callback table or the host's answer and may
    // be null; errorClass and code are what the error record must hold, and log is a fragment of
    // the expected text.
    const struct {
        const char* what;
        void (*setUp)(BACnetStackCallbackTable&);
        const char* request;
        int errorClass;
        int code;
        // Tells refusals the processor makes on its own from those the host makes. The missing
        // clock, the deprecated value and the missing callback must be settled with no call to the
        // host.
        bool hostAsked;
        const char* log;
    } cases[] = {
        {"a duration without a clock", [](BACnetStackCallbackTable& c) { c.CallbackGetSystemTime = nullptr; },
         "09 05 19 00", 5, 45, false,
         "The device does not have a clock and the 'Time Duration' parameter is not set to 'indefinite'"},
        {"the deprecated disable", nullptr, "19 01", 5, 29, false, "deprecated value DISABLE"},
        {"no host callback", [](BACnetStackCallbackTable& c) { c.CallbackDeviceCommunicationControl = nullptr; },
         "19 02", 4, 26, false, "refusing DeviceCommunicationControl rather than applying it unauthenticated"},
        {"the host says no", [](BACnetStackCallbackTable&) { ControlHost::answer = false; }, "19 02", 4, 26, true,
         "CallbackDeviceCommunicationControl responded with errorClass=[security], errorCode=[passwordFailure]"},
        {"the host says no with its own code",
         [](BACnetStackCallbackTable&) {
             // The host supplies only a code, and the processor adds the class: 45 goes out under
             // class 5 (services), while the preset 26 goes out under class 4 (security).
             ControlHost::answer = false;
             ControlHost::errorCode = 45;
         },
         "19 02", 5, 45, true, "responded with errorClass=[services], errorCode=[optionalFunctionalityNotSupported]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new table per row resets the static answers and the call list. It has to come before
        // setUp, or the row's own answers would be wiped and the call count would include earlier
        // rows.
        BACnetStackCallbackTable callbacks = ControlHost::Table();
        if (c.setUp != nullptr) {
            c.setUp(callbacks);
        }
        BACnetDBDevice device(kDevice, TestPropertyAccess(), ZyrTest::StackObjectTypes());
        const Controlled refused = Control(callbacks, device, c.request);
        ExpectRecord(refused.error, BACnetStackErrorContainer::kError, c.code);
        EXPECT_EQ(refused.error.GetErrorClass(), c.errorClass);
        EXPECT_EQ(ControlHost::calls.size(), c.hostAsked ? 1u : 0u);
        EXPECT_TRUE(Contains(refused.log, c.log)) << refused.log;
        // A refusal must leave the device as it was. This carries weight for the "19 02" rows,
        // which would have disabled initiation had they been applied.
        EXPECT_FALSE(device.IsDeviceCommunicationInitiationDisabled());
    }

    BACnetStackCallbackTable callbacks = ControlHost::Table();
    BACnetDBDevice device(kDevice, TestPropertyAccess(), ZyrTest::StackObjectTypes());
    // Default-constructed and therefore not valid. Process is given a real pointer here and still
    // reports that the request does not exist, recording an abort with reason 0 instead of an
    // error.
    const BACnetDeviceCommunicationControlRequest invalid;
    BACnetSimpleACKPDU ack;
    BACnetStackErrorContainer error;
    EXPECT_TRUE(Contains(CaptureStackLog([&] {
                             BACnetDeviceCommunicationControlProcessor::Process(&callbacks, &device, &invalid, &error,
                                                                                &ack);
                         }),
                         "deviceCommunicationControlRequest does not exist"));
    ExpectRecord(error, kAbort, 0);
}

// A device, its host and the way back to the requester.
class ReinitializeBed {
public:
    // Building the table resets ControlHost, so a bed also marks the start of a clean call list.
    // The wiring runs from the inside out: the state machine gets the services, the entry gets the
    // state machine, and the data link gets the entry.
    ReinitializeBed()
        : callbacks_(ControlHost::Table()), device_(kDevice, TestPropertyAccess(), ZyrTest::StackObjectTypes()) {
        // EXPECT is used because googletest's fatal ASSERT macros cannot be used in a constructor.
        EXPECT_TRUE(machine_.InitializeServices(&callbacks_, &services_));
        entry_.InitializeServices(&database_, &services_, &machine_, nullptr);
        EXPECT_TRUE(dataLink_.InitializeServices(&callbacks_, &database_, &networkLayer_, &entry_, &BACnetAPDUFactory));
        networkParameters_.SetNetworkType(BACnetPacket::kNetworkTypeSC);
        // The same number that Reinitialize passes to Process.
        networkParameters_.SetInvokeId(7);
    }

    // Process is given the address of this table on each call, so a test can remove or add a
    // callback after the bed is built and the next request sees it.
    BACnetStackCallbackTable& Callbacks() { return callbacks_; }
    BACnetDBDevice& Device() { return device_; }
    // What the recording data link was asked to send. ReinitializeDevice has no acknowledgement
    // parameter in Process, so tests look here to confirm that a refused request produced no
    // reply.
    const std::vector<std::string>& Sent() const { return dataLink_.sent; }

    struct Outcome {
        BACnetStackErrorContainer error;
        std::string log;
    };
    // decodeLog is the text the decoder is expected to log for this hex. Decoding happens outside
    // the capture, so such a notice does not appear in the outcome's log.
    Outcome Reinitialize(const std::string& hex, const char* decodeLog = nullptr) {
        const auto request = DecodedWhole<BACnetReinitializeDeviceRequest>(hex, decodeLog);
        Outcome outcome;
        outcome.log = CaptureStackLog([&] {
            BACnetReinitializeDeviceProcessor::Process(&callbacks_, &device_, 7, &request, &dataLink_,
                                                       &networkParameters_, &outcome.error);
        });
        return outcome;
    }

private:
    // Declared before the objects that are handed its address. Members are destroyed in reverse
    // order, so the data link, state machine and entry go before the table, and the data link
    // before the entry.
    BACnetStackCallbackTable callbacks_;
    BACnetDBDevice device_;
    BACnetDatabase database_{TestPropertyAccess(), ZyrTest::StackObjectTypes()};
    BACnetNetworkLayer networkLayer_;
    const BACnetApplicationServicesBinding services_{};
    BACnetRespondingStateMachine machine_;
    BACnetApplicationEntry entry_;
    RecordingDataLink dataLink_;
    BACnetNetworkParameters networkParameters_;
};

TEST(BACnetReinitializeDeviceProcessor, TheHostDecidesAndActs) {
    ReinitializeBed bed;
    // Disabled with end time 0, so the state cannot run out during the test. When it is found
    // enabled later, the accepted request must have done that.
    bed.Device().SetDeviceCommunicationControl(BACnetEnableDisable::kDisableInitiation, 0);
    // A wrong password: the host says so and the state stays.
    ControlHost::answer = false;
    ControlHost::errorCode = 26;
    // State 1 (warmstart), then context tag 1 with four octets: character set 0 and "abc".
    auto outcome = bed.Reinitialize("09 01 1C 00 61 62 63");
    ExpectRecord(outcome.error, BACnetStackErrorContainer::kError, 26);
    EXPECT_EQ(outcome.error.GetErrorClass(), 4);
    EXPECT_TRUE(bed.Device().IsDeviceCommunicationInitiationDisabled());
    // The right one: nothing recorded, and the device enabled again.
    ControlHost::answer = true;
    ControlHost::errorCode.reset();
    outcome = bed.Reinitialize("09 01 1C 00 61 62 63");
    EXPECT_FALSE(outcome.error.IsSet());
    EXPECT_EQ(outcome.log, "");
    // Acceptance has a side effect on the other service: a successful warmstart lifts the
    // communication restriction, whereas the refused attempt above left it in place.
    EXPECT_FALSE(bed.Device().IsDeviceCommunicationInitiationDisabled());
    // A password of no octets reaches the host as none.
    bed.Reinitialize("09 07 19 00", "Decoded a password that has zero length");
    EXPECT_EQ(ControlHost::calls,
              (std::vector<std::string>{"Reinitialize 100 1 abc preset 84", "Reinitialize 100 1 abc preset 84",
                                        "Reinitialize 100 7 null/0 preset 84"}));
}

TEST(BACnetReinitializeDeviceProcessor, Refusals) {
    const struct {
        const char* what;
        void (*setUp)(ReinitializeBed&);
        const char* request;
        // kError or kAbort. For an error, code is the error code and errorClass is checked too;
        // for an abort, code is the abort reason and the class column is ignored.
        int kind;
        int errorClass;
        int code;
        bool hostAsked;
        const char* log;
    } cases[] = {
        {"activate-changes while initiation is disabled",
         [](ReinitializeBed& bed) {
             // The restriction has no end time, so activate-changes (state 7) is refused before
             // the host is asked. The warmstart in the test above passes under the same
             // restriction.
             bed.Device().SetDeviceCommunicationControl(BACnetEnableDisable::kDisableInitiation, 0);
         },
         "09 07", kError, 5, 83, false, "received ReinitializeDevice with state other than warmstart or coldstart"},
        {"no code from the host", [](ReinitializeBed&) { ControlHost::answer = false; }, "09 00", kAbort, 0, 0, true,
         "did not receive a valid error"},
        {"configuration in progress",
         [](ReinitializeBed&) {
             // The host names only the code, and the class is the processor's choice: 2 goes out
             // under class 0, 16 under class 5 and 46 under class 2.
             ControlHost::answer = false;
             ControlHost::errorCode = 2;
         },
         "09 00", kError, 0, 2, true, nullptr},
        {"a missing parameter",
         [](ReinitializeBed&) {
             ControlHost::answer = false;
             ControlHost::errorCode = 16;
         },
         "09 00", kError, 5, 16, true, nullptr},
        {"invalid configuration data",
         [](ReinitializeBed&) {
             ControlHost::answer = false;
             ControlHost::errorCode = 46;
         },
         "09 00", kError, 2, 46, true, nullptr},
        {"a code the service does not answer with",
         [](ReinitializeBed&) {
             // 31 is not a code this service answers with, so it is not passed on. It ends in the
             // same abort as a host that leaves the preset 84 untouched.
             ControlHost::answer = false;
             ControlHost::errorCode = 31;
         },
         "09 00", kAbort, 0, 0, true, "did not receive a valid error"},
        {"start-backup while a restore is performed",
         [](ReinitializeBed& bed) { bed.Device().SetBackupAndRestoreState(BACnetBackupState::kPerformingARestore); },
         "09 02", kError, 0, 2, false, "Device is already in the process of a backup or restore"},
        {"start-restore without the restore callbacks",
         [](ReinitializeBed& bed) { bed.Callbacks().CallbackCompleteRestore = nullptr; }, "09 04", kAbort, 0, 0, false,
         "Restore callbacks are missing"},
        {"start-backup without a clock", [](ReinitializeBed& bed) { bed.Callbacks().CallbackGetSystemTime = nullptr; },
         "09 02", kAbort, 0, 0, false, "GetSystemTime callback is missing"},
        {"no host callback", [](ReinitializeBed& bed) { bed.Callbacks().CallbackReinitializeDevice = nullptr; },
         "09 00", kAbort, 0, 0, false, "callback for reinitializeDevice does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ReinitializeBed bed;
        // Runs after the bed is built because the bed's constructor resets ControlHost; the other
        // way round, the refusing answers would be lost and the row would succeed.
        c.setUp(bed);
        const auto outcome = bed.Reinitialize(c.request);
        ExpectRecord(outcome.error, c.kind, c.code);
        if (c.kind == kError) {
            EXPECT_EQ(outcome.error.GetErrorClass(), c.errorClass);
        }
        EXPECT_EQ(ControlHost::calls.size(), c.hostAsked ? 1u : 0u);
        // A null log means the text is left unchecked for that row, not that the log has to be
        // empty.
        if (c.log != nullptr) {
            EXPECT_TRUE(Contains(outcome.log, c.log)) << outcome.log;
        }
    }
}

// A password the standard does not allow is a password failure that the
// host never compares: "secret" followed by 256 stray continuation octets
// (which no 8-bit length may cut back to "secret"), a lead octet without its
// continuation, and, for ReinitializeDevice, whose decoder takes any length,
// 21 characters.
TEST(BACnetDeviceControlProcessors, PasswordsOutsideTheLimitsNeverReachTheHost) {
    // The extended length FE 01 07 is 263 octets: the character set, the 6 of "secret" and 256
    // strays. The text is thus 262 octets long, and 262 kept in 8 bits is 6. The strays start no
    // character either, so counting lead octets also gives 6, below the limit of 20.
    const std::string secretAndStrays = "2D FE 01 07 00 73 65 63 72 65 74" + RepeatedHex("80", 256);
    for (const std::string& password : {secretAndStrays, std::string("2B 00 73 C3")}) {
        BACnetStackCallbackTable callbacks = ControlHost::Table();
        BACnetDBDevice device(kDevice, TestPropertyAccess(), ZyrTest::StackObjectTypes());
        // Asks for enable, so nothing but the password can cause the refusal.
        const Controlled refused = Control(callbacks, device, "19 00 " + password);
        ExpectRecord(refused.error, kError, BACnetErrorCode::kPasswordFailure);
        EXPECT_EQ(refused.error.GetErrorClass(), BACnetErrorClass::kSecurity);
        EXPECT_TRUE(ControlHost::calls.empty());
        EXPECT_TRUE(Contains(refused.log, "is not well-formed or longer than 20 characters")) << refused.log;
    }
    // The same two malformed texts under context tag 1, plus 21 plain characters: length 0x16 is
    // 22, the character set and 21 octets. DeviceCommunicationControl has no such row because its
    // decoder already rejects 21 characters.
    for (const std::string& password : {"1D FE 01 07 00 73 65 63 72 65 74" + RepeatedHex("80", 256),
                                        "1D 16 00" + RepeatedHex("61", 21), std::string("1B 00 73 C3")}) {
        ReinitializeBed bed;
        const auto refused = bed.Reinitialize("09 07 " + password);
        ExpectRecord(refused.error, kError, BACnetErrorCode::kPasswordFailure);
        EXPECT_EQ(refused.error.GetErrorClass(), BACnetErrorClass::kSecurity);
        EXPECT_TRUE(ControlHost::calls.empty());
        EXPECT_TRUE(bed.Sent().empty());
    }
    // 20 characters of four octets each are the longest password there is.
    ReinitializeBed bed;
    // Length 0x51 is 81: the character set and 20 * 4 octets. The limit counts characters, so 80
    // octets must reach the host, and the call count below confirms that they do.
    EXPECT_FALSE(bed.Reinitialize("09 07 1D 51 00" + RepeatedHex("F0 9F 98 80", 20)).error.IsSet());
    EXPECT_EQ(ControlHost::calls.size(), 1u);
}

TEST(BACnetReinitializeDeviceProcessor, ActivateChangesPutsThePendingNetworkPortChangesInForce) {
    ReinitializeBed bed;
    // ASSERT leaves the test if the port cannot be set up, which keeps the dereference of port 2
    // below from being reached without a port.
    ASSERT_TRUE(bed.Device().EnableNetworkPortSecureConnectProperties(2, BACnetProtocolLevel::kBacnetApplication, 0, 0,
                                                                      4194303));
    BACnetStackNetworkPortSC& port = *bed.Device().GetNetworkPort(2)->AsSecureConnect();
    // Opened before the heartbeat timeout is written, so that 90 belongs to the pending set which
    // activate-changes is to put in force.
    ASSERT_TRUE(port.BeginPendingChanges());
    ASSERT_TRUE(port.SetSCHeartbeatTimeout(90));
    // A pending network number the host could never be told of keeps the
    // host from being asked at all.
    ASSERT_TRUE(port.SetPendingNetworkNumber(12));
    auto outcome = bed.Reinitialize("09 07");
    // The table has no CallbackSetPropertyUInt, so the change of number could not be reported.
    // That is found before the host is asked, and the pending set survives, so the request can be
    // repeated.
    ExpectRecord(outcome.error, kError, 46);
    EXPECT_TRUE(ControlHost::calls.empty());
    EXPECT_TRUE(port.GetChangesPending());

    // Withdraws the number alone. The heartbeat change stays pending and takes effect with the
    // second request.
    port.ClearPendingNetworkNumber();
    outcome = bed.Reinitialize("09 07");
    EXPECT_FALSE(outcome.error.IsSet());
    EXPECT_EQ(ControlHost::calls, std::vector<std::string>{"Reinitialize 100 7 null/0 preset 84"});
    EXPECT_FALSE(port.GetChangesPending());
    EXPECT_EQ(port.GetSCHeartbeatTimeout(), 90);
    // Putting the changes in force also leaves a restart request on the port for whoever runs it
    // to pick up.
    EXPECT_TRUE(port.ConsumeRestartRequest());
}

// A host that takes every Network_Number but 12.
bool RefuseNetworkNumber12(std::uint32_t, std::uint16_t, std::uint32_t, std::uint32_t, std::uint32_t value, bool,
                           std::uint32_t, std::uint8_t, std::uint32_t* errorCode) {
    // Looks at the value alone, whichever object or property it is for, and sets a code before
    // returning false as a refusing callback is expected to.
    if (value == 12) {
        *errorCode = BACnetErrorCode::kValueOutOfRange;
        return false;
    }
    return true;
}

TEST(BACnetReinitializeDeviceProcessor, PendingChangesThatDoNotTakeEffectAreAnsweredAsAFailure) {
    ReinitializeBed bed;
    // With this callback installed the host can be told of the number, so the request gets past
    // the early check of the previous test and fails at a later point, after the host has agreed.
    bed.Callbacks().CallbackSetPropertyUInt = &RefuseNetworkNumber12;
    ASSERT_TRUE(
        bed.Device().EnableNetworkPortIPv4Properties(1, BACnetProtocolLevel::kBacnetApplication, 1, 3, 4194303));
    BACnetStackNetworkPortBase& port = *bed.Device().GetNetworkPort(1);
    ASSERT_TRUE(port.SetPendingNetworkNumber(12));
    const auto outcome = bed.Reinitialize("09 07");
    // The host acted, then the number it refused left the port as it was:
    // an error, no acknowledgement.
    EXPECT_EQ(ControlHost::calls, std::vector<std::string>{"Reinitialize 100 7 null/0 preset 84"});
    ExpectRecord(outcome.error, kError, BACnetErrorCode::kInvalidConfigurationData);
    EXPECT_EQ(outcome.error.GetErrorClass(), BACnetErrorClass::kProperty);
    EXPECT_TRUE(Contains(outcome.log, "The pending Network Port changes did not all take effect")) << outcome.log;
    EXPECT_TRUE(bed.Sent().empty());
    EXPECT_EQ(port.GetNetworkNumber(), 1);
    // The refused number stays pending while the port keeps running with 1, so the change is
    // neither half applied nor forgotten.
    EXPECT_TRUE(port.HasPendingNetworkNumber());
}

TEST(BACnetReinitializeDeviceProcessor, BackupAndRestore) {
    ReinitializeBed bed;
    BACnetDBDevice& device = bed.Device();
    // The failure timer is an absolute time: the clock's 1000 plus this 30 gives 1030 once the
    // backup starts.
    device.SetBackupFailureTimeout(30);
    EXPECT_FALSE(bed.Reinitialize("09 02").error.IsSet());
    EXPECT_EQ(device.GetBackupAndRestoreState(), BACnetBackupState::kPerformingABackup);
    EXPECT_EQ(device.GetSystemStatus(), BACnetDeviceStatus::kBackupInProgress);
    EXPECT_EQ(device.GetBackupAndRestoreFailureTimer(), 1030u);
    EXPECT_FALSE(bed.Reinitialize("09 03").error.IsSet());
    EXPECT_EQ(device.GetBackupAndRestoreState(), BACnetBackupState::kIdle);
    EXPECT_EQ(device.GetSystemStatus(), BACnetDeviceStatus::kOperational);
    // Going back to idle clears the timer as well, so no deadline is left from a finished backup.
    EXPECT_EQ(device.GetBackupAndRestoreFailureTimer(), 0u);

    // End and abort in the wrong state are acknowledged, then only logged.
    auto outcome = bed.Reinitialize("09 03");
    EXPECT_FALSE(outcome.error.IsSet());
    EXPECT_TRUE(Contains(outcome.log, "Can only endBackup from performingABackup or backupFailure states"));
    outcome = bed.Reinitialize("09 06");
    // State 0 is idle: the abort arrives when no restore is running.
    EXPECT_TRUE(Contains(outcome.log, "Attempted to abortRestore when not in the performingARestore state, state=[0]"));

    // A failed preparation leaves the failure state, which the end leaves.
    ControlHost::prepareAnswer = false;
    // Start-restore with a failing preparation. The device is left in a failure state instead of
    // idle, and end-restore (state 5) is accepted from there.
    outcome = bed.Reinitialize("09 04");
    EXPECT_TRUE(Contains(outcome.log, "Error occured during the restore preparation"));
    EXPECT_EQ(device.GetBackupAndRestoreState(), BACnetBackupState::kRestoreFailure);
    ControlHost::completeAnswer = false;
    outcome = bed.Reinitialize("09 05");
    EXPECT_TRUE(Contains(outcome.log, "Error occured during the restore completion/cleanup"));
    // The completion callback failed too, yet the device returns to idle, so a failing host cannot
    // keep it stuck in the failure state.
    EXPECT_EQ(device.GetBackupAndRestoreState(), BACnetBackupState::kIdle);

    ControlHost::prepareAnswer = true;
    ControlHost::completeAnswer = true;
    bed.Reinitialize("09 04");
    EXPECT_EQ(device.GetBackupAndRestoreState(), BACnetBackupState::kPerformingARestore);
    EXPECT_EQ(device.GetSystemStatus(), BACnetDeviceStatus::kDownloadInProgress);
    bed.Reinitialize("09 06");
    EXPECT_EQ(device.GetBackupAndRestoreState(), BACnetBackupState::kIdle);

    const std::vector<std::string> procedure(ControlHost::calls.begin(), ControlHost::calls.end());
    std::vector<std::string> steps;
    for (const std::string& call : procedure) {
        // rfind with position 0 matches at the start of the string only, so this drops the host's
        // decisions and keeps the backup and restore steps.
        if (call.rfind("Reinitialize", 0) != 0) {
            steps.push_back(call);
        }
    }
    // The end-backup and abort-restore sent in the wrong state leave no trace between
    // CompleteBackup and the first PrepareRestore: the host was asked to agree, but no completion
    // step followed.
    EXPECT_EQ(steps, (std::vector<std::string>{"PrepareBackup", "CompleteBackup", "PrepareRestore", "CompleteRestore",
                                               "PrepareRestore", "CompleteRestore aborted"}));
}

}  // namespace
}  // namespace ZyrBACnetStack
