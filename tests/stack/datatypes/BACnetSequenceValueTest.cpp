/*
 * Drives many SEQUENCE value classes through the same checks by pairing, in table rows, a hex
 * encoding with a pointer to a check template instantiated for one class. Valid encodings are
 * decoded first, and the round trip, truncation, copy and clone checks then start from that value,
 * so no test has to build one member by member. The encode refusals use an empty value and a
 * decoded one; the decode refusals use no octets at all, or a list entry with the wrong tag class.
 * Traces name the row that failed. The last test compares two lists that differ in order alone.
 */
#include "stack/datatypes/BACnetAccessRule.h"
#include "stack/datatypes/BACnetAccessToken.h"
#include "stack/datatypes/BACnetAssignedAccessRights.h"
#include "stack/datatypes/BACnetAssignedLandingCalls.h"
#include "stack/datatypes/BACnetAuthenticationClient.h"
#include "stack/datatypes/BACnetAuthenticationEvent.h"
#include "stack/datatypes/BACnetAuthenticationFactor.h"
#include "stack/datatypes/BACnetAuthenticationFactorFormat.h"
#include "stack/datatypes/BACnetAuthenticationPeer.h"
#include "stack/datatypes/BACnetAuthenticationPolicy.h"
#include "stack/datatypes/BACnetAuthenticationPolicyElement.h"
#include "stack/datatypes/BACnetAuthorizationConstraint.h"
#include "stack/datatypes/BACnetAuthorizationEvent.h"
#include "stack/datatypes/BACnetAuthorizationPolicy.h"
#include "stack/datatypes/BACnetAuthorizationScope.h"
#include "stack/datatypes/BACnetAuthorizationScopeDescription.h"
#include "stack/datatypes/BACnetAuthorizationServer.h"
#include "stack/datatypes/BACnetAuthorizationStatus.h"
#include "stack/datatypes/BACnetColorCommand.h"
#include "stack/datatypes/BACnetCredentialAuthenticationFactor.h"
#include "stack/datatypes/BACnetEventNotificationSubscription.h"
#include "stack/datatypes/BACnetLandingCall.h"
#include "stack/datatypes/BACnetLandingCallStatus.h"
#include "stack/datatypes/BACnetLandingDoor.h"
#include "stack/datatypes/BACnetLandingDoorStatus.h"
#include "stack/datatypes/BACnetLiftCarCallList.h"
#include "stack/datatypes/BACnetLightingCommand.h"
#include "stack/datatypes/BACnetPortPermission.h"
#include "stack/datatypes/BACnetxyColor.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "tests/stack/support/CloneUnderFailingAllocations.h"
#include "tests/stack/support/CodecCheck.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The value classes that are a SEQUENCE of embedded members, through what
// they share: each writes back what it read, refuses every cut of it, copies
// and clones whole or not at all, and refuses to write a value that is not
// valid.
namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

// Takes just the hex text, so every instantiation has the type void (*)(const char*) and fits the
// same table column. The hex must be one complete encoding of T without an enclosing tag, because
// the truncation loop adds a context 0 wrapper of its own. T has to be default-constructible and
// assignable.
template <class T>
void ExpectCodec(const char* hex) {
    SCOPED_TRACE(hex);
    const T value = DecodedWhole<T>(hex);
    ExpectRoundTrip(value, hex);
    // Inside a context wrapper every cut lacks at least the closing tag (a
    // missing closing tag alone is refused without a record of its own).
    const Octets wrapped = Concat(Concat(FromHex("0E"), FromHex(hex)), FromHex("0F"));
    // The wrapper matters where trailing members are optional: an authorization server's 09 05 1A
    // 01 02 2B 01 02 03 cut after two octets is 09 05, which is a whole server by itself. Inside
    // 0E ... 0F that cut is still incomplete. For 09 01 the wrapped form has four octets, so the
    // cuts are 0E, 0E 09 and 0E 09 01. Cut 0 is left out, since having no octets is a case of its
    // own.
    for (std::size_t cut = 1; cut < wrapped.size(); ++cut) {
        SCOPED_TRACE(cut);
        // A fresh object for each cut, so the validity check below sees the outcome of this decode
        // and not of an earlier one.
        T cutShort;
        CodecResult result;
        // The captured text is dropped because whether a refusal leaves a record depends on where
        // the cut falls; the result and the validity are what must hold for every cut.
        CaptureStackLog([&] {
            // Iterator arithmetic takes a signed offset, hence the cast of the unsigned cut.
            result = DecodeValueWithContext(
                cutShort, Octets(wrapped.begin(), wrapped.begin() + static_cast<std::ptrdiff_t>(cut)), 0);
        });
        EXPECT_EQ(result.octets, 0);
        EXPECT_FALSE(cutShort.IsValid());
    }
    // Built empty and assigned in a second statement on purpose: writing T copy = value would run
    // the copy constructor and leave the assignment operator untested.
    T copy;
    copy = value;
    ExpectSameAsOriginal(value, copy);
    ExpectNoValidPartialClone(value);
}

