#include "stack/app/BACnetAPDUFactory.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/network/BACnetPacket.h"
#include "tests/stack/app/ResponderTestBed.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ZyrBACnetStack::ResponderTest {
namespace {

using Strings = std::vector<std::string>;

// WritePropertyMultiple from a peer to the device, answered on the wire. The
// Device object's Description is writable and kept by the stack; its
// Object_Name is not writable.
class WritePropertyMultipleThroughTheStack : public ResponderTestBed {
protected:
    void SetUp() override {
        ResponderTestBed::SetUp();
        ASSERT_TRUE(database_.SetServiceEnabled(kDevice, BACnetConfirmedServiceChoice::kWritePropertyMultiple, true));
        const std::uint32_t device = BACnetDBDevice::MakeObjectIdentifier(BACnetObjectType::kDevice, kDevice);
        ASSERT_TRUE(database_.SetPropertyEnabled(kDevice, device, BACnetPropertyIdentifier::kDescription, true));
        ASSERT_TRUE(Device()->SetPropertyWritable(device, BACnetPropertyIdentifier::kDescription, true));
    }

    // The APDU answering one request (hex, after the service choice) with
    // `invokeId`: sent by the device, or, for a request that does not
    // decode, the answer the data link makes from the decoder's record.
    std::string Answer(const std::string& invokeId, const std::string& request) {
        const Octets octets = FromHex(kNpdu + "00 05 " + invokeId + " 10 " + request);
        BACnetPacket incoming;
        incoming.SetAPDUFactory(&BACnetAPDUFactory);
        BACnetStackErrorContainer error;
        BACnetNetworkParameters record = PeerRecord();
        BACnetPacket response;
        ZyrTest::StackLogCapture log;
        if (incoming.Decode(octets.data(), static_cast<std::uint16_t>(octets.size()), &error) == 0) {
            std::uint8_t answer[64];
            if (!link_.HandleProcessingErrors(&error, &record, &incoming, &response) || response.GetAPDU() == nullptr) {
                return "";
            }
            return Hex(answer, response.GetAPDU()->Encode(answer, sizeof answer, nullptr));
        }
        EXPECT_TRUE(link_.ProcessAPDU(&incoming, &record, &response, {}));
        const Strings sent = Host::Take();
        return sent.size() == 1 && sent[0].starts_with(kNpdu) ? sent[0].substr(kNpdu.size()) : "";
    }
};

TEST_F(WritePropertyMultipleThroughTheStack, AnswersAndWritesThatStay) {
    const std::string device = "0C 02 00 00 01 ";
    const struct {
        const char* what;
        std::string request;
        std::string answer;
    } cases[] = {
        // A specification that names no property is a malformed request.
        {"an empty listOfProperties", device + "1E 1F", "60 01 05"},
        {"a priority out of range, nothing written", device + "1E 09 1C 2E 72 00 7A 2F 39 00 1F", "60 02 06"},
        {"a value of no datatype the device can tell", device + "1E 09 1C 2E 72 00 7A 2F 0A 02 00 2E 09 01 2F 1F",
         "60 06 03"},
        {"Description written", device + "1E 09 1C 2E 72 00 78 2F 1F", "20 03 10"},
        // The refusal after a write is the error naming the refused value;
        // the write before it stays.
        {"Description written, Object_Name refused", device + "1E 09 1C 2E 72 00 79 2F 09 4D 2E 72 00 7A 2F 1F",
         "50 04 10 0E 91 02 91 28 0F 1E 0C 02 00 00 01 19 4D 1F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string invokeId = c.answer.substr(3, 2);
        EXPECT_EQ(Answer(invokeId, c.request), c.answer);
    }
    Receive("00 05 05 0C 0C 02 00 00 01 19 1C");
    EXPECT_EQ(Host::Take(), Strings{kNpdu + "30 05 0C 0C 02 00 00 01 19 1C 3E 72 00 79 3F"});
}

}  // namespace
}  // namespace ZyrBACnetStack::ResponderTest
