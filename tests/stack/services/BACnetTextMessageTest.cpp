/*
 * Follows a text message from its octets to the host's callback and back to the answer on the
 * wire. The codec test covers the confirmed and unconfirmed requests, whose optional message class
 * is a number or a text. The processor test passes decoded bodies straight to the processor, and
 * the last test sends a whole request through the responder. Both of these use TextHost, whose
 * static state outlives a test and has to be left accepting.
 */
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/parameters/BACnetMessageClass.h"
#include "stack/parameters/BACnetTextMessageRequest.h"
#include "stack/services/BACnetTextMessageProcessor.h"
#include "tests/stack/app/ResponderTestBed.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/ServiceBits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// From device 7, priority normal, "Hello".
const std::string kSource = "0C 02 00 00 07 ";
// 3D says that the length follows in an octet of its own; that 06 counts the character set octet
// 00 and the five letters.
const std::string kHello = "29 00 3D 06 00 48 65 6C 6C 6F";

TEST(BACnetTextMessageRequest, Codec) {
    const auto plain = DecodedWhole<BACnetConfirmedTextMessageRequest>(kSource + kHello);
    ExpectRoundTrip(plain, kSource + kHello);
    // Without a 1E after the source there is no class, and it stays invalid instead of becoming
    // number 0.
    EXPECT_FALSE(plain.GetBody().GetMessageClass().IsValid());
    EXPECT_EQ(plain.GetBody().GetTextMessageSourceDevice(), 7u);
    EXPECT_EQ(plain.GetBody().GetMessage().GetValue(), "Hello");

    const auto numeric = DecodedWhole<BACnetUnconfirmedTextMessageRequest>(kSource + "1E 09 05 1F " + kHello);
    ExpectRoundTrip(numeric, kSource + "1E 09 05 1F " + kHello);
    EXPECT_EQ(numeric.GetBody().GetMessageClass().GetNumeric().GetValue(), 5u);
    // Inside 1E and 1F, tag 0 marks a numeric class and tag 1 a text: 1A 00 41 is two octets, the
    // character set and "A". Priority 1 and the message "!" follow.
    const auto character = DecodedWhole<BACnetConfirmedTextMessageRequest>(kSource + "1E 1A 00 41 1F 29 01 3A 00 21");
    ExpectRoundTrip(character, kSource + "1E 1A 00 41 1F 29 01 3A 00 21");
    EXPECT_EQ(character.GetBody().GetMessageClass().GetCharacter().GetValue(), "A");
    EXPECT_EQ(character.GetBody().GetMessagePriority(), 1u);
    EXPECT_FALSE(character.IsEqual(&plain));

    ExpectEveryCutRefused<BACnetConfirmedTextMessageRequest>(FromHex(kSource + "1E 09 05 1F " + kHello),
                                                             BACnetObjectBase::kNoContextTag, kReject);
    // A class that is there must decode, whatever its own decoder recorded.
    ExpectDecodes<BACnetConfirmedTextMessageRequest>({
        {"no octets", "", 0, "Invalid parameters", 0},
        {"a class of choice 2", "0C 02 00 00 07 1E 29 01 1F 29 00 3D 06 00 48 65 6C 6C 6F", 0,
         "Failed to decode optional messageClass (present but malformed)", 4},
        {"a class cut short", "0C 02 00 00 07 1E 09 29 00 3D 06 00 48 65 6C 6C 6F", 0,
         "Failed to decode optional messageClass (present but malformed)", 4},
        {"priority 2", "0C 02 00 00 07 29 02 3D 06 00 48 65 6C 6C 6F", 0,
         "decoded messagePriority value=[2] is not a defined BACnetMessagePriority value (0-1)", 6},
    });
    // Decoded alone, the class names its bad choice. Inside a request the same 29 01 must surface
    // as the request's own message about messageClass, as the table above expects.
    ExpectDecodeRejected<BACnetMessageClass>("29 01", 4, "Invalid MessageClass choice tag=[2]");

    const BACnetUnconfirmedTextMessageRequest invalid;
    // An invalid request is refused although 16 octets are free, and a valid one is refused when
    // there is no room at all.
    ExpectEncodeRefusals({
        {"not valid", &invalid, true, 16, {kAbort, 0, "Invalid UnconfirmedTextMessageRequest to encode"}},
        {"no room", &plain, true, 0, {kAbort, 4, "Out of buffer space, segmentation not supported"}},
    });
}

// The host's text-message callback: what it was handed, and its answer.
struct TextHost {
    // Static because the callback is a plain function and has no object to keep them in. A test
    // that reads calls clears it first.
    static inline std::vector<std::string> calls;
    static inline bool accept = true;

    // Both texts arrive as pointer and length, and the strings are built from the two, so no
    // terminating null is relied on.
    static bool Received(std::uint32_t source, bool hasClass, std::uint32_t classNumber, const char* classText,
                         std::uint32_t classTextLength, std::uint8_t priority, const char* message,
                         std::uint32_t messageLength, const std::uint8_t*, std::uint8_t, std::uint32_t,
                         std::uint16_t network, const std::uint8_t* mac, std::uint8_t macLength,
                         std::uint16_t* errorClass, std::uint16_t* errorCode) {
        // One line holds the whole call: "7 class 0/A p1 ! from 7:0A 0B" is device 7, class text A
        // with number 0, priority 1, message "!", then network 7 and its address. A null address
        // is written as "-".
        calls.push_back(std::to_string(source) + (hasClass ? " class " : " no class ") + std::to_string(classNumber) +
                        "/" + std::string(classText, classTextLength) + " p" + std::to_string(priority) + " " +
                        std::string(message, messageLength) + " from " + std::to_string(network) + ":" +
                        (mac != nullptr ? Hex(mac, macLength) : "-"));
        // The error outputs are written only on refusal; an accepted message leaves them
        // untouched.
        if (!accept) {
            *errorClass = BACnetErrorClass::kServices;
            *errorCode = BACnetErrorCode::kServiceRequestDenied;
        }
        return accept;
    }
};