// Provokes three encode refusals, with one thing wrong in each: the value, the buffer, then the
// room. The hex must decode to a valid T, or the last two calls would be refused for the value
// instead. The parameter invalidText is passed verbatim because the classes word it differently,
// some ending in "object" and some not. The flag logsArguments affects the last two calls alone,
// where it chooses between an expected text and a null one.
template <class T>
void ExpectEncodeRefusalsOf(const char* hex, const char* invalidText, bool logsArguments) {
    SCOPED_TRACE(invalidText);
    // A default-constructed value is not valid until it is decoded or set, which makes it the
    // simplest value an encoder has to refuse.
    const T empty;
    const T value = DecodedWhole<T>(hex);
    EXPECT_FALSE(empty.IsValid());
    ExpectEncodeRefused(empty, true, kEnoughRoom, {kAbort, 0, invalidText});
    // A valid value without a buffer is an abort with reason 0, the same reason as for a value
    // that is not valid; just the text tells the two apart.
    ExpectEncodeRefused(value, false, kEnoughRoom, {kAbort, 0, logsArguments ? "Invalid parameters" : nullptr});
    // A buffer is given but its size is zero, which is abort reason 4, segmentation not supported,
    // rather than 0.
    ExpectEncodeRefused(value, true, 0,
                        {kAbort, 4, logsArguments ? "Out of buffer space, segmentation not supported" : nullptr});
}

