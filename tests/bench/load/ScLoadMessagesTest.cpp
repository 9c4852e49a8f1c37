/*
 * Checks that load messages written by WriteLoadMessage are read back by CheckLoadMessage after a
 * hub has relayed them, and that damaged ones are not taken for the original. Sent writes a
 * message for kReceiver, Relayed rewrites its header as a hub would, and the tests hand the result
 * to the checker with SenderOf, which maps the stream to its expected sender. No hub or socket is
 * involved, so the header rewriting in Relayed has to follow the BACnet/SC message layout.
 */
#include "bench/load/ScLoadMessages.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace ZyrTest {
namespace {

using ZyrBench::ScVmac;

const ScVmac kSender = {0x02, 0x11, 0x00, 0x00, 0x00, 0x01};
const ScVmac kReceiver = {0x02, 0x11, 0x00, 0x00, 0x00, 0x02};
constexpr std::uint32_t kStream = 3;

// A proprietary data option with two octets.
constexpr std::array<std::uint8_t, 5> kDataOption = {0x3F, 0x00, 0x02, 0xAA, 0xBB};

// Knows one stream, so a message that names any other has no expected sender.
const ScVmac* SenderOf(const void*, std::uint32_t stream) {
    return stream == kStream ? &kSender : nullptr;
}

// What a hub makes of the message: the destination VMAC out, the sender's
// originating VMAC in, optionally a data option before the NPDU.
std::vector<std::uint8_t> Relayed(const std::vector<std::uint8_t>& sent, bool dataOption) {
    // Octet 0 is the function and octets 2 and 3 are the message ID, all kept. The flags are built
    // anew: 0x08 for an originating VMAC, plus 0x01 for a data option, which makes 0x09 with both.
    std::vector<std::uint8_t> relayed{sent[0], static_cast<std::uint8_t>(0x08 | (dataOption ? 0x01 : 0x00)), sent[2],
                                      sent[3]};
    relayed.reserve(sent.size() + kDataOption.size());  // the VMACs trade places
    relayed.insert(relayed.end(), kSender.begin(), kSender.end());
    if (dataOption) {
        relayed.insert(relayed.end(), kDataOption.begin(), kDataOption.end());
    }
    // The first 10 octets are the 4 of the fixed header and the 6 of the destination VMAC; the
    // NPDU follows them.
    relayed.insert(relayed.end(), sent.begin() + 10, sent.end());
    return relayed;
}

std::vector<std::uint8_t> Sent(std::size_t npdu, std::uint64_t sequence) {
    // The buffer starts at the largest size, since the length is known only once the message is
    // written.
    std::vector<std::uint8_t> message(ZyrBench::kMaxLoadMessage);
    message.resize(ZyrBench::WriteLoadMessage(message.data(), kReceiver, kStream, sequence, 123'456'789, npdu));
    return message;
}

TEST(LoadMessages, RelayedMessagesAreReadBackWithTheirStreamSequenceAndTime) {
    // The smallest and largest lengths, and 265 and 268 on either side of the gap tested at the
    // end.
    for (const std::size_t npdu :
         {ZyrBench::kMinLoadNpdu, std::size_t{64}, std::size_t{265}, std::size_t{268}, ZyrBench::kMaxLoadNpdu}) {
        for (const bool dataOption : {false, true}) {
            const auto sent = Sent(npdu, 77);
            ASSERT_EQ(sent.size(), 10 + npdu);
            EXPECT_EQ(sent[1], ZyrBench::kScFlagDestination);
            const auto relayed = Relayed(sent, dataOption);
            const auto delivery = ZyrBench::CheckLoadMessage(relayed.data(), relayed.size(), npdu, SenderOf, nullptr);
            EXPECT_TRUE(delivery.valid) << npdu << " " << dataOption;
            EXPECT_EQ(delivery.stream, kStream);
            EXPECT_EQ(delivery.sequence, 77u);
            EXPECT_EQ(delivery.sendNs, 123'456'789u);
        }
    }
}

// Any changed octet (but the message ID, which a hub may renumber), a
// missing or foreign originating VMAC and a length other than the NPDU's
// are caught.
TEST(LoadMessages, EveryChangedOctetAndEveryWrongShapeIsCaught) {
    for (const std::size_t npdu : {std::size_t{64}, std::size_t{300}}) {
        const auto relayed = Relayed(Sent(npdu, 5), false);
        for (std::size_t i = 0; i < relayed.size(); ++i) {
            if (i == 2 || i == 3) {
                continue;
            }
            // The lowest and the highest bit of the octet, one at a time.
            for (const std::uint8_t flip : {std::uint8_t{0x01}, std::uint8_t{0x80}}) {
                auto changed = relayed;
                changed[i] ^= flip;
                const auto delivery =
                    ZyrBench::CheckLoadMessage(changed.data(), changed.size(), npdu, SenderOf, nullptr);
                // A message that still reads as valid passes when its sequence is no longer 5:
                // with the lowest bit flipped, 5 becomes 4, which is not the message that was
                // sent.
                EXPECT_FALSE(delivery.valid && delivery.sequence == 5) << "octet " << i << " ^ " << int{flip};
            }
        }
        auto noOriginating = relayed;
        // Clears the flag but leaves the six VMAC octets in place, so flags and content disagree.
        noOriginating.at(1) = 0x00;
        std::vector<std::uint8_t> cut(relayed.begin(), relayed.end() - 1);
        auto longer = relayed;
        longer.push_back(0x2F);
        for (const auto* wrong : {&noOriginating, &cut, &longer}) {
            EXPECT_FALSE(ZyrBench::CheckLoadMessage(wrong->data(), wrong->size(), npdu, SenderOf, nullptr).valid);
        }
        // Names the receiver as the expected sender, so an undamaged message has to fail on its
        // originating VMAC alone.
        const auto unknownStream = [](const void*, std::uint32_t) -> const ScVmac* { return &kReceiver; };
        EXPECT_FALSE(ZyrBench::CheckLoadMessage(relayed.data(), relayed.size(), npdu, unknownStream, nullptr).valid);
    }
}

TEST(LoadMessages, TheLengthsAnOctetStringCannotTakeAreRefused) {
    // A BACnet octet string of 253 octets takes two octets of tag and length, one of 254 takes
    // four. One more octet of data therefore adds three to the total, from 265 to 268, and 266 and
    // 267 cannot be reached.
    EXPECT_TRUE(ZyrBench::IsLoadNpduLength(265));
    EXPECT_FALSE(ZyrBench::IsLoadNpduLength(266));
    EXPECT_FALSE(ZyrBench::IsLoadNpduLength(267));
    EXPECT_TRUE(ZyrBench::IsLoadNpduLength(268));
    EXPECT_FALSE(ZyrBench::IsLoadNpduLength(ZyrBench::kMinLoadNpdu - 1));
    EXPECT_FALSE(ZyrBench::IsLoadNpduLength(ZyrBench::kMaxLoadNpdu + 1));
}

}  // namespace
}  // namespace ZyrTest
