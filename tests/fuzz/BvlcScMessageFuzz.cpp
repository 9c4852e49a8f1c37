// The BVLC-SC messages: the header with its VMACs and header options, and
// the payload of each of the thirteen message classes
// (BACnetSCBVLL::BvllFactory, then the class's Decode).
//
// Input: one selector octet, then the octets to decode. Its low nibble:
//   0..12  the class of that function, whatever the function octet says
//   13     the class of the message's own function octet, as a receiver
//          chooses it
//   14     the bare header (BACnetSCBVLL)
//   15     one header option on its own (BACnetSCHeaderOption)

#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/network/BACnetSCHeaderOption.h"
#include "stack/sc/BACnetSCBVLL.h"
#include "stack/sc/BACnetSCMessages.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

using ZyrBACnetStack::BACnetSCAddressResolutionACK;
using ZyrBACnetStack::BACnetSCBVLL;
using ZyrBACnetStack::BACnetSCHeaderOption;
using ZyrBACnetStack::BACnetStackErrorContainer;
using ZyrFuzz::Input;
using ZyrFuzz::Octets;
using ZyrFuzz::Refusal;

constexpr std::uint8_t kOwnFunction = 13;
constexpr std::uint8_t kBareHeader = 14;
constexpr std::uint8_t kHeaderOption = 15;

// A new message of the class for `function`, the bare header for kBareHeader.
std::unique_ptr<BACnetSCBVLL> Make(std::uint8_t function) {
    if (function == kBareHeader) {
        return std::make_unique<BACnetSCBVLL>();
    }
    std::unique_ptr<BACnetSCBVLL> message(BACnetSCBVLL::BvllFactory(function));
    FUZZ_EXPECT((message != nullptr) == (function <= BACnetSCBVLL::kMaxBvlcFunction));
    return message;
}

Octets EncodeMessage(const BACnetSCBVLL& message) {
    return ZyrFuzz::CheckEncodingOfAnyLength(
        [&](std::uint8_t* buffer, std::uint16_t capacity, BACnetStackErrorContainer* error) {
            return message.Encode(buffer, capacity, error);
        },
        Refusal::kUnrecorded);
}

void FuzzMessage(std::uint8_t selected, const Input& input) {
    std::uint8_t function = selected;
    if (selected == kOwnFunction) {
        if (input.Length() == 0) {
            return;
        }
        function = input.Data()[0];
    }
    const std::unique_ptr<BACnetSCBVLL> message = Make(function);
    if (message == nullptr) {
        return;
    }
    const std::uint16_t consumed = message->Decode(input.Data(), input.Length(), nullptr);
    FUZZ_EXPECT(consumed <= input.Length());
    if (consumed == 0) {
        return;
    }
    FUZZ_EXPECT(message->GetFunction() == input.Data()[0]);
    ZyrFuzz::Render(*message);
    const Octets octets = EncodeMessage(*message);
    const auto* uris = dynamic_cast<const BACnetSCAddressResolutionACK*>(message.get());
    // Runs of spaces between URIs read as one.
    FUZZ_EXPECT(uris != nullptr || ZyrFuzz::SameOctets(octets, input.Data(), consumed));

    const Input encoded(octets.data(), octets.size());
    const std::unique_ptr<BACnetSCBVLL> again = Make(function);
    FUZZ_EXPECT(again->Decode(encoded.Data(), encoded.Length(), nullptr) == encoded.Length());
    FUZZ_EXPECT(EncodeMessage(*again) == octets);
    if (uris != nullptr) {
        const auto& urisAgain = dynamic_cast<const BACnetSCAddressResolutionACK&>(*again);
        FUZZ_EXPECT(urisAgain.GetNumberOfWebSocketUris() == uris->GetNumberOfWebSocketUris());
        for (std::uint32_t index = 0; index < uris->GetNumberOfWebSocketUris(); ++index) {
            FUZZ_EXPECT(urisAgain.GetWebSocketUri(index) == uris->GetWebSocketUri(index));
        }
    }
}

Octets EncodeOption(const BACnetSCHeaderOption& option) {
    return ZyrFuzz::CheckEncoding(
        option.GetEncodedLength(),
        [&](std::uint8_t* buffer, std::uint16_t capacity, BACnetStackErrorContainer* error) {
            return option.Encode(buffer, capacity, error);
        },
        Refusal::kUnrecorded);
}

void FuzzHeaderOption(const Input& input) {
    BACnetSCHeaderOption option;
    const std::uint16_t consumed = option.Decode(input.Data(), input.Length(), nullptr);
    FUZZ_EXPECT(consumed <= input.Length());
    if (consumed == 0) {
        return;
    }
    const Octets octets = EncodeOption(option);
    FUZZ_EXPECT(ZyrFuzz::SameOctets(octets, input.Data(), consumed));
    const BACnetSCHeaderOption copy(option);
    FUZZ_EXPECT(EncodeOption(copy) == octets);
    const Input encoded(octets.data(), octets.size());
    BACnetSCHeaderOption again;
    FUZZ_EXPECT(again.Decode(encoded.Data(), encoded.Length(), nullptr) == encoded.Length());
    FUZZ_EXPECT(EncodeOption(again) == octets);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const auto selected = static_cast<std::uint8_t>(data[0] & 0x0F);
    const Input input(data + 1, size - 1);
    if (selected == kHeaderOption) {
        FuzzHeaderOption(input);
    } else {
        FuzzMessage(selected, input);
    }
    return 0;
}