// Several classes appear twice or more, once with optional members and once without, because an
// absent member has to stay absent when written back. The lighting command 09 01 must not gain
// default parameters on the way, and an empty list such as 0E 0F must keep its two tags. Add a row
// for each new optional member or choice arm.
TEST(BACnetSequenceValue, EachClassWritesBackWhatItRead) {
    const struct {
        const char* what;
        // Points to ExpectCodec of the row's class; the pointer is what carries the type, since
        // the rows themselves are all alike.
        void (*check)(const char*);
        // In a tag octet the high nibble is the tag number, bit 3 marks a context tag and the low
        // three bits give the length, with 6 and 7 for opening and closing tags and 5 for a length
        // in the next octet. So 1C 42 C8 00 00 is context tag 1 with four octets, the REAL 100.0,
        // and 44 3E 80 00 00 is the application-tagged REAL 0.25. A tag such as 28 has length
        // zero: the member is present but holds no octets, which differs from leaving it out.
        const char* hex;
    } cases[] = {
        {"lighting command, operation only", &ExpectCodec<BACnetLightingCommand>, "09 01"},
        {"lighting command, every parameter", &ExpectCodec<BACnetLightingCommand>,
         "09 01 1C 42 C8 00 00 2C 3F 80 00 00 3C 40 00 00 00 49 64 59 10"},
        {"xy colour", &ExpectCodec<BACnetxyColor>, "44 3E 80 00 00 44 3F 00 00 00"},
        {"colour command to a colour", &ExpectCodec<BACnetColorCommand>,
         "09 01 1E 44 3E 80 00 00 44 3F 00 00 00 1F 39 64"},
        {"colour command to a temperature", &ExpectCodec<BACnetColorCommand>, "09 03 2A 0F A0 49 64 59 01"},
        {"access rule, always, in a zone", &ExpectCodec<BACnetAccessRule>, "09 01 29 00 3E 1C 09 00 00 01 3F 49 01"},
        {"access rule, in a time range, anywhere", &ExpectCodec<BACnetAccessRule>,
         "09 00 1E 0C 04 40 00 01 19 55 1F 29 01 49 00"},
        {"assigned access rights", &ExpectCodec<BACnetAssignedAccessRights>, "0E 1C 08 80 00 01 0F 19 01"},
        {"authentication factor", &ExpectCodec<BACnetAuthenticationFactor>, "09 01 19 00 2B 01 02 03"},
        {"authentication factor, no octets", &ExpectCodec<BACnetAuthenticationFactor>, "09 01 19 00 28"},
        {"factor format, type only", &ExpectCodec<BACnetAuthenticationFactorFormat>, "09 05"},
        {"factor format of a vendor", &ExpectCodec<BACnetAuthenticationFactorFormat>, "09 16 1A FF FF 29 01"},
        {"credential authentication factor", &ExpectCodec<BACnetCredentialAuthenticationFactor>,
         "09 00 1E 09 01 19 00 2B 01 02 03 1F"},
        {"authentication policy", &ExpectCodec<BACnetAuthenticationPolicy>,
         "0E 0E 1C 0B 80 00 01 0F 19 00 0E 1C 0B 80 00 02 0F 19 01 0F 19 01 29 1E"},
        {"authentication policy, empty", &ExpectCodec<BACnetAuthenticationPolicy>, "0E 0F 19 00 29 00"},
        {"authentication policy element", &ExpectCodec<BACnetAuthenticationPolicyElement>,
         "0E 1C 0B 80 00 01 0F 19 00"},
        {"landing call status to a destination", &ExpectCodec<BACnetLandingCallStatus>, "09 FF 29 FF"},
        {"landing call status up, with its text", &ExpectCodec<BACnetLandingCallStatus>, "09 05 19 03 3B 00 4C 32"},
        {"landing call", &ExpectCodec<BACnetLandingCall>, "09 05 19 03"},
        {"assigned landing calls", &ExpectCodec<BACnetAssignedLandingCalls>, "0E 09 05 19 03 09 07 19 04 0F"},
        {"no assigned landing calls", &ExpectCodec<BACnetAssignedLandingCalls>, "0E 0F"},
        {"car call list", &ExpectCodec<BACnetLiftCarCallList>, "0E 21 07 21 FF 0F"},
        {"landing door", &ExpectCodec<BACnetLandingDoor>, "09 05 19 01"},
        {"landing door status", &ExpectCodec<BACnetLandingDoorStatus>, "0E 09 05 19 01 09 06 19 00 0F"},
        {"authorization server with two keys", &ExpectCodec<BACnetAuthorizationServer>, "09 05 1A 01 02 2B 01 02 03"},
        {"authorization server without keys", &ExpectCodec<BACnetAuthorizationServer>, "09 05"},
        {"scope description", &ExpectCodec<BACnetAuthorizationScopeDescription>, "74 00 61 62 63 72 00 78"},
        {"constraint", &ExpectCodec<BACnetAuthorizationConstraint>, "91 01 91 02"},
        {"scope", &ExpectCodec<BACnetAuthorizationScope>, "82 07 80"},
        {"scope with an extended one", &ExpectCodec<BACnetAuthorizationScope>, "82 07 80 0E 74 00 61 62 63 0F"},
        {"authorization policy", &ExpectCodec<BACnetAuthorizationPolicy>,
         "0E A4 7B 0B 0E 02 B4 17 3B 3B 63 0F 1E A4 7B 0B 0E 02 B4 17 3B 3B 63 1F 2E 21 05 22 01 00 2F "
         "3E 91 01 91 02 3F 4E 82 07 80 4F"},
        {"authorization policy without times or clients", &ExpectCodec<BACnetAuthorizationPolicy>,
         "2E 2F 3E 91 00 91 00 3F 4E 82 07 80 4F"},
        {"access token", &ExpectCodec<BACnetAccessToken>,
         "09 05 1E A4 7B 0B 0E 02 B4 17 3B 3B 63 1F 2E 31 07 2F 59 09 6E 91 00 91 01 6F 7E 82 07 80 7F 89 01 9A AB CD"},
        {"access token with both times", &ExpectCodec<BACnetAccessToken>,
         "09 05 1E A4 7B 0B 0E 02 B4 17 3B 3B 63 1F 2E 2F 3E A4 7B 0B 0E 02 B4 17 3B 3B 63 3F "
         "4E A4 7B 0B 0F 03 B4 00 00 00 00 4F 59 09 6E 91 00 91 01 6F 7E 82 07 80 7F 89 01 98"},
        {"authentication client", &ExpectCodec<BACnetAuthenticationClient>, "11 21 05"},
        {"authentication peer", &ExpectCodec<BACnetAuthenticationPeer>, "0E 1C C0 A8 00 01 0F 1A 11 5B 21 07 11 10 11"},
        {"authentication event", &ExpectCodec<BACnetAuthenticationEvent>,
         "0E A4 7B 0B 0E 02 B4 17 3B 3B 63 0F 1E 0E 1C C0 A8 00 01 0F 1A 11 5B 21 07 11 10 11 1F 2E 11 21 05 2F "
         "39 01 4B 00 6F 6B"},
        {"authorization event", &ExpectCodec<BACnetAuthorizationEvent>,
         "0E A4 7B 0B 0E 02 B4 17 3B 3B 63 0F 1E 21 05 61 0A 1F 2E 11 21 05 2F 3E 09 05 1E A4 7B 0B 0E 02 B4 17 3B 3B "
         "63 1F 2E 2F 59 09 6E 91 00 91 01 6F 7E 82 07 80 7F 89 01 98 3F 49 0D 5B 00 6F 6B"},
        {"authorization event without client or token", &ExpectCodec<BACnetAuthorizationEvent>,
         "0E A4 7B 0B 0E 02 B4 17 3B 3B 63 0F 1E 21 05 61 0A 1F 49 01"},
        {"authorization status, posture only", &ExpectCodec<BACnetAuthorizationStatus>, "09 02"},
        {"event notification subscription of a device", &ExpectCodec<BACnetEventNotificationSubscription>,
         "0E 0C 02 00 00 05 0F 19 07 29 01 39 3C"},
        {"event notification subscription of an address", &ExpectCodec<BACnetEventNotificationSubscription>,
         "0E 1E 21 05 61 0A 1F 0F 19 07 29 00 3A 0E 10"},
        {"port permission", &ExpectCodec<BACnetPortPermission>, "09 01 19 01"},
        {"authorization status with an error and failures", &ExpectCodec<BACnetAuthorizationStatus>,
         "09 02 1E 91 02 91 20 1F 2E 0C 00 00 00 01 19 55 2F 3B 00 6F 6B 5E 0E A4 7B 0B 0E 02 B4 17 3B 3B 63 0F 1E 0E "
         "1C C0 A8 00 01 0F 1A 11 5B 21 07 11 10 11 1F 2E 11 21 05 2F 39 01 5F 7E 0E A4 7B 0B 0E 02 B4 17 3B 3B 63 0F "
         "1E 21 05 61 0A 1F 49 01 5B 00 6F 6B 7F"},
    };
    for (const auto& c : cases) {
        // The check traces the hex as well, but the label is what tells apart rows of the same
        // class.
        SCOPED_TRACE(c.what);
        c.check(c.hex);
    }
}

