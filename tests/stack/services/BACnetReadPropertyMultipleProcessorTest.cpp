#include "stack/app/BACnetComplexACKPDU.h"
#include "stack/datatypes/BACnetReadAccessResult.h"
#include "stack/datatypes/BACnetReadResult.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/parameters/BACnetReadPropertyMultipleACK.h"
#include "stack/parameters/BACnetReadPropertyMultipleRequest.h"
#include "stack/services/BACnetReadPropertyMultipleProcessor.h"
#include "tests/stack/services/ServiceTestBed.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using namespace ZyrTest;

constexpr std::uint32_t kAll = 8;
constexpr std::uint32_t kOptional = 80;
constexpr std::uint32_t kRequired = 105;

// One entry of an answer: the property and, for an error, its class and code.
struct Entry {
    std::uint32_t property;
    int errorClass = -1;
    int code = -1;
    bool operator==(const Entry&) const = default;
};
// One read access result: the object and its entries.
struct Result {
    std::uint16_t type;
    std::uint32_t instance;
    std::vector<Entry> entries;
    bool operator==(const Result&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Result& result) {
    out << result.type << ":" << result.instance << " {";
    for (const Entry& entry : result.entries) {
        out << " " << entry.property;
        if (entry.code >= 0) {
            out << "(" << entry.errorClass << "/" << entry.code << ")";
        }
    }
    return out << " }";
}

class ReadPropertyMultipleProcessorTest : public ServiceTestBed {
protected:
    struct Answer {
        std::vector<Result> results;
        std::string hex;
        BACnetStackErrorContainer error;
        std::string log;
    };

    // The request of (object type, instance, property) references, one
    // specification per object in the order of their first reference.
    static BACnetReadPropertyMultipleRequest Request(
        std::initializer_list<std::tuple<std::uint16_t, std::uint32_t, std::uint32_t>> references) {
        BACnetReadPropertyMultipleRequest request;
        for (const auto& [type, instance, property] : references) {
            EXPECT_TRUE(request.InsertReadAccessSpecification(type, instance, property, false, 0));
        }
        return request;
    }

    Answer Serve(const BACnetReadPropertyMultipleRequest& request, std::uint16_t maxApdu = 1476) {
        Answer answer;
        BACnetComplexACKPDU outgoing;
        outgoing.SetInvokeId(1);
        answer.log = CaptureStackLog([&] {
            BACnetReadPropertyMultipleProcessor::Process(Callbacks(), Device(), &request, maxApdu, &answer.error,
                                                         &outgoing, nullptr, &request_);
        });
        if (answer.error.IsSet()) {
            return answer;
        }
        answer.hex = Encoded(outgoing);
        // The results as the requester decodes them.
        const Octets octets = FromHex(answer.hex);
        BACnetReadPropertyMultipleACK ack;
        if (octets.size() > 3) {
            BACnetStackErrorContainer error;
            EXPECT_EQ(ack.Decode(octets.data() + 3, static_cast<std::uint16_t>(octets.size() - 3), &error),
                      octets.size() - 3);
        }
        for (std::size_t i = 0; i < ack.GetNumberOfReadAccessResults(); ++i) {
            const BACnetReadAccessResult* result = ack.GetReadAccessResult(i);
            Result seen{
                result->GetObjectIdentifier().GetObjectType(), result->GetObjectIdentifier().GetObjectInstance(), {}};
            const BACnetListOfResults& list = result->GetListOfResults();
            for (std::size_t j = 0; j < list.GetNumberOfElements(); ++j) {
                const BACnetReadResult* entry = list.GetElementAtOffset(j);
                Entry noted{entry->GetPropertyIdentifier().GetValue()};
                if (!entry->IsPropertyValuePresent()) {
                    noted.errorClass = static_cast<int>(entry->GetPropertyAccessError().GetErrorClass());
                    noted.code = static_cast<int>(entry->GetPropertyAccessError().GetErrorCode());
                }
                seen.entries.push_back(noted);
            }
            answer.results.push_back(std::move(seen));
        }
        return answer;
    }

    static std::vector<std::uint32_t> PropertiesOf(const Result& result) {
        std::vector<std::uint32_t> properties;
        for (const Entry& entry : result.entries) {
            properties.push_back(entry.property);
        }
        return properties;
    }

