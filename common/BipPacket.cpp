#include "common/BipPacket.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/BacnetNames.h"
#include "common/PrintfFormat.h"

namespace ZyrCommon {

namespace {

bool g_xmlLogging = false;

std::uint32_t BigEndian(const std::uint8_t* octets, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        value = (value << 8) | octets[i];
    }
    return value;
}

// A context tag with the given number and a content of 1 to 4 octets (or
// exactly `exact` octets) that lies within the data; its value.
std::optional<std::uint32_t> ContextValue(const std::uint8_t* octets, std::size_t length,
                                          std::size_t& position, std::uint8_t tagNumber,
                                          std::uint32_t exact) {
    TagHeader header;
    if (position >= length || !DecodeTagHeader(octets, length, position, header) ||
        !header.isContext || header.isOpening || header.isClosing || header.tagNumber != tagNumber) {
        return std::nullopt;
    }
    const bool sizeOk = exact != 0 ? header.length == exact : header.length >= 1 && header.length <= 4;
    const std::size_t content = position + header.headerLength;
    if (!sizeOk || content + header.length > length) {
        return std::nullopt;
    }
    position = content + header.length;
    return BigEndian(octets + content, header.length);
}

// A network address (NET, LEN, ADR) at `position`; false when it does not fit.
bool ReadAddress(const std::uint8_t* octets, std::size_t length, std::size_t& position,
                 std::uint16_t& net, std::uint8_t& len, std::optional<std::size_t>& adr) {
    if (position + 3 > length) {
        return false;
    }
    const std::uint16_t readNet = static_cast<std::uint16_t>(BigEndian(octets + position, 2));
    const std::uint8_t readLen = octets[position + 2];
    if (position + 3 + readLen > length) {
        return false;
    }
    net = readNet;
    len = readLen;
    adr = readLen > 0 ? std::optional<std::size_t>(position + 3) : std::nullopt;
    position += 3u + readLen;
    return true;
}

// Takes the octet at `position` when it lies within the data.
bool Take(const std::uint8_t* octets, std::size_t length, std::size_t position, bool& flag,
          std::uint8_t& value) {
    if (position >= length) {
        return false;
    }
    flag = true;
    value = octets[position];
    return true;
}

// The invoke id and service choice of a request or acknowledgement and, for
// ReadProperty (and WriteProperty when asked), the object and property
// reference after the service choice.
void ParseInvokeAndService(const std::uint8_t* octets, std::size_t length, std::size_t invokeAt,
                           std::size_t serviceAt, bool withWriteProperty, BipPacketSummary& s) {
    if (Take(octets, length, invokeAt, s.hasInvokeId, s.invokeId) &&
        Take(octets, length, serviceAt, s.hasService, s.serviceChoice) &&
        (s.serviceChoice == 12 || (withWriteProperty && s.serviceChoice == 15))) {
        DecodeObjectPropertyRef(octets, length, serviceAt + 1, s);
    }
}

void ParseApdu(const std::uint8_t* octets, std::size_t length, std::size_t apdu,
               BipPacketSummary& s) {
    s.hasApdu = true;
    s.pduType = static_cast<std::uint8_t>(octets[apdu] >> 4);
    switch (s.pduType) {
        case 0:  // Confirmed-Request: ReadProperty and WriteProperty carry a reference
            s.segmented = (octets[apdu] & 0x08) != 0;
            ParseInvokeAndService(octets, length, apdu + 2, apdu + (s.segmented ? 5u : 3u),
                                  /*withWriteProperty=*/true, s);
            break;
        case 1:  // Unconfirmed-Request
            Take(octets, length, apdu + 1, s.hasService, s.serviceChoice);
            break;
        case 2:  // SimpleACK
        case 5:  // Error
            if (Take(octets, length, apdu + 1, s.hasInvokeId, s.invokeId)) {
                Take(octets, length, apdu + 2, s.hasService, s.serviceChoice);
            }
            break;
        case 3:  // ComplexACK: ReadProperty carries a reference
            s.segmented = (octets[apdu] & 0x08) != 0;
            ParseInvokeAndService(octets, length, apdu + 1, apdu + (s.segmented ? 4u : 2u),
                                  /*withWriteProperty=*/false, s);
            break;
        case 6:  // Reject
        case 7:  // Abort
            if (Take(octets, length, apdu + 1, s.hasInvokeId, s.invokeId)) {
                Take(octets, length, apdu + 2, s.hasReason, s.reason);
            }
            break;
        default:  // SegmentACK and the rest: nothing more
            break;
    }
}

std::string Printf(const char* format, ...) ZYR_PRINTF_FORMAT(1, 2);
std::string Printf(const char* format, ...) {
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    return text;
}

std::string HexOctets(const std::uint8_t* octets, std::size_t count) {
    std::string hex;
    for (std::size_t i = 0; i < count; ++i) {
        hex += Printf("%02X", octets[i]);
    }
    return hex;
}

// "Label", "Label: name" or "Label: service=N".
std::string Described(const char* label, bool has, const char* name, const char* numberWord,
                      unsigned number) {
    if (!has) {
        return label;
    }
    if (name != nullptr) {
        return Printf("%s: %s", label, name);
    }
    return Printf("%s: %s=%u", label, numberWord, number);
}

// The first words of the summary: the PDU type and its service or reason.
std::string ApduLabel(const BipPacketSummary& s) {
    const char* serviceName = s.pduType == 1 ? UnconfirmedServiceName(s.serviceChoice)
                                             : ConfirmedServiceName(s.serviceChoice);
    switch (s.pduType) {
        case 0:
            return Described("ConfirmedRequest", s.hasService, serviceName, "service", s.serviceChoice);
        case 1:
            return Described("Unconfirmed", s.hasService, serviceName, "service", s.serviceChoice);
        case 2:
            return Described("SimpleACK", s.hasService, serviceName, "service", s.serviceChoice);
        case 3:
            return Described("ComplexACK", s.hasService, serviceName, "service", s.serviceChoice);
        case 4:
            return "SegmentACK";
        case 5:
            return Described("Error", s.hasService, serviceName, "service", s.serviceChoice);
        case 6:
            return Described("Reject", s.hasReason, RejectReasonName(s.reason), "reason", s.reason);
        case 7:
            return Described("Abort", s.hasReason, AbortReasonName(s.reason), "reason", s.reason);
        default:
            return "?";
    }
}

std::string ApduPart(const BipPacketSummary& s) {
    std::string part = ApduLabel(s);
    if (s.hasObjectProperty) {
        const char* typeName = ObjectTypeName(s.objectType);
        const char* propertyName = PropertyName(s.propertyIdentifier);
        if (typeName != nullptr && propertyName != nullptr) {
            part += Printf(" %s %u.%s", typeName, s.objectInstance, propertyName);
        } else {
            part += Printf(" object-type=%u %u.property=%u", s.objectType, s.objectInstance,
                           s.propertyIdentifier);
        }
        if (s.hasArrayIndex) {
            part += Printf("[%u]", s.arrayIndex);
        }
    }
    if (part.size() > 127) {
        part.resize(127);
    }
    return part;
}

std::string DestinationPart(const std::uint8_t* octets, const BipPacketSummary& s) {
    if (!s.hasDestination) {
        return {};
    }
    std::string part = Printf(" DNET=%u", s.dnet);
    if (s.dadrPosition) {
        part += " DADR=" + HexOctets(octets + *s.dadrPosition, s.dlen);
    }
    return part;
}

std::string SummaryText(const std::uint8_t* octets, std::size_t length) {
    BipPacketSummary s;
    ParseBipPacket(octets, length, s);
    if (!s.isBvlc) {
        return "?";
    }
    if (!s.hasNpdu) {
        return Printf("BVLC function=0x%02X", s.bvlcFunction);
    }
    if (s.isNetworkMessage) {
        const char* name = NetworkMessageName(s.messageType);
        std::string text = name != nullptr ? Printf("Network-Layer-Message: %s", name)
                                           : Printf("Network-Layer-Message: type=%u", s.messageType);
        return text + DestinationPart(octets, s);
    }
    if (s.hasApdu) {
        return ApduPart(s) + DestinationPart(octets, s);
    }
    return "?";
}

void PrintAddressElement(const char* element, const std::uint8_t* octets, std::uint16_t net,
                         std::uint8_t len, const std::optional<std::size_t>& adr) {
    std::printf("      <%s net=\"%u\"", element, net);
    if (adr) {
        std::printf(" mac=\"%s\"", HexOctets(octets + *adr, len).c_str());
    }
    std::printf("/>\n");
}

void PrintApduElement(const BipPacketSummary& s) {
    std::printf("      <APDU type=\"%s\"", PduTypeName(s.pduType));
    if (s.hasInvokeId) {
        std::printf(" invokeId=\"%u\"", s.invokeId);
    }
    if (s.hasService) {
        std::printf(" service=\"%u\"", s.serviceChoice);
        const char* name = s.pduType == 1 ? UnconfirmedServiceName(s.serviceChoice)
                                          : ConfirmedServiceName(s.serviceChoice);
        if (name != nullptr) {
            std::printf(" serviceName=\"%s\"", name);
        }
    }
    if (s.hasReason) {
        std::printf(" reason=\"%u\"", s.reason);
        const char* name = s.pduType == 6 ? RejectReasonName(s.reason) : AbortReasonName(s.reason);
        if (name != nullptr) {
            std::printf(" reasonName=\"%s\"", name);
        }
    }
    if (!s.hasObjectProperty) {
        std::printf("/>\n");
        return;
    }
    std::printf(">\n");
    if (const char* typeName = ObjectTypeName(s.objectType)) {
        std::printf("        <Object type=\"%u\" typeName=\"%s\" instance=\"%u\"/>\n", s.objectType,
                    typeName, s.objectInstance);
    } else {
        std::printf("        <Object type=\"%u\" instance=\"%u\"/>\n", s.objectType, s.objectInstance);
    }
    if (const char* propertyName = PropertyName(s.propertyIdentifier)) {
        std::printf("        <Property id=\"%u\" name=\"%s\"/>\n", s.propertyIdentifier, propertyName);
    } else {
        std::printf("        <Property id=\"%u\"/>\n", s.propertyIdentifier);
    }
    if (s.hasArrayIndex) {
        std::printf("        <ArrayIndex value=\"%u\"/>\n", s.arrayIndex);
    }
    std::printf("      </APDU>\n");
}

}  // namespace

