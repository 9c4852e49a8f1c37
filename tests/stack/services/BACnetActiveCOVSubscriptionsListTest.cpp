#include "stack/datatypes/BACnetCOVSubscription.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetStackActiveCOVSubscriptions.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/enums/BACnetServicesSupportedBits.h"
#include "tests/stack/app/ResponderTestBed.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// The Device's Active_COV_Subscriptions as peer 05 reads it: by ReadRange,
// item by item from the subscription store, and whole by ReadProperty, in
// segments when the list does not fit one APDU and the peer takes them.
namespace ZyrBACnetStack::ResponderTest {
namespace {

using Strings = std::vector<std::string>;
using Property = BACnetPropertyIdentifier;

// The process identifiers of the list entries in `octets`, decoded one
// after another; a trailing octet that does not decode is a failure.
std::vector<std::uint32_t> Processes(const Octets& octets) {
    std::vector<std::uint32_t> processes;
    std::size_t offset = 0;
    while (offset < octets.size()) {
        BACnetCOVSubscription entry;
        BACnetStackErrorContainer error;
        const std::uint16_t used =
            entry.Decode(octets.data() + offset, static_cast<std::uint16_t>(octets.size() - offset), &error);
        if (used == 0) {
            ADD_FAILURE() << "no entry at offset " << offset;
            break;
        }
        processes.push_back(entry.GetRecipient().GetProcessIdentifier());
        offset += used;
    }
    return processes;
}

std::vector<std::uint32_t> Range(std::uint32_t first, std::uint32_t last) {
    std::vector<std::uint32_t> range;
    for (std::uint32_t process = first; process <= last; ++process) {
        range.push_back(process);
    }
    return range;
}

// The Device object and Active_COV_Subscriptions, in a request.
const std::string kList = "0C 02 00 00 01 19 98";

struct ReadRangeCase {
    const char* what;
    std::string range;
    // Result flags (first item, last item, more items) and the processes.
    std::string flags;
    std::vector<std::uint32_t> processes;
};

class ActiveCOVSubscriptionsList : public ResponderTestBed {
protected:
    void SetUp() override {
        ResponderTestBed::SetUp();
        for (std::uint32_t bit : {BACnetServiceBit::kSubscribeCov, BACnetServiceBit::kReadRange}) {
            ASSERT_TRUE(database_.SetServiceEnabled(kDevice, bit, true));
        }
    }

    // `count` subscriptions without a lifetime to the Present_Value of Analog
    // Inputs 1, 2, ..., ten each, process 1 to `count` of peers 01 to C8 in
    // turn.
    void Subscribe(std::uint32_t count) {
        BACnetStackActiveCOVSubscriptions& store = Device()->GetActiveCOVSubscriptions();
        const BACnetPrimitiveUINT value(1);
        constexpr auto kPerObject = static_cast<std::uint32_t>(BACnetStackActiveCOVSubscriptions::kMaxPerProperty);
        for (std::uint32_t process = 1; process <= count; ++process) {
            const std::uint32_t instance = (process - 1) / kPerObject + 1;
            if (!Device()->ObjectExists(
                    BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kAnalogInput, instance))) {
                ASSERT_TRUE(Device()->AddObject(
                    BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kAnalogInput, instance)));
            }
            constexpr std::uint32_t kPeers = 200;
            const BACnetNetworkParameters peer =
                PeerRecord(Hex(Octets{static_cast<std::uint8_t>(process % kPeers + 1)}));
            ASSERT_NE(store.AddOrUpdateSubscription(process, BACnetObjectType::kAnalogInput, instance,
                                                    Property::kPresentValue, false, 0, nullptr, &value, peer, false,
                                                    false, 0, false, 0.0F, nullptr),
                      nullptr)
                << process;
        }
    }

    Strings Exchange(const std::string& apdu) {
        ZyrTest::StackLogCapture log;
        Receive(apdu);
        return Host::Take();
    }

