#pragma once

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetDataLinkLayer.h"
#include "stack/datatypes/BACnetValueSource.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/interface/BACnetInterface.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/services/BACnetBusinessLogic.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/FakePropertyHost.h"
#include "tests/stack/support/ServiceBits.h"
#include "tests/support/OctetText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace ZyrTest {

// A local device on a host the test holds (FakePropertyHost), on clocks the
// test moves, for the tests of object types the device loop runs: writes and
// reads through the stack's property paths, passes of the loop, and COV
// subscribers whose notifications show what the device reported, in order.
class LoopDeviceBed : public testing::Test {
protected:
    static constexpr std::uint32_t kDevice = 5;
    static constexpr std::uint32_t kPort = 3;
    // 2026-12-27 10:00:00 UTC.
    static constexpr std::uint64_t kStart = 1798365600;

    // The host's clocks, and the frames the device sends (NPDU and APDU).
    struct Host {
        static inline std::uint64_t milliseconds = 0;
        static inline std::vector<std::string> sent;
        static std::uint64_t Seconds() { return kStart + milliseconds / 1000; }
        static std::uint64_t Milliseconds() { return milliseconds; }
        static std::uint16_t Send(const std::uint8_t* message, std::uint16_t length, const std::uint8_t*, std::uint8_t,
                                  std::uint32_t, bool) {
            constexpr std::uint16_t kBvll = 4;
            sent.push_back(length > kBvll ? Hex(message + kBvll, length - kBvll) : std::string());
            return length;
        }
    };

    void SetUp() override {
        Host::milliseconds = 0;
        Host::sent.clear();
        ZyrBACnetStack::BACnetStackCallbackTable* callbacks = stack_.GetCallbacks();
        *callbacks = host_.Callbacks();
        callbacks->CallbackGetSystemTime = &Host::Seconds;
        callbacks->CallbackGetSystemTimeMilliseconds = &Host::Milliseconds;
        callbacks->CallbackSendMessageForPort = &Host::Send;
        ASSERT_TRUE(stack_.AddDevice(kDevice));
    }

    ZyrBACnetStack::BACnetDBDevice* Device() { return stack_.GetDatabase()->GetDevice(kDevice); }
    ZyrBACnetStack::BACnetStackCallbackTable* Callbacks() { return stack_.GetCallbacks(); }

    // One pass of the loop, `milliseconds` after the one before.
    void Pass(std::uint64_t milliseconds) {
        Host::milliseconds += milliseconds;
        Device()->Loop(Host::Seconds(), Callbacks(), nullptr, nullptr);
    }
    // Passes a second apart until `milliseconds` have gone by.
    void PassSeconds(std::uint64_t milliseconds) {
        for (; milliseconds >= 1000; milliseconds -= 1000) {
            Pass(1000);
        }
        if (milliseconds > 0) {
            Pass(milliseconds);
        }
    }

    // A write through the stack's write path: "ok" or the refusal.
    std::string Write(std::uint16_t type, std::uint32_t instance, std::uint32_t property,
                      ZyrBACnetStack::BACnetObjectBase* written, std::uint8_t priority = 16,
                      ZyrBACnetStack::BACnetValueSource* writeSource = nullptr) {
        ZyrBACnetStack::BACnetAbstractSyntaxType value(written);
        ZyrBACnetStack::BACnetStackErrorContainer error;
        if (ZyrBACnetStack::BACnetBusinessLogic::SetProperty(Device(), type, instance, property, false, 0, priority,
                                                             &value, Callbacks(), &error, false, writeSource,
                                                             nullptr)) {
            return "ok";
        }
        if (error.GetKind() == ZyrBACnetStack::BACnetStackErrorContainer::kAbort) {
            return "abort " + std::to_string(error.GetCode());
        }
        return std::to_string(error.GetErrorClass()) + "/" + std::to_string(error.GetCode());
    }
    // A read through the stack's read path, as the encoded value.
    std::string Read(std::uint16_t type, std::uint32_t instance, std::uint32_t property, bool useArrayIndex = false,
                     std::uint32_t arrayIndex = 0) {
        ZyrBACnetStack::BACnetAbstractSyntaxType value;
        ZyrBACnetStack::BACnetStackErrorContainer error;
        if (!ZyrBACnetStack::BACnetBusinessLogic::GetProperty(Device(), type, instance, property, useArrayIndex,
                                                              arrayIndex, Callbacks(), &error, &value, nullptr)) {
            return "error " + std::to_string(error.GetErrorClass()) + "/" + std::to_string(error.GetCode());
        }
        return EncodeValue(value).hex;
    }

    // A peer subscribed, with process identifier `process`, to changes of
    // one property of an object; its first report is always heard.
    void Subscribe(std::uint32_t process, std::uint16_t type, std::uint32_t instance, std::uint32_t property) {
        if (!subscribing_) {
            subscribing_ = true;
            ASSERT_TRUE(stack_.GetDatabase()->SetServiceEnabled(kDevice, ServiceBit::kSubscribeCovProperty, true));
            const std::uint8_t local[6] = {10, 0, 0, 1, 0xBA, 0xC0};
            ASSERT_NE(stack_.GetDataLinkLayer()->ClaimIpv4DataLinkForNetworkPort(kDevice, kPort, local, sizeof local),
                      nullptr);
        }
        ZyrBACnetStack::BACnetNetworkParameters subscriber;
        const std::uint8_t peer[6] = {10, 0, 0, 5, 0xBA, 0xC0};
        subscriber.SetConnectionString(peer, sizeof peer);
        subscriber.SetNetworkType(ZyrBACnetStack::BACnetStackNetworkType::kIPv4);
        subscriber.SetNetworkPortInstance(kPort);
        subscriber.SetBvlcFunction(ZyrBACnetStack::BACnetNetworkParameters::kOriginalUnicastNpdu);
        const ZyrBACnetStack::BACnetPrimitiveNULL nothing;
        // Status_Flags as the host gives them, for the notifications.
        host_.Hold(type, instance, ZyrBACnetStack::BACnetPropertyIdentifier::kStatusFlags,
                   FakePropertyHost::Bits{{false, false, false, false}});
        ASSERT_NE(Device()->GetActiveCOVSubscriptions().AddOrUpdateSubscription(process, type, instance, property,
                                                                                false, 0, nullptr, &nothing, subscriber,
                                                                                true, false, 0, false, 0.0F, nullptr),
                  nullptr);
    }
    // The process identifiers of the notifications sent since the last
    // call, in order.
    std::vector<std::uint32_t> Notified() {
        std::vector<std::uint32_t> processes;
        for (const std::string& frame : std::exchange(Host::sent, {})) {
            // An unconfirmed COV notification, its process identifier first.
            const std::size_t at = frame.find("10 02 09 ");
            unsigned process = 0;
            if (at != std::string::npos && std::sscanf(frame.c_str() + at + 9, "%2x", &process) == 1) {
                processes.push_back(process);
            }
        }
        return processes;
    }

    FakePropertyHost host_;
    ZyrBACnetStack::BACnetInterface stack_;

private:
    bool subscribing_ = false;
};

}  // namespace ZyrTest