// Most values here are short ones, since only their validity matters. The flag at the end of each
// call records whether that class logs a missing buffer and missing room; it is a property of the
// class and has to be changed together with its encoder.
TEST(BACnetSequenceValue, EncodeRefusals) {
    ExpectEncodeRefusalsOf<BACnetLightingCommand>("09 01", "Invalid BACnetLightingCommand object", true);
    ExpectEncodeRefusalsOf<BACnetxyColor>("44 3E 80 00 00 44 3F 00 00 00", "Invalid BACnetxyColor object", true);
    ExpectEncodeRefusalsOf<BACnetColorCommand>("09 01", "Invalid BACnetColorCommand object", true);
    // Members 1 and 3 are left out here; the rule is still valid, so the refusals that follow stem
    // from the arguments.
    ExpectEncodeRefusalsOf<BACnetAccessRule>("09 01 29 01 49 01", "Invalid BACnetAccessRule object", false);
    ExpectEncodeRefusalsOf<BACnetAssignedAccessRights>("0E 1C 08 80 00 01 0F 19 01",
                                                       "Invalid BACnetAssignedAccessRights object", false);
    ExpectEncodeRefusalsOf<BACnetAuthenticationFactor>("09 01 19 00 28", "Invalid BACnetAuthenticationFactor object",
                                                       true);
    ExpectEncodeRefusalsOf<BACnetAuthenticationFactorFormat>("09 05", "Invalid BACnetAuthenticationFactorFormat object",
                                                             false);
    // The nested factor between 1E and 1F ends in 28, a zero-length member, and still counts as
    // valid inside its parent.
    ExpectEncodeRefusalsOf<BACnetCredentialAuthenticationFactor>(
        "09 00 1E 09 01 19 00 28 1F", "Invalid BACnetCredentialAuthenticationFactor object", false);
    ExpectEncodeRefusalsOf<BACnetAuthenticationPolicy>("0E 0F 19 00 29 00", "Invalid BACnetAuthenticationPolicy",
                                                       false);
    // Tag 2 after tag 0 picks the destination form of the call; the direction form would have tag
    // 1 in its place.
    ExpectEncodeRefusalsOf<BACnetLandingCallStatus>("09 FF 29 FF", "Invalid BACnetLandingCallStatus object", true);
    ExpectEncodeRefusalsOf<BACnetLandingCall>("09 05 19 03", "Invalid BACnetLandingCall object", true);
    // An empty list is a valid value, so 0E 0F gets past the validity check and reaches the buffer
    // and room checks.
    ExpectEncodeRefusalsOf<BACnetAssignedLandingCalls>("0E 0F", "Invalid BACnetAssignedLandingCalls object", true);
    ExpectEncodeRefusalsOf<BACnetLiftCarCallList>("0E 0F", "Invalid BACnetLiftCarCallList object", true);
    ExpectEncodeRefusalsOf<BACnetLandingDoor>("09 05 19 01", "Invalid BACnetLandingDoor object", true);
    ExpectEncodeRefusalsOf<BACnetLandingDoorStatus>("0E 0F", "Invalid BACnetLandingDoorStatus object", true);
    ExpectEncodeRefusalsOf<BACnetAuthorizationServer>("09 05", "Invalid BACnetAuthorizationServer object", false);
    ExpectEncodeRefusalsOf<BACnetAuthorizationScopeDescription>("74 00 61 62 63 72 00 78",
                                                                "Invalid BACnetAuthorizationScopeDescription", false);
    ExpectEncodeRefusalsOf<BACnetAuthorizationConstraint>("91 01 91 02", "Invalid BACnetAuthorizationConstraint",
                                                          false);
    ExpectEncodeRefusalsOf<BACnetAuthorizationScope>("82 07 80", "Invalid BACnetAuthorizationScope", false);
    ExpectEncodeRefusalsOf<BACnetAuthorizationPolicy>("2E 2F 3E 91 00 91 00 3F 4E 82 07 80 4F",
                                                      "Invalid BACnetAuthorizationPolicy", false);
    ExpectEncodeRefusalsOf<BACnetAuthenticationClient>("11 21 05", "Invalid BACnetAuthenticationClient", false);
    ExpectEncodeRefusalsOf<BACnetAuthenticationPeer>("0E 1C C0 A8 00 01 0F 1A 11 5B 21 07 11 10 11",
                                                     "Invalid BACnetAuthenticationPeer", false);
    ExpectEncodeRefusalsOf<BACnetAuthorizationStatus>("09 02", "Invalid BACnetAuthorizationStatus", false);
    ExpectEncodeRefusalsOf<BACnetEventNotificationSubscription>(
        "0E 0C 02 00 00 05 0F 19 07 29 01 39 3C", "Invalid BACnetEventNotificationSubscription object", true);
    ExpectEncodeRefusalsOf<BACnetPortPermission>("09 01 19 01", "Invalid BACnetPortPermission", false);
    ExpectEncodeRefusalsOf<BACnetAuthenticationPolicyElement>("0E 1C 0B 80 00 01 0F 19 00",
                                                              "Invalid BACnetAuthenticationPolicyElement", false);
}