    // The entries ALL, REQUIRED or OPTIONAL should give: the device's list,
    // in ascending order, without Property_List for ALL and REQUIRED.
    std::vector<Entry> Expanded(std::uint16_t type, std::uint32_t instance, std::uint32_t special) {
        std::set<std::uint32_t> properties;
        const std::uint32_t object = Id(type, instance);
        EXPECT_TRUE(special == kAll        ? Device()->GetPropertyList(object, properties)
                    : special == kRequired ? Device()->GetRequiredProperties(object, properties)
                                           : Device()->GetOptionalProperties(object, properties));
        if (special != kOptional) {
            properties.erase(371);
        }
        std::vector<Entry> entries;
        for (const std::uint32_t property : properties) {
            entries.push_back({property});
        }
        return entries;
    }
};

TEST_F(ReadPropertyMultipleProcessorTest, ExpandsAllRequiredAndOptional) {
    ASSERT_TRUE(database_.SetPropertyEnabled(kDevice, Id(ObjectType::kAnalogInput, 1), 28, true));
    for (const std::uint32_t special : {kAll, kRequired, kOptional}) {
        SCOPED_TRACE(special);
        const Answer answer = Serve(Request({{ObjectType::kAnalogInput, 1, special}}));
        ExpectRecord(answer.error, kNoRecord, 0);
        ASSERT_EQ(answer.results.size(), 1u);
        EXPECT_EQ(PropertiesOf(answer.results[0]),
                  PropertiesOf({0, 0, Expanded(ObjectType::kAnalogInput, 1, special)}));
        EXPECT_FALSE(answer.results[0].entries.empty());
    }
    // An object with no optional property enabled answers OPTIONAL with an
    // empty list of results, after what the read access specification read before.
    // All its priorities relinquished: Present_Value is Relinquish_Default.
    host_.Hold(ObjectType::kAnalogOutput, 1, 104, 2.0f);
    const Answer optional =
        Serve(Request({{ObjectType::kAnalogOutput, 1, 85}, {ObjectType::kAnalogOutput, 1, kOptional}}));
    EXPECT_EQ(optional.results,
              (std::vector<Result>{{ObjectType::kAnalogOutput, 1, {{85}}}, {ObjectType::kAnalogOutput, 1, {}}}));
    EXPECT_EQ(optional.hex, "30 01 0E 0C 00 40 00 01 1E 29 55 4E 44 40 00 00 00 4F 1F 0C 00 40 00 01 1E 1F");
}

TEST_F(ReadPropertyMultipleProcessorTest, ValuesAndErrorsByObject) {
    host_.Hold(ObjectType::kAnalogInput, 1, 85, 21.5f);
    const Answer answer = Serve(Request({
        {ObjectType::kAnalogInput, 1, 85},
        {ObjectType::kAnalogInput, 1, 87},          // not a property of the object
        {ObjectType::kAnalogInput, 99, kAll},       // an object that is not there: not expanded
        {ObjectType::kDevice, kWildcard, 77},       // the device's own instance
        {ObjectType::kNetworkPort, kWildcard, 77},  // the port the request came through
        {ObjectType::kTrendLog, 1, 131},            // read with ReadRange only
    }));
    ExpectRecord(answer.error, kNoRecord, 0);
    EXPECT_EQ(answer.results, (std::vector<Result>{
                                  {ObjectType::kAnalogInput, 1, {{85}, {87, 2, 32}}},
                                  {ObjectType::kAnalogInput, 99, {{kAll, 1, 31}}},
                                  {ObjectType::kDevice, kDevice, {{77}}},
                                  {ObjectType::kNetworkPort, 2, {{77}}},
                                  {ObjectType::kTrendLog, 1, {{131, 2, 27}}},
                              }));

    // Two specifications of one object answer with two results.
    BACnetReadPropertyMultipleRequest twice;
    BACnetListOfReadAccessSpecifications& list =
        const_cast<BACnetListOfReadAccessSpecifications&>(twice.GetListOfReadAccessSpecifications());
    ASSERT_TRUE(DecodeValue(twice, "0C 00 00 00 01 1E 09 55 1F 0C 00 00 00 01 1E 09 4D 1F").octets != 0);
    EXPECT_EQ(list.GetNumberOfElements(), 2u);
    EXPECT_EQ(Serve(twice).results,
              (std::vector<Result>{{ObjectType::kAnalogInput, 1, {{85}}}, {ObjectType::kAnalogInput, 1, {{77}}}}));

    // Specifications without references give nothing: an answer without results.
    BACnetReadPropertyMultipleRequest empty;
    ASSERT_TRUE(DecodeValue(empty, "0C 00 00 00 01 1E 1F").octets != 0);
    EXPECT_EQ(Serve(empty).hex, "30 01 0E");
}

TEST_F(ReadPropertyMultipleProcessorTest, APropertyOfAnExpansionThatFails) {
    // Description gives no value and no refusal (the value the stack holds
    // for it is empty): its entry says so, and the rest are read.
    const std::uint32_t analogInput = Id(ObjectType::kAnalogInput, 1);
    ASSERT_TRUE(database_.SetPropertyEnabled(kDevice, analogInput, 28, true));
    ASSERT_TRUE(Device()->SetStoredDBValueAndTakeOwnership(analogInput, 28, new BACnetAbstractSyntaxType()));
    const Answer answer = Serve(Request({{ObjectType::kAnalogInput, 1, kOptional}}));
    ExpectRecord(answer.error, kNoRecord, 0);
    ASSERT_EQ(answer.results.size(), 1u);
    EXPECT_EQ(answer.results[0].entries.front(), (Entry{28, 2, 0}));
    EXPECT_EQ(answer.results[0].entries.size(), Expanded(ObjectType::kAnalogInput, 1, kOptional).size());
    EXPECT_TRUE(Contains(answer.log, "inserting a generic error result for this property")) << answer.log;
    // Read alone it fails the request.
    ExpectRecord(Serve(Request({{ObjectType::kAnalogInput, 1, 28}})).error, kAbort, 0);

    // An abort raised by one read fails the whole request.
    host_.Refuse(ObjectType::kAnalogInput, 1, 77, 56);
    const Answer aborted = Serve(Request({{ObjectType::kAnalogInput, 1, kRequired}}));
    ExpectRecord(aborted.error, kAbort, 0);
    EXPECT_TRUE(Contains(aborted.log, "an explicit abort/reject was raised for this property, propagating it"));
    ExpectRecord(Serve(Request({{ObjectType::kAnalogInput, 1, 77}})).error, kAbort, 0);

    // A type without a property profile has no list to expand.
    ASSERT_TRUE(database_.AddObject(kDevice, Id(128, 1)));
    const Answer proprietary = Serve(Request({{128, 1, kAll}}));
    ExpectRecord(proprietary.error, kAbort, 0);
    EXPECT_TRUE(
        Contains(proprietary.log, "unable to get the full property list for objectType=[128], objectInstance=[1]"));
}

// The size check runs before any property is read.
TEST_F(ReadPropertyMultipleProcessorTest, RefusesAnswersTheRequesterCannotTake) {
    BACnetDBDevice::SegmentationSettings noSegments;
    noSegments.segmentationSupported = BACnetSegmentation::kNoSegmentation;
    BACnetDBDevice::SegmentationSettings twoSegments;
    twoSegments.maxSegmentsToSend = 2;
    // 12 + 2 x 264 + 28 x 15 = 960 octets estimated.
    BACnetReadPropertyMultipleRequest nineHundredSixty;
    for (std::uint32_t property : {77u, 28u}) {
        nineHundredSixty.InsertReadAccessSpecification(ObjectType::kAnalogInput, 1, property, false, 0);
    }
    for (std::uint32_t i = 0; i < 28; ++i) {
        nineHundredSixty.InsertReadAccessSpecification(ObjectType::kAnalogInput, 1, 85, false, 0);
    }
    ASSERT_EQ(
        BACnetReadPropertyMultipleProcessor::EstimateResponseLength(Callbacks(), Device(), &nineHundredSixty, nullptr),
        960u);
    const BACnetReadPropertyMultipleRequest nameAndDescription =
        Request({{ObjectType::kAnalogInput, 1, 77}, {ObjectType::kAnalogInput, 1, 28}});
    // Present_Value of 200 objects: 27 octets each.
    BACnetReadPropertyMultipleRequest twoHundred;
    for (std::uint32_t instance = 1; instance <= 200; ++instance) {
        twoHundred.InsertReadAccessSpecification(ObjectType::kAnalogInput, instance, 85, false, 0);
    }
    ASSERT_EQ(BACnetReadPropertyMultipleProcessor::EstimateResponseLength(Callbacks(), Device(), &twoHundred, nullptr),
              5400u);

    // Six object identifiers: 50 octets estimated.
    const BACnetReadPropertyMultipleRequest objectList = Request({{ObjectType::kDevice, kDevice, 76}});

    struct Case {
        const char* what;
        const BACnetReadPropertyMultipleRequest* request;
        BACnetDBDevice::SegmentationSettings settings;
        std::uint16_t maxApdu;
        int kind;
        int code;
        const char* log;
    } cases[] = {
        {"Object_Name and Description to 50 octets, unsegmented", &nameAndDescription, noSegments, 50, kAbort, 4,
         "response is larger than the maxApduLengthAccepted and cannot be segmented"},
        {"Object_List read whole to 128 octets, unsegmented", &objectList, noSegments, 128, kNoRecord, 0, nullptr},
        {"two segments of 480", &nineHundredSixty, twoSegments, 480, kNoRecord, 0, nullptr},
        {"two segments of 479", &nineHundredSixty, twoSegments, 479, kAbort, 9,
         "estimated response (960 bytes) exceeds the maximum this device can transmit (958 bytes); giving up early "
         "with out-of-resources"},
        {"200 objects, segmented without limit", &twoHundred, {}, 1476, kNoRecord, 0, nullptr},
        {"200 objects, unsegmented", &twoHundred, noSegments, 1476, kAbort, 4, "cannot be segmented"},
        {"no max APDU length", &twoHundred, {}, 0, kReject, 0, "invalid maxApduLengthAccepted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Device()->SetSegmentationSettings(c.settings);
        host_.ClearCalls();
        const Answer answer = Serve(*c.request, c.maxApdu);
        ExpectRecord(answer.error, c.kind, c.code);
        if (c.log != nullptr) {
            EXPECT_TRUE(Contains(answer.log, c.log)) << answer.log;
            EXPECT_TRUE(host_.Calls().empty());
        }
    }
}

// Each estimate is an upper bound of the answer; an array read whole counts
// its real elements.
TEST_F(ReadPropertyMultipleProcessorTest, Estimates) {
    constexpr std::uint32_t kEventMessageTexts = BACnetPropertyIdentifier::kEventMessageTexts;
    constexpr std::uint32_t kLinkSpeeds = BACnetPropertyIdentifier::kLinkSpeeds;
    ASSERT_TRUE(Device()->SetPropertyEnabled(Id(ObjectType::kAnalogInput, 1), kEventMessageTexts, true));
    host_.Hold(ObjectType::kAnalogInput, 1, kEventMessageTexts, FakePropertyHost::UInt{3}, 0);
    for (std::uint32_t index = 1; index <= 3; ++index) {
        host_.Hold(ObjectType::kAnalogInput, 1, kEventMessageTexts,
                   FakePropertyHost::Text{std::string(index * 20, 'x')}, index);
    }
    ASSERT_TRUE(Device()->SetPropertyEnabled(Id(ObjectType::kNetworkPort, 2), kLinkSpeeds, true));
    host_.Hold(ObjectType::kNetworkPort, 2, kLinkSpeeds, FakePropertyHost::UInt{2}, 0);
    host_.Hold(ObjectType::kNetworkPort, 2, kLinkSpeeds, 10e6f, 1);
    host_.Hold(ObjectType::kNetworkPort, 2, kLinkSpeeds, 100e6f, 2);
    // Property_List leaves out Object_Identifier, Object_Name and Object_Type.
    const std::size_t listed = Expanded(ObjectType::kAnalogInput, 1, kAll).size() - 3;
    struct Case {
        const char* what;
        std::uint16_t type;
        std::uint32_t instance;
        std::uint32_t property;
        bool useArrayIndex;
        std::uint32_t estimate;
    } cases[] = {
        {"a short value", ObjectType::kAnalogInput, 1, 85, false, 12 + 15},
        {"a long text", ObjectType::kAnalogInput, 1, 77, false, 12 + 264},
        {"Object_List read whole: six object identifiers", ObjectType::kDevice, kDevice, 76, false, 12 + 8 + 6 * 5},
        {"Property_List read whole", ObjectType::kAnalogInput, 1, 371, false,
         static_cast<std::uint32_t>(12 + 8 + listed * 5)},
        {"a Priority_Array read whole, as it is", ObjectType::kAnalogOutput, 1, 87, false, 12 + 8 + 16 * 1},
        {"one element of it", ObjectType::kAnalogOutput, 1, 87, true, 12 + 15},
        {"the host's texts, as they are", ObjectType::kAnalogInput, 1, kEventMessageTexts, false,
         12 + 8 + (23 + 43 + 63)},
        {"the host's two REALs", ObjectType::kNetworkPort, 2, kLinkSpeeds, false, 12 + 8 + 2 * 5},
        {"ALL of an object that is not there", ObjectType::kAnalogInput, 99, kAll, false, 12 + 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BACnetReadPropertyMultipleRequest request;
        ASSERT_TRUE(request.InsertReadAccessSpecification(c.type, c.instance, c.property, c.useArrayIndex, 1));
        EXPECT_EQ(BACnetReadPropertyMultipleProcessor::EstimateResponseLength(Callbacks(), Device(), &request, nullptr),
                  c.estimate);
        const Answer answer = Serve(request);
        ExpectRecord(answer.error, kNoRecord, 0);
        EXPECT_LE(FromHex(answer.hex).size() - 3, c.estimate) << answer.hex;
    }
    EXPECT_EQ(BACnetReadPropertyMultipleProcessor::EstimateLengthOfPropertyList(*Device(), ObjectType::kAnalogInput, 1,
                                                                                kAll, 8),
              15 * Expanded(ObjectType::kAnalogInput, 1, kAll).size());
    EXPECT_EQ(BACnetReadPropertyMultipleProcessor::EstimateLengthOfPropertyList(*Device(), 128, 1, kAll, 8), 8u);
    EXPECT_EQ(BACnetReadPropertyMultipleProcessor::EstimateResponseLength(nullptr, nullptr, nullptr, nullptr), 0u);
}

}  // namespace
}  // namespace ZyrBACnetStack

namespace ZyrBACnetStack {
namespace {

// Object_List and Property_List by array index, the errors in their results.
TEST_F(ReadPropertyMultipleProcessorTest, ReadsTheListsTheStackHoldsByArrayIndex) {
    BACnetReadPropertyMultipleRequest request;
    for (const auto& [type, instance, property, index] :
         {std::tuple<std::uint16_t, std::uint32_t, std::uint32_t, std::uint32_t>{ObjectType::kDevice, kDevice, 76, 0},
          {ObjectType::kDevice, kDevice, 76, 6},
          {ObjectType::kDevice, kDevice, 76, 7},
          {ObjectType::kAnalogInput, 1, 371, 1},
          {ObjectType::kAnalogInput, 1, 371, 6}}) {
        ASSERT_TRUE(request.InsertReadAccessSpecification(type, instance, property, true, index));
    }
    const Answer answer = Serve(request);
    ExpectRecord(answer.error, kNoRecord, 0);
    EXPECT_EQ(answer.results,
              (std::vector<Result>{{ObjectType::kDevice, kDevice, {{76}, {76}, {76, 2, 42}}},
                                   {ObjectType::kAnalogInput, 1, {{371}, {371, 2, 42}}}}));
    // Six objects; the last is the Network Port; the first property of the
    // Analog Input is Event_State.
    EXPECT_TRUE(Contains(answer.hex, "29 4C 39 00 4E 21 06 4F")) << answer.hex;
    EXPECT_TRUE(Contains(answer.hex, "29 4C 39 06 4E C4 0E 00 00 02 4F")) << answer.hex;
    EXPECT_TRUE(Contains(answer.hex, "2A 01 73 39 01 4E 91 24 4F")) << answer.hex;
}

}  // namespace
}  // namespace ZyrBACnetStack
