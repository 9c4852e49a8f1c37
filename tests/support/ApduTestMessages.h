#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// NPDUs and APDUs built and read by hand for tests, from the octets of
// ANSI/ASHRAE 135 (clause 6 for the NPDU, clause 20 for the APDU and the
// tagged encoding of clause 20.2, clause 21 for the service productions),
// so that what they check is the wire and not the stack's own classes.
namespace ZyrTest::Apdu {

using Octets = std::vector<std::uint8_t>;

// --- the tagged encoding --------------------------------------------------------
Octets Boolean(bool value);
Octets Unsigned(std::uint32_t value);
Octets Signed(std::int32_t value);
Octets OctetString(const Octets& octets);
Octets Enumerated(std::uint32_t value);
Octets Real(float value);
Octets ObjectId(std::uint16_t type, std::uint32_t instance);
Octets CharacterString(const std::string& text);  // UTF-8
Octets ContextUnsigned(std::uint8_t tag, std::uint32_t value);
Octets ContextEnumerated(std::uint8_t tag, std::uint32_t value);
Octets ContextObjectId(std::uint8_t tag, std::uint16_t type, std::uint32_t instance);
Octets ContextCharacterString(std::uint8_t tag, const std::string& text);  // UTF-8
Octets Opening(std::uint8_t tag);
Octets Closing(std::uint8_t tag);
Octets Join(std::initializer_list<Octets> parts);

// One tag and its contents, as read.
struct Tag {
    std::uint8_t number = 0;
    bool context = false;
    bool opening = false;
    bool closing = false;
    Octets data;  // the contents of a primitive tag
    std::uint32_t UnsignedValue() const;
    std::uint16_t ObjectType() const;
    std::uint32_t ObjectInstance() const;
};

// Reads tags one after the other; nothing at the end or for a malformed tag.
class TagReader {
public:
    explicit TagReader(const Octets& octets, std::size_t at = 0) : octets_(octets), at_(at) {}
    std::optional<Tag> Next();
    std::optional<Tag> Peek();
    bool AtEnd() const { return at_ >= octets_.size(); }
    std::size_t Position() const { return at_; }
    // Skips a whole value: a primitive tag, or everything to the matching closing tag.
    bool SkipValue();
    // The octets from here to (not including) the closing tag `number`, which is consumed.
    std::optional<Octets> UntilClosing(std::uint8_t number);

private:
    const Octets& octets_;
    std::size_t at_;
};

// --- NPDU and APDU ----------------------------------------------------------------
// An NPDU to a directly connected device: version 1, no addresses.
Octets Npdu(const Octets& apdu, bool expectingReply);
// An NPDU a router forwards from a device of another network: the source
// network (SNET) and the device's address on it.
Octets RoutedNpdu(const Octets& apdu, std::uint16_t sourceNetwork, const Octets& sourceAddress,
                  bool expectingReply);
// A Confirmed-Request that takes an unsegmented answer of up to 1476 octets.
Octets ConfirmedRequest(std::uint8_t invokeId, std::uint8_t service, const Octets& request);
Octets UnconfirmedRequest(std::uint8_t service, const Octets& request);

// Service choices (clause 21).
inline constexpr std::uint8_t kAtomicReadFile = 6;
inline constexpr std::uint8_t kAtomicWriteFile = 7;
inline constexpr std::uint8_t kReadProperty = 12;
inline constexpr std::uint8_t kReadPropertyMultiple = 14;
inline constexpr std::uint8_t kWriteProperty = 15;
inline constexpr std::uint8_t kDeviceCommunicationControl = 17;
inline constexpr std::uint8_t kReinitializeDevice = 20;
inline constexpr std::uint8_t kIAm = 0;
inline constexpr std::uint8_t kIHave = 1;
inline constexpr std::uint8_t kWhoHas = 7;
inline constexpr std::uint8_t kWhoIs = 8;
// PDU types (clause 20.1), the high nibble of the first octet.
inline constexpr std::uint8_t kConfirmedRequestPdu = 0;
inline constexpr std::uint8_t kUnconfirmedRequestPdu = 1;
inline constexpr std::uint8_t kSimpleAckPdu = 2;
inline constexpr std::uint8_t kComplexAckPdu = 3;
inline constexpr std::uint8_t kSegmentAckPdu = 4;
inline constexpr std::uint8_t kErrorPdu = 5;
inline constexpr std::uint8_t kRejectPdu = 6;
inline constexpr std::uint8_t kAbortPdu = 7;
// The bits after the type in the first octet of a Confirmed-Request and a
// Complex-ACK (clause 20.1.2 and 20.1.5).
inline constexpr std::uint8_t kSegmentedMessage = 0x08;
inline constexpr std::uint8_t kMoreFollows = 0x04;
inline constexpr std::uint8_t kSegmentedResponseAccepted = 0x02;
// Properties and object types used by the tests.
inline constexpr std::uint32_t kPropertyAll = 8;
inline constexpr std::uint32_t kPropertyObjectList = 76;
inline constexpr std::uint32_t kPropertyObjectName = 77;
inline constexpr std::uint32_t kPropertyPresentValue = 85;
inline constexpr std::uint32_t kPropertyScHubConnectorState = 4194318;
inline constexpr std::uint16_t kObjectAnalogInput = 0;
inline constexpr std::uint16_t kObjectDevice = 8;
inline constexpr std::uint16_t kObjectNetworkPort = 56;

Octets ReadProperty(std::uint8_t invokeId, std::uint16_t type, std::uint32_t instance, std::uint32_t property,
                    std::optional<std::uint32_t> arrayIndex = std::nullopt);
// ReadPropertyMultiple of one object and a list of properties.
Octets ReadPropertyMultiple(std::uint8_t invokeId, std::uint16_t type, std::uint32_t instance,
                            const std::vector<std::uint32_t>& properties);
Octets WriteProperty(std::uint8_t invokeId, std::uint16_t type, std::uint32_t instance, std::uint32_t property,
                     const Octets& value, std::optional<std::uint8_t> priority = std::nullopt);
Octets WhoIs(std::optional<std::uint32_t> low = std::nullopt, std::optional<std::uint32_t> high = std::nullopt);
// Who-Has of an object name, for every device.
Octets WhoHasName(const std::string& name);
// Stream access to a File object.
Octets AtomicReadFile(std::uint8_t invokeId, std::uint32_t file, std::int32_t start, std::uint32_t count);
Octets AtomicWriteFile(std::uint8_t invokeId, std::uint32_t file, std::int32_t start, const std::string& data);
// DeviceCommunicationControl (enable-disable 0 enable, 2 disable-initiation) and
// ReinitializeDevice (state 1 warmstart), each with an optional password.
Octets DeviceCommunicationControl(std::uint8_t invokeId, std::uint32_t enableDisable,
                                  std::optional<std::uint32_t> minutes, std::optional<std::string> password);
Octets ReinitializeDevice(std::uint8_t invokeId, std::uint32_t state, std::optional<std::string> password);

// A received APDU: its type, invoke id (confirmed requests and answers),
// service choice (or reason) and what follows.
struct Received {
    std::uint8_t pduType = 0xFF;
    std::uint8_t invokeId = 0;
    std::uint8_t service = 0;  // the reject or abort reason for those types
    Octets body;
};
// The APDU of an NPDU; nothing when the octets are not one.
std::optional<Received> ParseNpdu(const Octets& npdu);

// One property's answer in a ReadPropertyMultiple-ACK: its value's octets or its error.
struct PropertyResult {
    std::uint32_t property = 0;
    std::optional<std::uint32_t> arrayIndex;
    std::optional<Octets> value;
    std::uint32_t errorClass = 0;
    std::uint32_t errorCode = 0;
};
struct ObjectResult {
    std::uint16_t type = 0;
    std::uint32_t instance = 0;
    std::vector<PropertyResult> results;
};
// The results of a ReadPropertyMultiple-ACK; nothing when it is malformed.
std::optional<std::vector<ObjectResult>> ParseReadPropertyMultipleAck(const Octets& body);
// The value of a ReadProperty-ACK; nothing when it is malformed.
std::optional<Octets> ParseReadPropertyAck(const Octets& body);
// A value's octets as the text of a character string (the character set
// octet dropped); nothing for any other value.
std::optional<std::string> TextOf(const Octets& value);
// A value's octets as a REAL; nothing for any other value.
std::optional<float> RealOf(const Octets& value);
// What an I-Am tells: the device instance and the vendor identifier.
struct IAm {
    std::uint32_t device = 0;
    std::uint32_t vendor = 0;
};
// The I-Am an APDU holds; nothing when it holds none.
std::optional<IAm> ParseIAm(const Received& apdu);
// The file data of a stream AtomicReadFile-ACK; nothing when it is malformed.
std::optional<std::string> ParseAtomicReadFileAck(const Octets& body);
// The error class and code of an Error PDU's body.
std::optional<std::pair<std::uint32_t, std::uint32_t>> ParseError(const Octets& body);

}  // namespace ZyrTest::Apdu