// Without octets a value refuses with reject reason 0; only some say so.
TEST(BACnetSequenceValue, NoOctetsAreRefused) {
    // The reason is the same in all rows and is passed in the loop; the log column holds the text
    // a class records, or null.
    const struct {
        const char* what;
        // The signature has to match ExpectDecodeRejected exactly, as a function pointer converts
        // neither parameters nor default arguments.
        void (*check)(const std::string& hex, std::uint16_t reason, const char* log);
        const char* log;
    } cases[] = {
        {"access rule", &ExpectDecodeRejected<BACnetAccessRule>, "Invalid parameters"},
        {"authentication factor", &ExpectDecodeRejected<BACnetAuthenticationFactor>, "Invalid parameters"},
        {"assigned access rights", &ExpectDecodeRejected<BACnetAssignedAccessRights>, nullptr},
        {"factor format", &ExpectDecodeRejected<BACnetAuthenticationFactorFormat>, nullptr},
        {"authentication policy", &ExpectDecodeRejected<BACnetAuthenticationPolicy>, nullptr},
        {"landing call status", &ExpectDecodeRejected<BACnetLandingCallStatus>, "Invalid parameters"},
        {"car call list", &ExpectDecodeRejected<BACnetLiftCarCallList>, "Invalid parameters"},
        {"event notification subscription", &ExpectDecodeRejected<BACnetEventNotificationSubscription>,
         "Invalid parameters"},
        {"port permission", &ExpectDecodeRejected<BACnetPortPermission>, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The empty hex string becomes an input of zero octets.
        c.check("", 0, c.log);
    }
}

// The lists of primitives hold them application-tagged; one that came
// under a context tag would be written back as it came, yet compare equal to
// its application-tagged twin.
TEST(BACnetSequenceValue, ListsOfPrimitivesAreApplicationTagged) {
    // Apart from the one context-tagged entry each encoding is well formed, so nothing else can
    // cause the refusal. In the car call list 21 07 is an application-tagged Unsigned 7 and is
    // fine, while 29 05 differs in the class bit: context tag 2, value 5. That its tag number
    // equals the application tag of an Unsigned does not help it. The scope shows the same with
    // text, 3C in place of 74.
    const struct {
        const char* what;
        void (*check)(const std::string& hex, std::uint16_t reason, const char* log);
        const char* hex;
    } cases[] = {
        {"car call list", &ExpectDecodeRejected<BACnetLiftCarCallList>, "0E 21 07 29 05 0F"},
        {"authorization policy's clients", &ExpectDecodeRejected<BACnetAuthorizationPolicy>,
         "2E 09 05 2F 3E 91 00 91 00 3F 4E 82 07 80 4F"},
        {"access token's audience", &ExpectDecodeRejected<BACnetAccessToken>,
         "09 05 1E A4 7B 0B 0E 02 B4 17 3B 3B 63 1F 2E 19 07 2F 59 09 6E 91 00 91 01 6F 7E 82 07 80 7F 89 01 98"},
        {"scope's extended scopes", &ExpectDecodeRejected<BACnetAuthorizationScope>, "82 07 80 0E 3C 00 61 62 63 0F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reason 4 is the reject reason invalid-tag. The shared text shows that the refusal comes
        // from the tag class check and not from a later failure to read the entry.
        c.check(c.hex, 4, "a context-tagged entry where a list holds application-tagged values");
    }
}

// A list member compares entry by entry, in order.
TEST(BACnetSequenceValue, ListsCompareInOrder) {
    // Two elements, with indexes 0 (19 00) and 1 (19 01), followed by the two members that come
    // after the list.
    const auto policy = DecodedWhole<BACnetAuthenticationPolicy>(
        "0E 0E 1C 0B 80 00 01 0F 19 00 0E 1C 0B 80 00 02 0F 19 01 0F 19 01 29 1E");
    // The same two elements the other way round, each still with its own index, and the same
    // members after the list. A comparison that ignored order, or looked at the count alone, would
    // call the two equal.
    const auto swapped = DecodedWhole<BACnetAuthenticationPolicy>(
        "0E 0E 1C 0B 80 00 02 0F 19 01 0E 1C 0B 80 00 01 0F 19 00 0F 19 01 29 1E");
    EXPECT_FALSE(policy.IsEqual(&swapped));
    EXPECT_TRUE(policy.IsEqual(&policy));
    ASSERT_EQ(policy.GetPolicy().GetNumberOfElements(), 2u);
    // Offsets count from zero in encoded order, so offset 1 is the element that ends in 19 01.
    EXPECT_EQ(policy.GetPolicy().GetElementAtOffset(1)->GetIndex(), 1u);
}

}  // namespace
}  // namespace ZyrBACnetStack