bool DecodeTagHeader(const std::uint8_t* octets, std::size_t length, std::size_t position,
                     TagHeader& header) {
    if (octets == nullptr || position >= length) {
        return false;
    }
    const std::uint8_t first = octets[position];
    std::size_t next = position + 1;
    TagHeader read;
    read.tagNumber = static_cast<std::uint8_t>(first >> 4);
    read.isContext = (first & 0x08) != 0;
    const std::uint8_t lengthValueType = first & 0x07;
    if (read.tagNumber == 15) {
        if (next >= length) {
            return false;
        }
        read.tagNumber = octets[next++];
    }
    if (lengthValueType == 6 || lengthValueType == 7) {
        if (!read.isContext) {
            return false;
        }
        read.isOpening = lengthValueType == 6;
        read.isClosing = lengthValueType == 7;
    } else if (lengthValueType == 5) {
        if (next >= length) {
            return false;
        }
        const std::uint8_t extended = octets[next++];
        const std::size_t wide = extended == 254 ? 2 : extended == 255 ? 4 : 0;
        if (wide == 0) {
            read.length = extended;
        } else {
            if (next + wide > length) {
                return false;
            }
            read.length = BigEndian(octets + next, wide);
            next += wide;
        }
    } else {
        read.length = lengthValueType;
    }
    read.headerLength = next - position;
    header = read;
    return true;
}

