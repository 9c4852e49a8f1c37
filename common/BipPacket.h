#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace ZyrCommon {

// What one BACnet/IP packet holds, as far as it could be read. Every flag is
// false and the PDU type 255 until found.
struct BipPacketSummary {
    bool isBvlc = false;
    std::uint8_t bvlcFunction = 0;

    bool hasNpdu = false;
    std::uint8_t npduVersion = 0;
    std::uint8_t npduControl = 0;

    bool hasDestination = false;
    std::uint16_t dnet = 0;
    std::uint8_t dlen = 0;
    std::optional<std::size_t> dadrPosition;  // none when DLEN is 0

    bool hasSource = false;
    std::uint16_t snet = 0;
    std::uint8_t slen = 0;
    std::optional<std::size_t> sadrPosition;

    bool isNetworkMessage = false;
    std::uint8_t messageType = 0;

    bool hasApdu = false;
    std::uint8_t pduType = 255;
    bool segmented = false;
    bool hasInvokeId = false;
    std::uint8_t invokeId = 0;
    bool hasService = false;
    std::uint8_t serviceChoice = 0;
    bool hasReason = false;
    std::uint8_t reason = 0;

    bool hasObjectProperty = false;
    std::uint16_t objectType = 0;
    std::uint32_t objectInstance = 0;
    std::uint32_t propertyIdentifier = 0;
    bool hasArrayIndex = false;
    std::uint32_t arrayIndex = 0;
};

// One BACnet tag header.
struct TagHeader {
    std::uint8_t tagNumber = 0;
    bool isContext = false;
    bool isOpening = false;
    bool isClosing = false;
    std::uint32_t length = 0;           // of the content; 0 for opening and closing tags
    std::size_t headerLength = 0;       // octets of the header itself
};

// Reads the tag header at `position`. False when it runs past the data or an
// application tag carries the value 6 or 7.
bool DecodeTagHeader(const std::uint8_t* octets, std::size_t length, std::size_t position,
                     TagHeader& header);

// Reads an object identifier (context tag 0), a property identifier (context
// tag 1) and an optional array index (context tag 2) at `position`.
void DecodeObjectPropertyRef(const std::uint8_t* octets, std::size_t length, std::size_t position,
                             BipPacketSummary& summary);

// Reads what can be read of a BACnet/IP packet.
void ParseBipPacket(const std::uint8_t* octets, std::size_t length, BipPacketSummary& summary);

// One line about the packet ("ConfirmedRequest: ReadProperty Analog_Input
// 1.Present_Value"), cut to the buffer.
void FormatPacketSummary(const std::uint8_t* octets, std::size_t length, char* buffer,
                         std::size_t size);

// Prints the packet as an XML block to standard output.
void PrintPacketXml(const std::uint8_t* octets, std::size_t length);

// Ends an RX or TX line with the packet: " - <summary>" or the XML block.
void LogBipPacket(const std::uint8_t* octets, std::size_t length);

// --xml or --xmlLog prints packets as XML.
void ReadXmlLogOptions(int argc, const char* const argv[]);
void SetXmlLogging(bool xml);
bool XmlLogging();

}  // namespace ZyrCommon
