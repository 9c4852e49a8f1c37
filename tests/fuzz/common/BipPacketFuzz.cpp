// The reader of BACnet/IP packets for log lines (common/BipPacket): the
// summary, its one-line text cut to a buffer, the XML block, and the tag
// header reader, which must agree with the stack's where both read a tag
// and, for the NPDU, with the stack's NPDU decoder where that takes it.
//
// Input: one octet, the size of the summary's buffer less one, then the
// packet.

#include "common/BipPacket.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/network/BACnetNPDU.h"
#include "tests/fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

using ZyrFuzz::Input;

void CheckAddress(const std::optional<std::size_t>& position, std::uint8_t length, std::size_t size) {
    FUZZ_EXPECT(position.has_value() == (length != 0));
    FUZZ_EXPECT(!position.has_value() || *position + length <= size);
}

// Where a BVLC function that carries an NPDU puts it; 0 for the others.
std::size_t NpduPosition(const ZyrCommon::BipPacketSummary& summary) {
    switch (summary.bvlcFunction) {
        case 0x0A:
        case 0x0B:
            return 4;
        case 0x04:
            return 10;
        default:
            return 0;
    }
}

void FuzzSummary(const Input& input) {
    ZyrCommon::BipPacketSummary summary;
    ZyrCommon::ParseBipPacket(input.Data(), input.Length(), summary);
    CheckAddress(summary.dadrPosition, summary.dlen, input.Length());
    CheckAddress(summary.sadrPosition, summary.slen, input.Length());
    if (!summary.isBvlc || NpduPosition(summary) == 0 || NpduPosition(summary) >= input.Length()) {
        return;
    }
    // An NPDU that the stack takes is read the same way.
    const std::size_t at = NpduPosition(summary);
    const Input npduOctets(input.Data() + at, input.Length() - at);
    ZyrBACnetStack::BACnetNPDU npdu;
    if (npdu.Decode(npduOctets.Data(), npduOctets.Length(), nullptr) == 0) {
        return;
    }
    FUZZ_EXPECT(summary.hasNpdu && summary.npduControl == npdu.GetControl());
    FUZZ_EXPECT(summary.hasDestination == npdu.HasDestination() && summary.hasSource == npdu.HasSource());
    FUZZ_EXPECT(!summary.hasDestination ||
                (summary.dnet == npdu.GetDestinationNetwork() && summary.dlen == npdu.GetDestinationAddressLength()));
    FUZZ_EXPECT(!summary.hasSource ||
                (summary.snet == npdu.GetSourceNetwork() && summary.slen == npdu.GetSourceAddressLength()));
    FUZZ_EXPECT(!npdu.IsNetworkLayerMessage() || !summary.isNetworkMessage ||
                summary.messageType == npdu.GetNetworkLayerMessageType());
}

// The line cut to a buffer of `size` octets is the start of the whole line.
void FuzzLine(const Input& input, std::size_t size) {
    const std::unique_ptr<char[]> whole(new char[4096]);
    ZyrCommon::FormatPacketSummary(input.Data(), input.Length(), whole.get(), 4096);
    const std::size_t wholeLength = std::strlen(whole.get());
    FUZZ_EXPECT(wholeLength < 4096);
    const std::unique_ptr<char[]> cut(new char[size]);
    ZyrCommon::FormatPacketSummary(input.Data(), input.Length(), cut.get(), size);
    const std::size_t cutLength = std::strlen(cut.get());
    FUZZ_EXPECT(cutLength == std::min(wholeLength, size - 1));
    FUZZ_EXPECT(std::memcmp(cut.get(), whole.get(), cutLength) == 0);
}

// Every tag header the reader finds lies within the octets, and agrees
// with the stack's reading of it when the stack reads one there.
void FuzzTagHeaders(const Input& input) {
    for (std::size_t position = 0; position < input.Length(); ++position) {
        ZyrCommon::TagHeader header;
        if (!ZyrCommon::DecodeTagHeader(input.Data(), input.Length(), position, header)) {
            continue;
        }
        FUZZ_EXPECT(header.headerLength >= 1 && position + header.headerLength <= input.Length());
        FUZZ_EXPECT(header.isContext || (!header.isOpening && !header.isClosing));
        ZyrBACnetStack::BACnetTag tag;
        const Input rest(input.Data() + position, input.Length() - position);
        const std::uint16_t read = tag.Decode(rest.Data(), rest.Length(), nullptr);
        if (read == 0) {
            continue;
        }
        FUZZ_EXPECT(read == header.headerLength && tag.GetTagNumber() == header.tagNumber);
        FUZZ_EXPECT(tag.IsContextSpecific() == header.isContext);
        FUZZ_EXPECT(tag.IsOpeningTag() == header.isOpening && tag.IsClosingTag() == header.isClosing);
        FUZZ_EXPECT(header.isOpening || header.isClosing || tag.GetLengthValueType() == header.length);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const Input input(data + 1, size - 1);
    FuzzSummary(input);
    FuzzLine(input, std::size_t{data[0]} + 1);
    ZyrCommon::PrintPacketXml(input.Data(), input.Length());
    FuzzTagHeaders(input);
    return 0;
}