void DecodeObjectPropertyRef(const std::uint8_t* octets, std::size_t length, std::size_t position,
                             BipPacketSummary& summary) {
    const std::optional<std::uint32_t> object = ContextValue(octets, length, position, 0, 4);
    if (!object) {
        return;
    }
    const std::optional<std::uint32_t> property = ContextValue(octets, length, position, 1, 0);
    if (!property) {
        return;
    }
    summary.hasObjectProperty = true;
    summary.objectType = static_cast<std::uint16_t>(*object >> 22);
    summary.objectInstance = *object & 0x3FFFFFu;
    summary.propertyIdentifier = *property;
    if (const std::optional<std::uint32_t> index = ContextValue(octets, length, position, 2, 0)) {
        summary.hasArrayIndex = true;
        summary.arrayIndex = *index;
    }
}

void ParseBipPacket(const std::uint8_t* octets, std::size_t length, BipPacketSummary& summary) {
    BipPacketSummary& s = summary;
    if (octets == nullptr || length < 4 || octets[0] != 0x81) {
        return;
    }
    s.isBvlc = true;
    s.bvlcFunction = octets[1];
    std::size_t position = 0;
    if (s.bvlcFunction == 0x0A || s.bvlcFunction == 0x0B) {
        position = 4;
    } else if (s.bvlcFunction == 0x04) {
        position = 10;
    } else {
        return;
    }
    if (position + 2 > length) {
        return;
    }
    s.hasNpdu = true;
    s.npduVersion = octets[position];
    s.npduControl = octets[position + 1];
    position += 2;
    if ((s.npduControl & 0x20) != 0) {
        if (!ReadAddress(octets, length, position, s.dnet, s.dlen, s.dadrPosition)) {
            return;
        }
        s.hasDestination = true;
    }
    if ((s.npduControl & 0x08) != 0) {
        if (!ReadAddress(octets, length, position, s.snet, s.slen, s.sadrPosition)) {
            return;
        }
        s.hasSource = true;
    }
    if (s.hasDestination) {
        if (position >= length) {
            return;
        }
        ++position;  // hop count
    }
    if (position >= length) {
        return;
    }
    if ((s.npduControl & 0x80) != 0) {
        s.isNetworkMessage = true;
        s.messageType = octets[position];
        return;
    }
    ParseApdu(octets, length, position, s);
}