    // The service part of the answer to a confirmed request (hex after its
    // two header octets) of invoke id 07 from a peer that takes segments:
    // the one Complex-ACK's, or every segment's, each acknowledged, the last
    // one too.
    std::string Answer(const std::string& request) {
        Strings frames = Exchange("02 75 07 " + request);
        std::string whole;
        for (std::uint8_t sequence = 0; sequence < kMaxSegments; ++sequence) {
            if (frames.size() != 1) {
                ADD_FAILURE() << frames.size() << " frames";
                return whole;
            }
            const std::string& frame = frames[0];
            const std::string unsegmented = kNpdu + "30 07 ";
            if (sequence == 0 && frame.starts_with(unsegmented)) {
                return frame.substr(unsegmented.size());
            }
            const std::string more = kNpdu + "3C 07 " + Hex(Octets{sequence}) + " 01 ";
            const std::string last = kNpdu + "38 07 " + Hex(Octets{sequence}) + " 01 ";
            const bool isLast = frame.starts_with(last);
            if (!isLast && !frame.starts_with(more)) {
                ADD_FAILURE() << frame.substr(0, 40);
                return whole;
            }
            // The service choice leads every segment; the list runs on.
            const std::string part = frame.substr(more.size());
            whole += whole.empty() ? part : part.substr(2);
            frames = Exchange("40 07 " + Hex(Octets{sequence}) + " 01");
            if (isLast) {
                EXPECT_TRUE(frames.empty());
                return whole;
            }
        }
        ADD_FAILURE() << "more than " << unsigned{kMaxSegments} << " segments";
        return whole;
    }

    // Each ReadRange of the list answers the flags and the processes.
    void ExpectReadRanges(const std::vector<ReadRangeCase>& cases) {
        for (const ReadRangeCase& c : cases) {
            SCOPED_TRACE(c.what);
            const std::string answer = Answer("1A " + kList + c.range);
            const std::string head = "1A " + kList + " 3A 05 " + c.flags + " ";
            ASSERT_TRUE(answer.starts_with(head)) << answer.substr(0, 60);
            const std::string rest = answer.substr(head.size());
            // The item count, then the items between [5] tags.
            const std::size_t items = rest.find("5E ");
            ASSERT_NE(items, std::string::npos) << rest;
            ASSERT_TRUE(rest.ends_with("5F")) << rest;
            const std::string body = items + 3 < rest.size() - 2 ? rest.substr(items + 3, rest.size() - items - 6) : "";
            EXPECT_EQ(Processes(FromHex(body)), c.processes);
        }
    }

    static constexpr std::uint8_t kMaxSegments = 100;
};

TEST_F(ActiveCOVSubscriptionsList, ReadRangeListsTheStoresSubscriptions) {
    Subscribe(5);
    // Result flags: first item, last item, more items.
    ExpectReadRanges({
        {"the whole list", "", "C0", Range(1, 5)},
        {"by position from 2, 2 items", " 3E 21 02 31 02 3F", "00", {2, 3}},
        {"by position to 5, 3 back", " 3E 21 05 31 FD 3F", "40", {3, 4, 5}},
        {"by position from 4, 10 items", " 3E 21 04 31 0A 3F", "40", {4, 5}},
        {"by position past the end", " 3E 21 06 31 01 3F", "00", {}},
    });
    // The list has neither sequence numbers nor time stamps.
    EXPECT_EQ(Exchange("00 05 01 1A " + kList + " 6E 21 01 31 01 6F"), Strings{kNpdu + "50 01 1A 91 02 91 8C"});
    EXPECT_EQ(Exchange("00 05 01 1A " + kList + " 7E A4 7C 03 0A 07 B4 07 1E 0F 32 31 01 7F"),
              Strings{kNpdu + "50 01 1A 91 02 91 8D"});
}

// An answer carries at most 50 items.
TEST_F(ActiveCOVSubscriptionsList, ReadRangeOfALongListIsCutAtFiftyItems) {
    Subscribe(120);
    ExpectReadRanges({
        {"the whole list", "", "A0", Range(1, 50)},
        {"by position from 71, 127 items", " 3E 21 47 31 7F 3F", "40", Range(71, 120)},
        {"by position to 120, 60 back", " 3E 21 78 31 C4 3F", "60", Range(71, 120)},
    });
}

// 500 subscriptions do not fit one APDU: to a peer that takes segments the
// list goes in segments, every subscription in it; to one that does not,
// the answer is Abort segmentation-not-supported.
TEST_F(ActiveCOVSubscriptionsList, ALongListIsSegmentedForAPeerThatTakesSegments) {
    constexpr std::uint32_t kSubscriptions = 500;
    Subscribe(kSubscriptions);
    const std::string list = Answer("0C " + kList);
    const std::string head = "0C " + kList + " 3E ";
    ASSERT_TRUE(list.starts_with(head)) << list.substr(0, 40);
    ASSERT_TRUE(list.ends_with(" 3F"));
    EXPECT_EQ(Processes(FromHex(list.substr(head.size(), list.size() - head.size() - 3))), Range(1, kSubscriptions));

    EXPECT_EQ(Exchange("00 05 08 0C " + kList), Strings{kNpdu + "71 08 04"});
}

}  // namespace
}  // namespace ZyrBACnetStack::ResponderTest
