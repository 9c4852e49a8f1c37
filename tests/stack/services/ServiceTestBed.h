#pragma once

#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetComplexACKPDU.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/db/BACnetDatabase.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetNetworkEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "tests/stack/support/CodecCheck.h"
#include "tests/stack/support/FakePropertyHost.h"
#include "tests/support/StackObjectTypes.h"
#include "tests/support/TestPropertyAccess.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace ZyrTest {

// What the tests of the service processors work on: device 5 of a database,
// with the built-in property profiles, Analog Input 1, Analog Output 1,
// Analog Value 1, Trend Log 1 and the BACnet/SC Network Port 2, a fake host
// behind the property callbacks, and the addressing record of a request
// received on BACnet/SC.
class ServiceTestBed : public ::testing::Test {
protected:
    using ObjectType = ZyrBACnetStack::BACnetObjectType;
    static constexpr std::uint32_t kDevice = 5;
    static constexpr std::uint32_t kWildcard = 4194303;

    ServiceTestBed() {
        EXPECT_TRUE(database_.AddDevice(kDevice));
        for (const auto& [type, instance] : {std::pair<std::uint16_t, std::uint32_t>{ObjectType::kAnalogInput, 1},
                                             {ObjectType::kAnalogOutput, 1},
                                             {ObjectType::kAnalogValue, 1},
                                             {ObjectType::kTrendLog, 1}}) {
            EXPECT_TRUE(database_.AddObject(kDevice, Id(type, instance)));
        }
        EXPECT_TRUE(database_.AddNetworkPortObject(kDevice, 2, ZyrBACnetStack::BACnetNetworkType::kSecureConnect,
                                                   ZyrBACnetStack::BACnetProtocolLevel::kBacnetApplication, 0, 0,
                                                   kWildcard));
        request_.SetNetworkType(ZyrBACnetStack::BACnetStackNetworkType::kSC);
    }

    static std::uint32_t Id(std::uint16_t type, std::uint32_t instance) {
        return ZyrBACnetStack::BACnetDBDevice::MakeObjectIdentifier(type, instance);
    }
    ZyrBACnetStack::BACnetDBDevice* Device() { return database_.GetDevice(kDevice); }
    ZyrBACnetStack::BACnetStackCallbackTable* Callbacks() { return &host_.Callbacks(); }

    // A Complex-ACK answer as the dispatcher leaves it (valid, invoke id 1),
    // encoded; empty when it does not encode.
    static std::string Encoded(ZyrBACnetStack::BACnetComplexACKPDU& answer) {
        answer.SetValid(true);
        CodecResult result;
        CaptureStackLog([&] { result = EncodeValue(answer); });
        return result.hex;
    }

    FakePropertyHost host_;
    ZyrBACnetStack::BACnetDatabase database_{ZyrTest::TestPropertyAccess(), ZyrTest::StackObjectTypes()};
    ZyrBACnetStack::BACnetNetworkParameters request_;
};

}  // namespace ZyrTest
