#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/network/BACnetConnectionMessages.h"
#include "stack/network/BACnetNetworkLayerProtocolMessage.h"
#include "stack/network/BACnetNetworkLayerVendorProprietaryMessage.h"
#include "stack/network/BACnetNetworkNumberListMessages.h"
#include "stack/network/BACnetNetworkNumberMessages.h"
#include "stack/network/BACnetRouterDiscoveryMessages.h"
#include "tests/support/OctetText.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

namespace ZyrBACnetStack {
namespace {

using ZyrTest::FromHex;
using ZyrTest::Hex;
using ZyrTest::Octets;
using ZyrTest::StackLogCapture;

using MessagePtr = std::unique_ptr<BACnetNetworkLayerProtocolMessage>;

MessagePtr Make(std::uint8_t type) {
    std::uint8_t status = 0xEE;
    return MessagePtr(BACnetNetworkLayerProtocolMessage::Factory(type, &status));
}

// Decodes `body` (a null buffer when empty) into `message`.
std::uint16_t DecodeBody(BACnetNetworkLayerProtocolMessage& message, const Octets& body,
                         BACnetStackErrorContainer& error) {
    static const std::uint8_t kNothing = 0;
    return message.Decode(body.empty() ? &kNothing : body.data(), static_cast<std::uint16_t>(body.size()), &error);
}

std::string EncodeBody(const BACnetNetworkLayerProtocolMessage& message, std::uint16_t capacity = 64) {
    std::array<std::uint8_t, 64> out{};
    BACnetStackErrorContainer error;
    const std::uint16_t written = message.Encode(out.data(), capacity, &error);
    EXPECT_FALSE(error.IsSet());
    return Hex(out.data(), written);
}

TEST(BACnetNetworkLayerProtocolMessage, FactoryStatusForEveryMessageType) {
    for (unsigned type = 0; type <= 0xFF; ++type) {
        SCOPED_TRACE(type);
        std::uint8_t status = 0xEE;
        StackLogCapture log;
        const MessagePtr message(BACnetNetworkLayerProtocolMessage::Factory(static_cast<std::uint8_t>(type), &status));
        if (type <= 0x09 || type == 0x12 || type == 0x13) {
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(status, BACnetNetworkLayerProtocolMessage::kCreated);
            EXPECT_EQ(message->GetMessageType(), type);
            EXPECT_EQ(log.Text(), "");
        } else if (type <= 0x11) {
            EXPECT_EQ(message, nullptr);
            EXPECT_EQ(status, BACnetNetworkLayerProtocolMessage::kSecurityMessage);
            EXPECT_TRUE(log.Contains("PANIC - not yet implemented, please contact Brenvik if you required support of"));
        } else if (type <= 0x7F) {
            EXPECT_EQ(message, nullptr);
            EXPECT_EQ(status, BACnetNetworkLayerProtocolMessage::kReservedMessage);
            EXPECT_TRUE(log.Contains("is reserved for use by ASHRAE, failed to create message of type=[" +
                                     std::to_string(type) + "]"));
        } else {
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(status, BACnetNetworkLayerProtocolMessage::kVendorProprietaryMessage);
            EXPECT_EQ(message->GetMessageType(), BACnetNetworkMessageType::kVendorProprietary);
        }
    }
}

TEST(BACnetNetworkLayerProtocolMessage, FactoryNamesTheSecurityMessageAndRefusesANullStatus) {
    StackLogCapture log;
    std::uint8_t status = 0;
    EXPECT_EQ(BACnetNetworkLayerProtocolMessage::Factory(0x0A, &status), nullptr);
    EXPECT_EQ(BACnetNetworkLayerProtocolMessage::Factory(0x11, &status), nullptr);
    EXPECT_EQ(BACnetNetworkLayerProtocolMessage::Factory(0x12, nullptr), nullptr);
    EXPECT_TRUE(log.Contains("support of challengeRequest\n"));
    EXPECT_TRUE(log.Contains("support of setMasterKey\n"));
    EXPECT_TRUE(log.Contains("statusCode is null"));
}

TEST(BACnetNetworkLayerProtocolMessage, BodiesRoundTrip) {
    struct Case {
        std::uint8_t type;
        const char* body;
    } cases[] = {
        {0x00, "00 05"},
        {0x01, "00 01 00 02"},
        {0x01, "FF FE"},
        {0x02, "00 0A 32"},
        {0x03, "01 00 07"},
        {0x03, "06 FF FE"},
        {0x04, "00 01"},
        {0x05, "12 34 56 78"},
        {0x06, "00"},
        {0x06, "01 00 05 02 00"},
        {0x07, "02 00 05 01 02 0A FF 00 06 02 00"},
        {0x08, "00 09 1E"},
        {0x09, "00 09"},
        {0x13, "00 0A 01"},
        {0x13, "FF FE 00"},
        {0x80, "01 02 AA BB"},
        {0xFF, "01 02"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + ": " + c.body);
        const MessagePtr message = Make(c.type);
        ASSERT_NE(message, nullptr);
        const Octets body = FromHex(c.body);
        BACnetStackErrorContainer error;
        EXPECT_EQ(DecodeBody(*message, body, error), body.size());
        EXPECT_FALSE(error.IsSet());
        EXPECT_EQ(EncodeBody(*message), Hex(body));
        const MessagePtr copy(message->Clone());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetMessageType(), message->GetMessageType());
        EXPECT_EQ(EncodeBody(*copy), Hex(body));
    }
}

TEST(BACnetNetworkLayerProtocolMessage, DecodeRefusals) {
    struct Case {
        std::uint8_t type;
        const char* body;
        const char* log;
    } cases[] = {
        {0x00, "", "buffer is empty"},
        {0x00, "00 05 00", "invalid buffer contents. Must contain exactly a uint16_t"},
        {0x01, "", "buffer is empty"},
        {0x01, "00 01 00", "invalid buffer contents. Must be a series of uint16_t values"},
        {0x02, "", "buffer is null"},
        {0x02, "00 01", "buffer must contain a uint16_t network number and uint8_t performance index"},
        {0x03, "01 00", "buffer must contain a uint8_t prejection reason and a uint16_t network number"},
        {0x03, "07 00 07", "Failed to decode the rejection reason"},
        {0x04, "00", "invalid buffer contents. Must be a series of uint16_t values"},
        {0x05, "00 01 02", "invalid buffer contents. Must be a series of uint16_t values"},
        {0x08, "00 01", "buffer must contain a uint16_t DNET and a uint8_t termination time"},
        {0x09, "00 01 02", "buffer must contain exactly a uint16_t DNET"},
        {0x12, "00", "What-Is-Network-Number carries no parameters; unexpected trailing bytes"},
        {0x13, "", "buffer is empty"},
        {0x13, "00 0A 01 00", "message is not exactly MESSAGE_SIZE bytes"},
        {0x13, "00 00 01", "failed to set the network number"},
        {0xFF, "", "Buffer does not exist"},
        {0xFF, "01",
         "Not enough bytes to decode the Vendor ID of a network layer proprietary message. "
         "bufferLength=[1]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + ": " + c.body);
        const MessagePtr message = Make(c.type);
        ASSERT_NE(message, nullptr);
        BACnetStackErrorContainer error;
        StackLogCapture log;
        EXPECT_EQ(DecodeBody(*message, FromHex(c.body), error), 0);
        EXPECT_TRUE(log.Contains(std::string("Error: ") + c.log)) << log.Text();
        EXPECT_TRUE(error.IsSet());
        EXPECT_EQ(error.GetKind(), BACnetStackErrorContainer::kAbort);
        EXPECT_EQ(error.GetCode(), 0);
    }
}

TEST(BACnetNetworkLayerProtocolMessage, EmptyBodiesThatAreLegal) {
    for (const std::uint8_t type : {std::uint8_t{0x04}, std::uint8_t{0x05}, std::uint8_t{0x12}}) {
        SCOPED_TRACE(type);
        const MessagePtr message = Make(type);
        BACnetStackErrorContainer error;
        EXPECT_EQ(DecodeBody(*message, {}, error), 0);
        EXPECT_FALSE(error.IsSet());
        EXPECT_EQ(EncodeBody(*message), "");
    }
    EXPECT_EQ(EncodeBody(BACnetWhoIsRouterToNetwork()), "");
}

TEST(BACnetNetworkLayerProtocolMessage, EncodeRefusals) {
    struct Case {
        const char* what;
        MessagePtr message;
        std::uint16_t capacity;
        const char* log;
    };
    const std::uint16_t one[] = {1};
    Case cases[] = {
        {"who-is, no room for the number", MessagePtr(new BACnetWhoIsRouterToNetwork(5)), 1,
         "not enough space to encode the network number"},
        {"i-am, empty list", MessagePtr(new BACnetIAmRouterToNetwork()), 8,
         "empty network numbers, there must be at least one network number in the IAmRouterToNetwork"},
        {"i-am, no room", MessagePtr(new BACnetIAmRouterToNetwork(one, 1)), 1,
         "not enough space to encode IAmRouterToNetwork"},
        {"busy, no room", MessagePtr(new BACnetRouterBusyToNetwork({1, 2})), 3,
         "not enough space to encode RouterBusyToNetwork"},
        {"available, no room", MessagePtr(new BACnetRouterAvailableToNetwork({1})), 1,
         "not enough space to encode RouterAvailableToNetwork"},
        {"reject, no room", MessagePtr(new BACnetRejectMessageToNetwork(1, 7)), 2,
         "not enough space to encode RejectMessageToNetwork"},
        {"i-could-be, no room", MessagePtr(new BACnetICouldBeRouterToNetwork()), 2,
         "not enough space to encode ICouldBeRouterToNetwork"},
        {"establish, no room", MessagePtr(new BACnetEstablishConnectionToNetwork()), 2,
         "not enough space to encode EstablishConnectionToNetwork"},
        {"disconnect, no room", MessagePtr(new BACnetDisconnectConnectionToNetwork()), 1,
         "not enough space to encode DisconnectConnectionToNetwork"},
        {"network-number-is, not set", MessagePtr(new BACnetNetworkNumberIs()), 3, "invalid network number"},
        {"network-number-is, no room", MessagePtr(new BACnetNetworkNumberIs(10, 3)), 2,
         "not enough space in buffer to encode"},
        {"who-is, no capacity", MessagePtr(new BACnetWhoIsRouterToNetwork()), 0, "invalid buffer, cannot encode"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::array<std::uint8_t, 8> out{};
        BACnetStackErrorContainer error;
        StackLogCapture log;
        EXPECT_EQ(c.message->Encode(out.data(), c.capacity, &error), 0);
        EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        EXPECT_EQ(error.GetKind(), BACnetStackErrorContainer::kAbort);
        EXPECT_TRUE(error.IsSet());
    }
}

TEST(BACnetNetworkLayerProtocolMessage, NetworkNumberIsRules) {
    // Quality 1 is learned; 2 and 3 are configured; anything else is refused.
    struct Case {
        std::uint32_t number;
        std::uint32_t quality;
        std::uint16_t expectedNumber;
        std::uint8_t expectedFlag;
        const char* log;
    } cases[] = {
        {10, 1, 10, 0, nullptr},
        {10, 2, 10, 1, nullptr},
        {10, 3, 10, 1, nullptr},
        {10, 0, 10, 0, "Invalid network number quality value=[0]: must be learned or configured"},
        {0, 3, 0, 0, "Invalid networkNumber=[0]: cannot be 0 or 65535"},
        {65535, 3, 0, 0, "Invalid networkNumber=[65535]: cannot be 0 or 65535"},
        {65541, 3, 0, 0, "Invalid networkNumber=[65541]: cannot be 0 or 65535"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + "/" + std::to_string(c.quality));
        StackLogCapture log;
        const BACnetNetworkNumberIs message(c.number, c.quality);
        EXPECT_EQ(message.GetNetworkNumber(), c.expectedNumber);
        EXPECT_EQ(message.GetFlag(), c.expectedFlag);
        if (c.log == nullptr) {
            EXPECT_EQ(log.Text(), "");
        } else {
            EXPECT_TRUE(log.Contains(c.log)) << log.Text();
        }
    }

    BACnetNetworkNumberIs decoded;
    BACnetStackErrorContainer error;
    ASSERT_EQ(DecodeBody(decoded, FromHex("00 0A 01"), error), 3);
    EXPECT_EQ(decoded.GetNetworkNumber(), 10);
    EXPECT_EQ(decoded.GetFlag(), BACnetNetworkNumberIs::kFlagConfigured);
    RenderableAttributes attributes;
    EXPECT_TRUE(decoded.GetAttributes(attributes));
    EXPECT_EQ(attributes["flag"], "configured");
    EXPECT_EQ(attributes["networkNumber"], "10");

    // FF FF and a flag of 2 are refused; a refused flag keeps the number.
    BACnetNetworkNumberIs refused;
    StackLogCapture log;
    EXPECT_EQ(DecodeBody(refused, FromHex("FF FF 00"), error), 0);
    EXPECT_EQ(DecodeBody(refused, FromHex("00 0A 02"), error), 0);
    EXPECT_TRUE(log.Contains("failed to set the network number"));
    EXPECT_TRUE(log.Contains("failed to set the flag"));
    EXPECT_EQ(refused.GetNetworkNumber(), 10);
    EXPECT_EQ(refused.GetFlag(), 0);
}

TEST(BACnetNetworkLayerProtocolMessage, RejectMessageReasons) {
    BACnetRejectMessageToNetwork decoded;
    BACnetStackErrorContainer error;
    ASSERT_EQ(DecodeBody(decoded, FromHex("01 00 07"), error), 3);
    RenderableAttributes attributes;
    EXPECT_TRUE(decoded.GetAttributes(attributes));
    EXPECT_EQ(attributes["rejectionReason"], "1");
    EXPECT_EQ(attributes["rejectionReasonText"], "notConnectedToDNET");
    EXPECT_EQ(attributes["networkNumber"], "7");

    StackLogCapture log;
    const BACnetRejectMessageToNetwork refused(7, 9);
    EXPECT_EQ(refused.GetRejectionReason(), 0);
    EXPECT_EQ(refused.GetNetworkNumber(), 0);
    EXPECT_TRUE(log.Contains("RejectionReason is invalid"));
    EXPECT_TRUE(log.Contains("Failed to set the rejection reason"));
    EXPECT_STREQ(BACnetRejectMessageToNetwork::RejectionReasonText(6), "addressingError");
    EXPECT_STREQ(BACnetRejectMessageToNetwork::RejectionReasonText(7), "unknown");
}

TEST(BACnetNetworkLayerProtocolMessage, NetworkNumberLists) {
    BACnetIAmRouterToNetwork decoded;
    BACnetStackErrorContainer error;
    ASSERT_EQ(DecodeBody(decoded, FromHex("00 01 00 02"), error), 4);
    std::uint16_t number = 0;
    ASSERT_TRUE(decoded.GetNetworkNumber(1, &number));
    EXPECT_EQ(number, 2);
    {
        StackLogCapture log;
        EXPECT_FALSE(decoded.GetNetworkNumber(2, &number));
        EXPECT_FALSE(decoded.GetNetworkNumber(0, nullptr));
        EXPECT_TRUE(log.Contains("Invalid offset"));
        EXPECT_TRUE(log.Contains("NetworkNumber is null, no place to store the result"));
    }

    RenderableElementList elements;
    EXPECT_TRUE(decoded.GetElements(elements));
    ASSERT_EQ(elements.GetCount(), 1u);
    const IRenderable* list = elements.GetElements()[0].value;
    EXPECT_EQ(list->GetName(), "NetworkNumbers");
    RenderableAttributes attributes;
    list->GetAttributes(attributes);
    EXPECT_EQ(attributes["count"], "2");
    RenderableElementList children;
    list->GetElements(children);
    ASSERT_EQ(children.GetCount(), 2u);
    EXPECT_EQ(children.GetElements()[1].value->GetName(), "NetworkNumber");
    EXPECT_EQ(children.GetElements()[1].value->GetValueText(), "2");

    StackLogCapture log;
    const BACnetIAmRouterToNetwork fromNull(nullptr, 3);
    EXPECT_EQ(fromNull.GetCount(), 0u);
    EXPECT_TRUE(log.Contains("Invalid parameters - networkNumbers is NULL"));
}

TEST(BACnetNetworkLayerProtocolMessage, RenderingOfTheFixedMessages) {
    RenderableAttributes attributes;
    EXPECT_TRUE(BACnetICouldBeRouterToNetwork().GetAttributes(attributes));
    EXPECT_EQ(attributes["performanceIndex"], "255");
    attributes.clear();
    EXPECT_FALSE(BACnetWhoIsRouterToNetwork().GetAttributes(attributes));
    EXPECT_TRUE(BACnetWhoIsRouterToNetwork(5).GetAttributes(attributes));
    EXPECT_EQ(attributes["networkNumber"], "5");
    EXPECT_EQ(Make(0x80)->GetName(), "NetworkLayerVendorProprietaryMessage");
    EXPECT_EQ(Make(0x12)->GetName(), "WhatIsNetworkNumber");
}

TEST(BACnetNetworkLayerVendorProprietaryMessage, DataLimits) {
    BACnetNetworkLayerVendorProprietaryMessage message;
    BACnetStackErrorContainer error;
    ASSERT_EQ(DecodeBody(message, FromHex("01 02 AA BB"), error), 4);
    EXPECT_EQ(message.GetVendorId(), 258);
    EXPECT_EQ(Hex(message.GetData()), "AA BB");

    // 61322 octets of data are the most; one more is refused and keeps the old data.
    Octets body(2 + BACnetNetworkLayerVendorProprietaryMessage::kMaxDataLength, 0x5A);
    ASSERT_EQ(DecodeBody(message, body, error), body.size());
    body.push_back(0x5A);
    {
        StackLogCapture log;
        EXPECT_EQ(DecodeBody(message, body, error), 0);
        EXPECT_TRUE(log.Contains("dataLength=[61323], maximum=[61322]"));
        EXPECT_TRUE(log.Contains("Unable to set the data of a network layer proprietary message. dataLength=[61323]"));
    }
    EXPECT_EQ(message.GetData().size(), BACnetNetworkLayerVendorProprietaryMessage::kMaxDataLength);

    // Two octets of data do not fit behind the vendor id in three octets.
    ASSERT_TRUE(message.SetData(FromHex("AA BB").data(), 2));
    std::array<std::uint8_t, 4> out{};
    StackLogCapture log;
    EXPECT_EQ(message.Encode(out.data(), 3, &error), 0);
    EXPECT_TRUE(log.Contains("Not enough bytes to get vendor proprietary data"));
    EXPECT_EQ(error.GetKind(), BACnetStackErrorContainer::kAbort);
    EXPECT_EQ(message.Encode(out.data(), 4, &error), 4);
}

}  // namespace
}  // namespace ZyrBACnetStack
