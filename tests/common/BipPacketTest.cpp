#include "common/BipPacket.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/BacnetNames.h"
#include "tests/support/CaptureOutput.h"

namespace ZyrCommon {
namespace {

using Octets = std::vector<std::uint8_t>;

std::string Summary(const Octets& packet, std::size_t size = 192) {
    std::vector<char> buffer(size, 'X');
    FormatPacketSummary(packet.data(), packet.size(), buffer.data(), buffer.size());
    return buffer.data();
}

const Octets kWhoIsBroadcast = {0x81, 0x0B, 0x00, 0x08, 0x01, 0x00, 0x10, 0x08};
const Octets kReadPresentValue = {0x81, 0x0A, 0x00, 0x11, 0x01, 0x04, 0x02, 0x05, 0x01,
                                  0x0C, 0x0C, 0x00, 0x00, 0x00, 0x01, 0x19, 0x55};

TEST(BipPacketTest, Summaries) {
    struct Case {
        const char* what;
        Octets packet;
        std::string summary;
    };
    const Case cases[] = {
        {"Who-Is broadcast", kWhoIsBroadcast, "Unconfirmed: Who-Is"},
        {"ReadProperty", kReadPresentValue, "ConfirmedRequest: ReadProperty Analog_Input 1.Present_Value"},
        {"array index",
         {0x81, 0x0A, 0x00, 0x13, 0x01, 0x04, 0x02, 0x05, 0x07, 0x0C, 0x0C, 0x00, 0x40, 0x00, 0x05,
          0x19, 0x57, 0x29, 0x10},
         "ConfirmedRequest: ReadProperty Analog_Output 5.Priority_Array[16]"},
        {"WriteProperty with a 3-octet property",
         {0x81, 0x0A, 0x00, 0x17, 0x01, 0x04, 0x02, 0x05, 0x09, 0x0F, 0x0C, 0x0E, 0x00, 0x00, 0x02,
          0x1B, 0x40, 0x00, 0x12, 0x3E, 0x11, 0x3F, 0x00},
         "ConfirmedRequest: WriteProperty Network_Port 2.Sc_Hub_Function_Enable"},
        {"names missing",
         {0x81, 0x0A, 0x00, 0x11, 0x01, 0x04, 0x02, 0x05, 0x01, 0x0C, 0x0C, 0x32, 0x00, 0x00, 0x05,
          0x1A, 0x02, 0x00},
         "ConfirmedRequest: ReadProperty object-type=200 5.property=512"},
        {"segmented request",
         {0x81, 0x0A, 0x00, 0x0C, 0x01, 0x00, 0x08, 0x05, 0x01, 0x00, 0x04, 0x0E},
         "ConfirmedRequest: ReadPropertyMultiple"},
        {"service without a name",
         {0x81, 0x0A, 0x00, 0x0A, 0x01, 0x00, 0x00, 0x05, 0x01, 0x28},
         "ConfirmedRequest: service=40"},
        {"request cut before its service", {0x81, 0x0A, 0x00, 0x08, 0x01, 0x00, 0x00, 0x05},
         "ConfirmedRequest"},
        {"unconfirmed without service", {0x81, 0x0B, 0x00, 0x07, 0x01, 0x00, 0x10}, "Unconfirmed"},
        {"unconfirmed without a name", {0x81, 0x0B, 0x00, 0x08, 0x01, 0x00, 0x10, 0x0C},
         "Unconfirmed: service=12"},
        {"SimpleACK", {0x81, 0x0A, 0x00, 0x09, 0x01, 0x00, 0x20, 0x05, 0x0F}, "SimpleACK: WriteProperty"},
        {"ComplexACK",
         {0x81, 0x0A, 0x00, 0x15, 0x01, 0x00, 0x30, 0x05, 0x0C, 0x0C, 0x02, 0x00, 0x04, 0xD2, 0x19,
          0x4D, 0x3E, 0x71, 0x00, 0x3F, 0x00},
         "ComplexACK: ReadProperty Device 1234.Object_Name"},
        {"Error", {0x81, 0x0A, 0x00, 0x09, 0x01, 0x00, 0x50, 0x05, 0x0C}, "Error: ReadProperty"},
        {"SegmentACK", {0x81, 0x0A, 0x00, 0x0A, 0x01, 0x00, 0x40, 0x05, 0x00, 0x01}, "SegmentACK"},
        {"Reject", {0x81, 0x0A, 0x00, 0x09, 0x01, 0x00, 0x60, 0x05, 0x09}, "Reject: unrecognized-service"},
        {"Abort without a name", {0x81, 0x0A, 0x00, 0x09, 0x01, 0x00, 0x70, 0x05, 0x63}, "Abort: reason=99"},
        {"Abort", {0x81, 0x0A, 0x00, 0x09, 0x01, 0x00, 0x71, 0x05, 0x0A}, "Abort: tsm-timeout"},
        {"unknown PDU type", {0x81, 0x0A, 0x00, 0x07, 0x01, 0x00, 0x90}, "?"},
        {"destination",
         {0x81, 0x0A, 0x00, 0x0E, 0x01, 0x20, 0x00, 0x05, 0x02, 0x0A, 0x0B, 0xFF, 0x10, 0x08},
         "Unconfirmed: Who-Is DNET=5 DADR=0A0B"},
        {"broadcast destination",
         {0x81, 0x0B, 0x00, 0x0C, 0x01, 0x20, 0xFF, 0xFF, 0x00, 0xFF, 0x10, 0x08},
         "Unconfirmed: Who-Is DNET=65535"},
        {"source and destination",
         {0x81, 0x0A, 0x00, 0x12, 0x01, 0x28, 0x00, 0x07, 0x01, 0x22, 0x00, 0x09, 0x01, 0x33, 0xFE,
          0x10, 0x08},
         "Unconfirmed: Who-Is DNET=7 DADR=22"},
        {"destination cut", {0x81, 0x0A, 0x00, 0x09, 0x01, 0x20, 0x00, 0x05, 0x02, 0x0A}, "?"},
        {"hop count missing", {0x81, 0x0A, 0x00, 0x09, 0x01, 0x20, 0x00, 0x05, 0x00}, "?"},
        {"network-layer message", {0x81, 0x0B, 0x00, 0x07, 0x01, 0x80, 0x00},
         "Network-Layer-Message: Who-Is-Router-To-Network"},
        {"network number is", {0x81, 0x0B, 0x00, 0x09, 0x01, 0x80, 0x13, 0x00, 0x05},
         "Network-Layer-Message: Network-Number-Is"},
        {"network-layer message without a name", {0x81, 0x0B, 0x00, 0x07, 0x01, 0x80, 0x55},
         "Network-Layer-Message: type=85"},
        {"forwarded NPDU",
         {0x81, 0x04, 0x00, 0x0E, 0xC0, 0xA8, 0x00, 0x05, 0xBA, 0xC0, 0x01, 0x00, 0x10, 0x08},
         "Unconfirmed: Who-Is"},
        {"NPDU without content", {0x81, 0x0A, 0x00, 0x06, 0x01, 0x00}, "?"},
        {"BVLC result", {0x81, 0x00, 0x00, 0x06, 0x00, 0x00}, "BVLC function=0x00"},
        {"NPDU cut", {0x81, 0x0A, 0x00, 0x05, 0x01}, "BVLC function=0x0A"},
        {"not BACnet/IP", {0x82, 0x0A, 0x00, 0x08, 0x01, 0x00, 0x10, 0x08}, "?"},
        {"too short", {0x81, 0x0A, 0x00}, "?"},
        {"empty", {}, "?"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Summary(c.packet), c.summary) << c.what;
    }
}

TEST(BipPacketTest, SummaryIsCutToTheBuffer) {
    EXPECT_EQ(Summary(kReadPresentValue, 11), "ConfirmedR");
    EXPECT_EQ(Summary(kWhoIsBroadcast, 1), "");
}

TEST(BipPacketTest, TagHeaders) {
    struct Case {
        Octets octets;
        bool ok;
        std::uint8_t tagNumber;
        bool isContext, isOpening, isClosing;
        std::uint32_t length;
        std::size_t headerLength;
    };
    const Case cases[] = {
        {{0x0C}, true, 0, true, false, false, 4, 1},
        {{0x19}, true, 1, true, false, false, 1, 1},
        {{0x21}, true, 2, false, false, false, 1, 1},
        {{0x3E}, true, 3, true, true, false, 0, 1},
        {{0x3F}, true, 3, true, false, true, 0, 1},
        {{0x75, 0x10}, true, 7, false, false, false, 16, 2},
        {{0x75, 0xFE, 0x01, 0x00}, true, 7, false, false, false, 256, 4},
        {{0x65, 0xFF, 0x00, 0x01, 0x00, 0x00}, true, 6, false, false, false, 65536, 6},
        {{0xF9, 0x20}, true, 32, true, false, false, 1, 2},
        {{0xFE, 0x40}, true, 64, true, true, false, 0, 2},
        {{0x06}, false, 0, false, false, false, 0, 0},
        {{0x27}, false, 0, false, false, false, 0, 0},
        {{0x75}, false, 0, false, false, false, 0, 0},
        {{0x75, 0xFE, 0x01}, false, 0, false, false, false, 0, 0},
        {{0x75, 0xFF, 0x00, 0x01, 0x00}, false, 0, false, false, false, 0, 0},
        {{0xF9}, false, 0, false, false, false, 0, 0},
        {{}, false, 0, false, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        TagHeader header;
        const bool ok = DecodeTagHeader(c.octets.data(), c.octets.size(), 0, header);
        ASSERT_EQ(ok, c.ok) << testing::PrintToString(c.octets);
        if (!ok) {
            continue;
        }
        EXPECT_EQ(header.tagNumber, c.tagNumber);
        EXPECT_EQ(header.isContext, c.isContext);
        EXPECT_EQ(header.isOpening, c.isOpening);
        EXPECT_EQ(header.isClosing, c.isClosing);
        EXPECT_EQ(header.length, c.length);
        EXPECT_EQ(header.headerLength, c.headerLength);
    }
}

TEST(BipPacketTest, ParsedFields) {
    BipPacketSummary s;
    ParseBipPacket(kReadPresentValue.data(), kReadPresentValue.size(), s);
    EXPECT_TRUE(s.isBvlc && s.hasNpdu && s.hasApdu && s.hasInvokeId && s.hasService);
    EXPECT_EQ(s.bvlcFunction, 0x0A);
    EXPECT_EQ(s.npduControl, 0x04);
    EXPECT_EQ(s.pduType, 0);
    EXPECT_EQ(s.invokeId, 1);
    EXPECT_EQ(s.serviceChoice, 12);
    EXPECT_TRUE(s.hasObjectProperty);
    EXPECT_EQ(s.objectType, 0);
    EXPECT_EQ(s.objectInstance, 1u);
    EXPECT_EQ(s.propertyIdentifier, 85u);
    EXPECT_FALSE(s.hasArrayIndex);

    BipPacketSummary none;
    ParseBipPacket(nullptr, 10, none);
    EXPECT_FALSE(none.isBvlc);
    EXPECT_EQ(none.pduType, 255);

    // An object identifier that is not 4 octets long is no reference.
    const Octets shortObject = {0x0B, 0x00, 0x00, 0x01, 0x19, 0x55};
    BipPacketSummary ref;
    DecodeObjectPropertyRef(shortObject.data(), shortObject.size(), 0, ref);
    EXPECT_FALSE(ref.hasObjectProperty);
    const Octets cutProperty = {0x0C, 0x00, 0x00, 0x00, 0x01, 0x1A, 0x01};
    DecodeObjectPropertyRef(cutProperty.data(), cutProperty.size(), 0, ref);
    EXPECT_FALSE(ref.hasObjectProperty);
}

TEST(BipPacketTest, Xml) {
    const ZyrTest::CapturedOutput rp = ZyrTest::CaptureOutput(
        [] { PrintPacketXml(kReadPresentValue.data(), kReadPresentValue.size()); });
    EXPECT_EQ(rp.out,
              "\n  <BACnetMessage bytes=\"17\">\n"
              "    <BVLC function=\"0x0A\"/>\n"
              "    <NPDU version=\"1\" control=\"0x04\">\n"
              "      <APDU type=\"ConfirmedRequest\" invokeId=\"1\" service=\"12\" "
              "serviceName=\"ReadProperty\">\n"
              "        <Object type=\"0\" typeName=\"Analog_Input\" instance=\"1\"/>\n"
              "        <Property id=\"85\" name=\"Present_Value\"/>\n"
              "      </APDU>\n"
              "    </NPDU>\n"
              "    <RawHex>810A001101040205010C0C000000011955</RawHex>\n"
              "  </BACnetMessage>\n");

    const Octets routed = {0x81, 0x0A, 0x00, 0x13, 0x01, 0x28, 0x00, 0x07, 0x01, 0x22, 0x00,
                           0x09, 0x00, 0xFE, 0x70, 0x05, 0x63};
    const ZyrTest::CapturedOutput abort =
        ZyrTest::CaptureOutput([&] { PrintPacketXml(routed.data(), routed.size()); });
    EXPECT_NE(abort.out.find("      <Destination net=\"7\" mac=\"22\"/>\n"
                             "      <Source net=\"9\"/>\n"
                             "      <APDU type=\"Abort\" invokeId=\"5\" reason=\"99\"/>\n"),
              std::string::npos)
        << abort.out;

    const Octets network = {0x81, 0x0B, 0x00, 0x07, 0x01, 0x80, 0x55};
    const ZyrTest::CapturedOutput message =
        ZyrTest::CaptureOutput([&] { PrintPacketXml(network.data(), network.size()); });
    EXPECT_NE(message.out.find("      <NetworkLayerMessage type=\"85\"/>\n"), std::string::npos);

    const Octets junk = {0x82, 0x01};
    const ZyrTest::CapturedOutput error =
        ZyrTest::CaptureOutput([&] { PrintPacketXml(junk.data(), junk.size()); });
    EXPECT_EQ(error.out,
              "\n  <BACnetMessage bytes=\"2\">\n"
              "    <Error>not a recognizable BACnet/IP (BVLC) frame</Error>\n"
              "  </BACnetMessage>\n");
}

TEST(BipPacketTest, LogStyleFollowsTheXmlOptions) {
    SetXmlLogging(false);
    const ZyrTest::CapturedOutput text = ZyrTest::CaptureOutput(
        [] { LogBipPacket(kWhoIsBroadcast.data(), kWhoIsBroadcast.size()); });
    EXPECT_EQ(text.out, " - Unconfirmed: Who-Is\n");

    ZyrTest::Argv plain({"--xmlLo"});
    ReadXmlLogOptions(plain.argc(), plain.argv());
    EXPECT_FALSE(XmlLogging());
    for (const char* flag : {"--xml", "--xmlLog"}) {
        SetXmlLogging(false);
        ZyrTest::Argv argv({"--deviceID", "5", flag});
        ReadXmlLogOptions(argv.argc(), argv.argv());
        EXPECT_TRUE(XmlLogging()) << flag;
    }
    const ZyrTest::CapturedOutput xml = ZyrTest::CaptureOutput(
        [] { LogBipPacket(kWhoIsBroadcast.data(), kWhoIsBroadcast.size()); });
    EXPECT_EQ(xml.out.rfind("\n  <BACnetMessage bytes=\"8\">\n", 0), 0u);
    SetXmlLogging(false);
}

TEST(BacnetNamesTest, Tables) {
    int properties = 0;
    for (std::uint32_t id = 0; id < 600; ++id) {
        properties += PropertyName(id) != nullptr;
    }
    for (std::uint32_t id = 4194300; id < 4194360; ++id) {
        properties += PropertyName(id) != nullptr;
    }
    EXPECT_EQ(properties, 522);
    EXPECT_STREQ(PropertyName(0), "Acked_Transitions");
    EXPECT_STREQ(PropertyName(28), "Description");
    EXPECT_STREQ(PropertyName(77), "Object_Name");
    EXPECT_STREQ(PropertyName(336), "Supported_Security_Algorithms");
    EXPECT_EQ(PropertyName(337), nullptr);
    EXPECT_EQ(PropertyName(466), nullptr);
    EXPECT_STREQ(PropertyName(511), "Issuer_Certificate_Files");
    EXPECT_EQ(PropertyName(512), nullptr);
    EXPECT_STREQ(PropertyName(4194304), "Max_Bvlc_Length_Accepted");
    EXPECT_STREQ(PropertyName(4194349), "Max_Proxied_I_Ams_Per_Second");
    EXPECT_EQ(PropertyName(4194350), nullptr);

    EXPECT_STREQ(ObjectTypeName(0), "Analog_Input");
    EXPECT_STREQ(ObjectTypeName(8), "Device");
    EXPECT_STREQ(ObjectTypeName(38), "Network_Security");
    EXPECT_STREQ(ObjectTypeName(56), "Network_Port");
    EXPECT_STREQ(ObjectTypeName(64), "Color_Temperature");
    EXPECT_EQ(ObjectTypeName(65), nullptr);

    EXPECT_STREQ(NetworkMessageName(7), "Initialize-Routing-Table-Ack");
    EXPECT_EQ(NetworkMessageName(8), nullptr);
    EXPECT_STREQ(NetworkMessageName(18), "What-Is-Network-Number");
    EXPECT_STREQ(PduTypeName(7), "Abort");
    EXPECT_STREQ(PduTypeName(8), "Unknown");
    EXPECT_STREQ(ConfirmedServiceName(31), "ConfirmedCOVNotificationMultiple");
    EXPECT_EQ(ConfirmedServiceName(32), nullptr);
    EXPECT_STREQ(UnconfirmedServiceName(11), "UnconfirmedCOVNotificationMultiple");
    EXPECT_EQ(UnconfirmedServiceName(12), nullptr);
    EXPECT_STREQ(RejectReasonName(9), "unrecognized-service");
    EXPECT_EQ(RejectReasonName(10), nullptr);
    EXPECT_STREQ(AbortReasonName(11), "apdu-too-long");
    EXPECT_EQ(AbortReasonName(12), nullptr);
}

}  // namespace
}  // namespace ZyrCommon
