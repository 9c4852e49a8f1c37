#include "stack/app/BACnetComplexACKPDU.h"
#include "stack/parameters/BACnetReadPropertyRequest.h"
#include "stack/services/BACnetReadPropertyProcessor.h"
#include "tests/stack/services/ServiceTestBed.h"

#include <gtest/gtest.h>

#include <string>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

class ReadPropertyProcessorTest : public ServiceTestBed {
protected:
    struct Answer {
        std::string hex;  // the Complex-ACK, when nothing was recorded
        BACnetStackErrorContainer error;
        std::string log;
    };

    Answer Read(const BACnetReadPropertyRequest& request, const BACnetNetworkParameters* networkParameters) {
        Answer answer;
        BACnetComplexACKPDU outgoing;
        outgoing.SetInvokeId(1);
        answer.log = CaptureStackLog([&] {
            BACnetReadPropertyProcessor::Process(Callbacks(), Device(), &request, &answer.error, &outgoing, nullptr,
                                                 networkParameters);
        });
        if (!answer.error.IsSet()) {
            answer.hex = Encoded(outgoing);
        }
        return answer;
    }
    Answer Read(std::uint16_t type, std::uint32_t instance, std::uint32_t property, bool useArrayIndex = false,
                std::uint32_t arrayIndex = 0) {
        return Read(BACnetReadPropertyRequest(type, instance, property, useArrayIndex, arrayIndex), &request_);
    }
};

TEST_F(ReadPropertyProcessorTest, AnswersWithTheValue) {
    host_.Hold(ObjectType::kAnalogInput, 1, 85, 21.5f);
    struct Case {
        const char* what;
        std::uint16_t type;
        std::uint32_t instance;
        std::uint32_t property;
        const char* ack;
    } cases[] = {
        {"the host's Present_Value", ObjectType::kAnalogInput, 1, 85,
         "30 01 0C 0C 00 00 00 01 19 55 3E 44 41 AC 00 00 3F"},
        // The wildcard instance of the Device object is the device's own, and
        // of a Network Port the port the request came through.
        {"the wildcard Device", ObjectType::kDevice, kWildcard, 77,
         "30 01 0C 0C 02 00 00 05 19 4D 3E 75 16 00 42 72 65 6E 76 69 6B 20 42 41 43 6E 65 74 20 44 65 76 69 63 65 3F"},
        {"the wildcard Network Port", ObjectType::kNetworkPort, kWildcard, 77,
         "30 01 0C 0C 0E 00 00 02 19 4D 3E 75 0A 00 75 6E 64 65 66 69 6E 65 64 3F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Answer answer = Read(c.type, c.instance, c.property);
        ExpectRecord(answer.error, kNoRecord, 0);
        EXPECT_EQ(answer.hex, c.ack);
    }
}

TEST_F(ReadPropertyProcessorTest, RefusalsOfTheRead) {
    constexpr int kError = BACnetStackErrorContainer::kError;
    struct Case {
        const char* what;
        std::uint16_t type;
        std::uint32_t instance;
        std::uint32_t property;
        bool useArrayIndex;
        int errorClass;
        int code;
    } cases[] = {
        // Other types keep the wildcard, which names no object.
        {"the wildcard Analog Input", ObjectType::kAnalogInput, kWildcard, 85, false, 1, 31},
        {"a property the object has not", ObjectType::kAnalogInput, 1, 87, false, 2, 32},
        {"an index on a property that is no array", ObjectType::kAnalogInput, 1, 77, true, 2, 50},
        {"a Trend Log's Log_Buffer", ObjectType::kTrendLog, 1, 131, false, 2, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Answer answer = Read(c.type, c.instance, c.property, c.useArrayIndex, 1);
        ExpectRecord(answer.error, kError, c.code);
        EXPECT_EQ(answer.error.GetErrorClass(), c.errorClass);
        EXPECT_TRUE(Contains(answer.log, "Error occurred when getting the property for objectType=")) << answer.log;
    }
}

TEST_F(ReadPropertyProcessorTest, AbortsWhatItCannotServe) {
    const BACnetReadPropertyRequest wildcardPort(ObjectType::kNetworkPort, kWildcard, 77, false, 0);
    const BACnetReadPropertyRequest invalid;
    ASSERT_TRUE(database_.AddDevice(6));
    struct Case {
        const char* what;
        const BACnetReadPropertyRequest* request;
        const BACnetNetworkParameters* networkParameters;
        std::uint32_t device;
        const char* log;
    } cases[] = {
        {"the wildcard Network Port without addressing", &wildcardPort, nullptr, kDevice,
         "need the network parameters to determine the correct network port when responding to a request for "
         "NetworkPort 4194303"},
        {"the wildcard Network Port of a device without one", &wildcardPort, &request_, 6,
         "failed to get the correct network port object that matches the incoming networkParameters"},
        {"a request that is not valid", &invalid, &request_, kDevice, "read property request does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BACnetComplexACKPDU outgoing;
        BACnetStackErrorContainer error;
        const std::string log = CaptureStackLog([&] {
            BACnetReadPropertyProcessor::Process(Callbacks(), database_.GetDevice(c.device), c.request, &error,
                                                 &outgoing, nullptr, c.networkParameters);
        });
        ExpectRecord(error, kAbort, 0);
        EXPECT_TRUE(Contains(log, c.log)) << log;
    }
    BACnetStackErrorContainer error;
    CaptureStackLog([&] {
        BACnetReadPropertyProcessor::Process(Callbacks(), Device(), &wildcardPort, &error, nullptr, nullptr, &request_);
    });
    ExpectRecord(error, kAbort, 0);
}

}  // namespace
}  // namespace ZyrBACnetStack
