// The trend of a device hosted behind the hub, end to end: its Trend Log 1
// logs its Analog Input 1's Present_Value on the clock's 10-second marks,
// and a client connected to the hub over TLS reads the records through the
// hub with ReadRange by position, by sequence number and by time.
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ApduReportingMessages.h"
#include "tests/support/HostedDeviceFixture.h"

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;
using namespace Apdu;

constexpr std::uint8_t kReadRange = 26;
constexpr std::uint32_t kPropertyLogBuffer = 131;
constexpr std::uint32_t kPropertyTotalRecordCount = 145;
// The range choices of ReadRange-Request (clause 21).
constexpr std::uint8_t kByPosition = 3;
constexpr std::uint8_t kBySequenceNumber = 6;
constexpr std::uint8_t kByTime = 7;
// BACnetLogRecord's log-datum choice of a REAL.
constexpr std::uint8_t kRealValue = 2;
// Application tags of a date and a time.
constexpr std::uint8_t kDateTag = 10;
constexpr std::uint8_t kTimeTag = 11;

// A BACnetDateTime as its two application-tagged values' contents.
struct DateTime {
    Octets date;
    Octets time;
};

Octets Encoded(const DateTime& at) {
    Octets octets{0xA4};
    octets.insert(octets.end(), at.date.begin(), at.date.end());
    octets.push_back(0xB4);
    octets.insert(octets.end(), at.time.begin(), at.time.end());
    return octets;
}

// ReadRange of the Trend Log's Log_Buffer: `range` [3], [6] or [7] with its
// reference (already encoded) and count.
Octets ReadRange(std::uint8_t invokeId, std::uint8_t range, const Octets& reference, std::int32_t count) {
    return ConfirmedRequest(
        invokeId, kReadRange,
        Join({ContextObjectId(0, kObjectTrendLog, ScHostedDevice::kTrendLog), ContextUnsigned(1, kPropertyLogBuffer),
              Opening(range), reference, Signed(count), Closing(range)}));
}

// One record of the answer: its time stamp and the REAL it logged.
struct Record {
    DateTime at;
    std::optional<float> value;
};

// What a ReadRange-ACK tells.
struct RangeAnswer {
    bool firstItem = false;
    bool lastItem = false;
    bool moreItems = false;
    std::uint32_t itemCount = 0;
    std::vector<Record> records;
    std::optional<std::uint32_t> firstSequenceNumber;
};

std::optional<Record> ParseRecord(TagReader& reader) {
    Record record;
    const auto open = reader.Next();
    const auto date = reader.Next();
    const auto time = reader.Next();
    const auto close = reader.Next();
    if (!open || !open->opening || open->number != 0 || !date || date->context || date->number != kDateTag ||
        !time || time->context || time->number != kTimeTag || !close || !close->closing) {
        return std::nullopt;
    }
    record.at = {date->data, time->data};
    const auto datumOpen = reader.Next();
    const auto datum = reader.Next();
    const auto datumClose = reader.Next();
    if (!datumOpen || !datumOpen->opening || datumOpen->number != 1 || !datum || !datum->context || !datumClose ||
        !datumClose->closing) {
        return std::nullopt;
    }
    if (datum->number == kRealValue && datum->data.size() == 4) {
        record.value = std::bit_cast<float>(datum->UnsignedValue());
    }
    // Status_Flags [2], when the record carries them.
    if (const auto flags = reader.Peek(); flags && flags->context && flags->number == 2 && !flags->opening &&
                                          !flags->closing) {
        reader.Next();
    }
    return record;
}

std::optional<RangeAnswer> ParseReadRangeAck(const Octets& body) {
    TagReader reader(body);
    RangeAnswer answer;
    const auto object = reader.Next();
    const auto property = reader.Next();
    auto flags = reader.Next();
    if (flags && flags->context && flags->number == 2) {  // an array index
        flags = reader.Next();
    }
    const auto count = reader.Next();
    const auto items = reader.Next();
    if (!object || !property || !flags || flags->number != 3 || flags->data.size() < 2 || !count ||
        count->number != 4 || !items || !items->opening || items->number != 5) {
        return std::nullopt;
    }
    answer.firstItem = (flags->data[1] & 0x80) != 0;
    answer.lastItem = (flags->data[1] & 0x40) != 0;
    answer.moreItems = (flags->data[1] & 0x20) != 0;
    answer.itemCount = count->UnsignedValue();
    for (auto next = reader.Peek(); next && !(next->closing && next->number == 5); next = reader.Peek()) {
        const auto record = ParseRecord(reader);
        if (!record) {
            return std::nullopt;
        }
        answer.records.push_back(*record);
    }
    reader.Next();
    if (const auto first = reader.Next(); first && first->context && first->number == 6) {
        answer.firstSequenceNumber = first->UnsignedValue();
    }
    return answer;
}