void FormatPacketSummary(const std::uint8_t* octets, std::size_t length, char* buffer,
                         std::size_t size) {
    if (buffer == nullptr || size == 0) {
        return;
    }
    const std::string text = SummaryText(octets, length);
    const std::size_t copied = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
}

void PrintPacketXml(const std::uint8_t* octets, std::size_t length) {
    BipPacketSummary s;
    ParseBipPacket(octets, length, s);
    std::printf("\n  <BACnetMessage bytes=\"%zu\">\n", length);
    if (!s.isBvlc) {
        std::printf("    <Error>not a recognizable BACnet/IP (BVLC) frame</Error>\n  </BACnetMessage>\n");
        return;
    }
    std::printf("    <BVLC function=\"0x%02X\"/>\n", s.bvlcFunction);
    if (s.hasNpdu) {
        std::printf("    <NPDU version=\"%u\" control=\"0x%02X\">\n", s.npduVersion, s.npduControl);
        if (s.hasDestination) {
            PrintAddressElement("Destination", octets, s.dnet, s.dlen, s.dadrPosition);
        }
        if (s.hasSource) {
            PrintAddressElement("Source", octets, s.snet, s.slen, s.sadrPosition);
        }
        if (s.isNetworkMessage) {
            if (const char* name = NetworkMessageName(s.messageType)) {
                std::printf("      <NetworkLayerMessage type=\"%u\" name=\"%s\"/>\n", s.messageType, name);
            } else {
                std::printf("      <NetworkLayerMessage type=\"%u\"/>\n", s.messageType);
            }
        } else if (s.hasApdu) {
            PrintApduElement(s);
        }
        std::printf("    </NPDU>\n");
    }
    std::printf("    <RawHex>%s</RawHex>\n  </BACnetMessage>\n", HexOctets(octets, length).c_str());
}

void LogBipPacket(const std::uint8_t* octets, std::size_t length) {
    if (g_xmlLogging) {
        PrintPacketXml(octets, length);
        return;
    }
    char summary[192];
    FormatPacketSummary(octets, length, summary, sizeof(summary));
    std::printf(" - %s\n", summary);
}

void ReadXmlLogOptions(int argc, const char* const argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--xmlLog") == 0 || std::strcmp(argv[i], "--xml") == 0) {
            g_xmlLogging = true;
        }
    }
}

void SetXmlLogging(bool xml) { g_xmlLogging = xml; }

bool XmlLogging() { return g_xmlLogging; }

}  // namespace ZyrCommon