TEST(BACnetTextMessageProcessor, HandsTheMessageToTheHost) {
    // The service number tells the processor whether an error can be reported: with the same body
    // and no callback, 19 sets the container and 31 leaves it unset.
    constexpr std::uint8_t kConfirmed = 19;
    constexpr std::uint8_t kUnconfirmed = 31;
    TextHost::calls.clear();
    BACnetStackCallbackTable callbacks;
    // Default parameters reach the host as network 0 without an address, shown as "0:-"; the
    // routed ones as "7:0A 0B".
    BACnetNetworkParameters local;
    BACnetNetworkParameters routed;
    const Octets sadr = FromHex("0A 0B");
    routed.SetSourceNetwork(7);
    routed.SetSourceAddress(sadr.data(), 2);
    const auto plain = DecodedWhole<BACnetConfirmedTextMessageRequest>(kSource + kHello);
    const auto character = DecodedWhole<BACnetConfirmedTextMessageRequest>(kSource + "1E 1A 00 41 1F 29 01 3A 00 21");

    // Nobody to receive it: a confirmed message is refused, not acknowledged.
    BACnetStackErrorContainer unheard;
    BACnetTextMessageProcessor::Process(&callbacks, kConfirmed, &plain.GetBody(), &local, &unheard);
    ASSERT_TRUE(unheard.IsSet());
    EXPECT_EQ(unheard.GetErrorClass(), BACnetErrorClass::kServices);
    EXPECT_EQ(unheard.GetCode(), BACnetErrorCode::kServiceRequestDenied);
    // A fresh container, because unheard already holds an error and would hide whether this call
    // sets one.
    BACnetStackErrorContainer unconfirmedUnheard;
    BACnetTextMessageProcessor::Process(&callbacks, kUnconfirmed, &plain.GetBody(), &local, &unconfirmedUnheard);
    EXPECT_FALSE(unconfirmedUnheard.IsSet());

    callbacks.CallbackReceivedTextMessage = &TextHost::Received;
    BACnetStackErrorContainer accepted;
    BACnetTextMessageProcessor::Process(&callbacks, kConfirmed, &plain.GetBody(), &local, &accepted);
    EXPECT_FALSE(accepted.IsSet());
    BACnetTextMessageProcessor::Process(&callbacks, kConfirmed, &character.GetBody(), &routed, &accepted);
    // The full list is compared, so the two calls above must each reach the host once and in this
    // order; the calls made before the callback was set leave no trace.
    EXPECT_EQ(TextHost::calls,
              (std::vector<std::string>{"7 no class 0/ p0 Hello from 0:-", "7 class 0/A p1 ! from 7:0A 0B"}));

    // A refusal by the host ends as a missing callback does: an error for the confirmed message,
    // nothing for the unconfirmed one.
    TextHost::accept = false;
    BACnetStackErrorContainer refused;
    BACnetTextMessageProcessor::Process(&callbacks, kConfirmed, &plain.GetBody(), &local, &refused);
    ASSERT_TRUE(refused.IsSet());
    EXPECT_EQ(refused.GetCode(), BACnetErrorCode::kServiceRequestDenied);
    BACnetStackErrorContainer unanswered;
    BACnetTextMessageProcessor::Process(&callbacks, kUnconfirmed, &plain.GetBody(), &local, &unanswered);
    EXPECT_FALSE(unanswered.IsSet());
    // The responder test below expects an acknowledgement from this same callback.
    TextHost::accept = true;
}

}  // namespace

namespace ResponderTest {
namespace {

TEST_F(ResponderTestBed, ConfirmedTextMessageIsAcknowledgedOnlyWhenReceived) {
    ASSERT_TRUE(database_.SetServiceEnabled(kDevice, ZyrTest::ServiceBit::kConfirmedTextMessage, true));
    // Invoke id 03 and service choice 13 (decimal 19) follow the first two octets, and both
    // answers repeat them.
    const std::string request = "00 05 03 13 0C 02 00 00 07 29 00 3D 06 00 48 65 6C 6C 6F";
    Receive(request);
    // No callback is set yet, so the processor's refusal goes out as an error: class 5, code 1D
    // (29).
    EXPECT_EQ(Host::Take(), std::vector<std::string>{kNpdu + "50 03 13 91 05 91 1D"});
    // Entries from the processor test may still be here; clearing them lets the count of 1 stand
    // for the second request alone.
    TextHost::calls.clear();
    callbacks_.CallbackReceivedTextMessage = &TextHost::Received;
    Receive(request);
    EXPECT_EQ(Host::Take(), std::vector<std::string>{kNpdu + "20 03 13"});
    EXPECT_EQ(TextHost::calls.size(), 1u);
}

}  // namespace
}  // namespace ResponderTest
}  // namespace ZyrBACnetStack