struct HubTrendLog : HostedDeviceFixture {
    std::optional<RangeAnswer> Range(std::uint8_t range, const Octets& reference, std::int32_t count) {
        const auto answer = Ask(ReadRange(++invokeId, range, reference, count));
        if (!answer || answer->pduType != kComplexAckPdu || answer->service != kReadRange) {
            ADD_FAILURE() << "no ReadRange-ACK: pdu type " << (answer ? int(answer->pduType) : -1);
            return std::nullopt;
        }
        return ParseReadRangeAck(answer->body);
    }
    std::optional<std::uint32_t> Count(std::uint32_t property) {
        const auto value = Read(kObjectTrendLog, ScHostedDevice::kTrendLog, property);
        if (!value) {
            return std::nullopt;
        }
        TagReader reader(*value);
        const auto tag = reader.Next();
        return tag && !tag->context ? std::optional<std::uint32_t>(tag->UnsignedValue()) : std::nullopt;
    }
    // Waits for more than `records` records, one sample interval at a time.
    std::uint32_t WaitForMoreThan(std::uint32_t records) {
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < deadline) {
            const std::uint32_t now = Count(kPropertyRecordCount).value_or(0);
            if (now > records) {
                return now;
            }
            std::this_thread::sleep_for(500ms);
        }
        ADD_FAILURE() << "no record after " << records;
        return records;
    }
};

// The value before and after a change, each in the record of a sample taken
// then, on the 10-second marks, read every way.
TEST_F(HubTrendLog, AClientReadsTheSamplesOfAHostedSensorWithReadRange) {
    WaitForMoreThan(0);
    hosted->SetPresentValue(22.6f);
    // Every record after those there now was sampled after the change.
    const std::uint32_t atChange = Count(kPropertyRecordCount).value_or(0);
    WaitForMoreThan(atChange);

    const auto all = Range(kByPosition, Unsigned(1), 50);
    ASSERT_TRUE(all);
    const std::size_t records = all->records.size();
    ASSERT_GT(records, atChange);
    EXPECT_EQ(all->itemCount, records);
    EXPECT_TRUE(all->firstItem);
    EXPECT_TRUE(all->lastItem);
    EXPECT_FALSE(all->moreItems);
    EXPECT_FALSE(all->firstSequenceNumber.has_value()) << "none by position";
    EXPECT_EQ(all->records.front().value, std::optional<float>(21.5f));
    for (std::size_t i = 0; i < records; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(all->records[i].value);
        if (i >= atChange) {
            EXPECT_NEAR(*all->records[i].value, 22.6f, 0.001f);
        }
        ASSERT_EQ(all->records[i].at.time.size(), 4u);
        EXPECT_EQ(all->records[i].at.time[2] % 10, 0) << "on a 10-second mark";
    }

    // The newest record by its sequence number, counting back from it.
    const std::uint32_t total = Count(kPropertyTotalRecordCount).value_or(0);
    const auto newest = Range(kBySequenceNumber, Unsigned(total), -1);
    ASSERT_TRUE(newest);
    ASSERT_EQ(newest->records.size(), 1u);
    EXPECT_EQ(newest->firstSequenceNumber, std::optional<std::uint32_t>(total));
    EXPECT_TRUE(newest->lastItem);
    ASSERT_TRUE(newest->records[0].value);
    EXPECT_NEAR(*newest->records[0].value, 22.6f, 0.001f);

    // By time: the records stamped after the first one, numbered from 2.
    const auto later = Range(kByTime, Encoded(all->records.front().at), 50);
    ASSERT_TRUE(later);
    ASSERT_GE(later->records.size(), records - 1);
    EXPECT_FALSE(later->firstItem);
    EXPECT_TRUE(later->lastItem);
    EXPECT_EQ(later->firstSequenceNumber, std::optional<std::uint32_t>(2));
    for (std::size_t i = 1; i < records; ++i) {
        EXPECT_EQ(later->records[i - 1].value, all->records[i].value);
    }
}

}  // namespace
}  // namespace ZyrTest
