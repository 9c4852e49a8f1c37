#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/app/BACnetComplexACKPDU.h"
#include "stack/datatypes/BACnetDeviceObjectPropertyReference.h"
#include "stack/datatypes/BACnetLogData.h"
#include "stack/datatypes/BACnetLogDatum.h"
#include "stack/datatypes/BACnetLogMultipleRecord.h"
#include "stack/datatypes/BACnetLogRecord.h"
#include "stack/datatypes/BACnetSingleLogData.h"
#include "stack/db/BACnetChangedLog.h"
#include "stack/db/BACnetDBDevice.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveDATE.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveTIME.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/interface/BACnetInterface.h"
#include "stack/network/BACnetNetworkParameters.h"
#include "stack/objects/BACnetStackTrendLog.h"
#include "stack/objects/BACnetStackTrendLogMultiple.h"
#include "stack/objects/BACnetTrendLogObjects.h"
#include "stack/parameters/BACnetReadRangeACK.h"
#include "stack/parameters/BACnetReadRangeRequest.h"
#include "stack/services/BACnetReadRangeProcessor.h"
#include "stack/services/BACnetTimeSynchronizationProcessor.h"
#include "tests/stack/support/FakePropertyHost.h"
#include "tests/support/StackLogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

using Property = BACnetPropertyIdentifier;
using ObjectType = BACnetObjectType;
using ZyrTest::FakePropertyHost;

constexpr std::uint32_t kDevice = 5;
constexpr std::uint64_t kStart = 1767268800;  // 2026-01-01 12:00:00 UTC

// The host's clock, for plain-function callbacks; a clock set moves it.
std::uint64_t hostSeconds = kStart;
std::uint64_t SystemTime() {
    return hostSeconds;
}
bool SetSystemTime(std::uint32_t, std::uint8_t year, std::uint8_t month, std::uint8_t day, std::uint8_t,
                   std::uint8_t hour, std::uint8_t minute, std::uint8_t second, std::uint8_t) {
    const BACnetDateTime set(BACnetPrimitiveDATE(year, month, day, 255), BACnetPrimitiveTIME(hour, minute, second, 0));
    std::time_t seconds = 0;
    if (!set.TimeTFromDateTime(&seconds, 0)) {
        return false;
    }
    hostSeconds = static_cast<std::uint64_t>(seconds);
    return true;
}

std::uint32_t Id(std::uint16_t type, std::uint32_t instance) {
    return BACnetDBDevice::MakeObjectIdentifier(type, instance);
}

BACnetDeviceObjectPropertyReference Reference(std::uint16_t type, std::uint32_t instance, std::uint32_t property) {
    return BACnetDeviceObjectPropertyReference(type, instance, property, false, 0, false, 0);
}

// Device 5 of a stack with Analog Value 1 and 2, whose Present_Value the
// host gives, and the logs each test adds; the host's clock is hostSeconds.
class TrendLogBed : public ::testing::Test {
protected:
    TrendLogBed() {
        hostSeconds = kStart;
        host_.Hold(ObjectType::kAnalogValue, 1, Property::kPresentValue, 20.0F);
        host_.Hold(ObjectType::kAnalogValue, 2, Property::kPresentValue, 7.0F);
        EXPECT_TRUE(stack_.AddDevice(kDevice));
        Callbacks() = host_.Callbacks();
        Callbacks().CallbackGetSystemTime = SystemTime;
        Callbacks().CallbackSetSystemTime = SetSystemTime;
        EXPECT_TRUE(Device()->AddObject(Id(ObjectType::kAnalogValue, 1)));
        EXPECT_TRUE(Device()->AddObject(Id(ObjectType::kAnalogValue, 2)));
    }

    BACnetDBDevice* Device() { return stack_.GetDatabase()->GetDevice(kDevice); }
    BACnetStackCallbackTable& Callbacks() { return *stack_.GetCallbacks(); }

    // A Trend Log as the host configures it, logging `reference`.
    BACnetStackTrendLog* AddTrendLog(std::uint32_t instance, std::uint32_t loggingType, std::uint32_t intervalSeconds,
                                     std::uint32_t bufferSize, const BACnetDeviceObjectPropertyReference& reference) {
        host_.Hold(ObjectType::kTrendLog, instance, Property::kEnable, true);
        host_.Hold(ObjectType::kTrendLog, instance, Property::kBufferSize, FakePropertyHost::UInt{bufferSize});
        host_.Hold(ObjectType::kTrendLog, instance, Property::kLogInterval,
                   FakePropertyHost::UInt{intervalSeconds * 100});
        host_.Hold(ObjectType::kTrendLog, instance, Property::kLoggingType, FakePropertyHost::Enum{loggingType});
        EXPECT_TRUE(Device()->AddObject(Id(ObjectType::kTrendLog, instance)));
        BACnetStackTrendLog* log = BACnetTrendLogObjects::GetTrendLog(*Device(), instance);
        EXPECT_NE(log, nullptr);
        if (log != nullptr) {
            log->SetLogDeviceObjectProperty(reference);
        }
        return log;
    }

    // One loop pass at `now`, as the tick runs it; the logs it changed.
    std::vector<std::uint32_t> PassAt(std::uint64_t now) {
        hostSeconds = now;
        std::vector<BACnetChangedLog> changed;
        Device()->Loop(now, &Callbacks(), &changed, nullptr);
        std::vector<std::uint32_t> identifiers;
        for (const BACnetChangedLog& log : changed) {
            identifiers.push_back(log.objectIdentifier);
        }
        return identifiers;
    }

    bool Write(std::uint16_t type, std::uint32_t instance, std::uint32_t property, BACnetObjectBase* value,
               BACnetStackErrorContainer* error) {
        BACnetAbstractSyntaxType holder;
        holder.InsertObjectAndTakeOwnership(value);
        return Device()->SetGeneratedPropertyValue(type, instance, property, false, 0, 16, &holder, &Callbacks(), error,
                                                   nullptr);
    }

    static std::vector<float> Reals(const BACnetStackTrendLog& log) {
        std::vector<float> values;
        for (std::uint64_t i = 0; i < log.GetRecordCount(); ++i) {
            const BACnetLogDatum& datum = log.GetLogBuffer().At(i).GetLogDatum();
            const auto* real = dynamic_cast<const BACnetPrimitiveREAL*>(datum.GetValue().GetObjectAtOffset(0));
            values.push_back(datum.GetChoice() == BACnetLogDatum::kRealValue && real != nullptr ? real->GetValue()
                                                                                                : -1.0F);
        }
        return values;
    }

    FakePropertyHost host_;
    BACnetInterface stack_;
};

TEST_F(TrendLogBed, APolledLogRecordsAtEachIntervalAndOnlyDueLogsAreStepped) {
    BACnetStackTrendLog* everyMinute = AddTrendLog(1, BACnetStackTrendLogBase::kPolled, 60, 100,
                                                   Reference(ObjectType::kAnalogValue, 1, Property::kPresentValue));
    BACnetStackTrendLog* everyTwo = AddTrendLog(2, BACnetStackTrendLogBase::kPolled, 120, 100,
                                                Reference(ObjectType::kAnalogValue, 2, Property::kPresentValue));
    ASSERT_NE(everyMinute, nullptr);
    ASSERT_NE(everyTwo, nullptr);
    const std::string readsOne = "GetReal 2:1 85";
    const std::string readsTwo = "GetReal 2:2 85";
    struct Pass {
        std::uint64_t after;
        std::vector<std::uint32_t> changed;
        std::vector<std::string> reads;
    };
    const std::vector<Pass> passes = {
        {0, {Id(ObjectType::kTrendLog, 1), Id(ObjectType::kTrendLog, 2)}, {readsOne, readsTwo}},
        {30, {}, {}},
        {60, {Id(ObjectType::kTrendLog, 1)}, {readsOne}},
        {61, {}, {}},
        {120, {Id(ObjectType::kTrendLog, 1), Id(ObjectType::kTrendLog, 2)}, {readsOne, readsTwo}},
    };
    for (const Pass& pass : passes) {
        SCOPED_TRACE(pass.after);
        if (pass.after == 60) {
            host_.Hold(ObjectType::kAnalogValue, 1, Property::kPresentValue, 21.5F);
        }
        host_.ClearCalls();
        EXPECT_EQ(PassAt(kStart + pass.after), pass.changed);
        EXPECT_EQ(host_.CallsStartingWith("GetReal 2:"), pass.reads);
    }
    EXPECT_EQ(Reals(*everyMinute), (std::vector<float>{20.0F, 21.5F, 21.5F}));
    EXPECT_EQ(Reals(*everyTwo), (std::vector<float>{7.0F, 7.0F}));
    const BACnetDateTime second(static_cast<std::time_t>(kStart + 60), 0);
    EXPECT_TRUE(everyMinute->GetLogBuffer().At(1).GetTimestamp().IsEqual(&second));

    // Disabled by a write, the log is not stepped again; enabled, it is due
    // at once.
    BACnetStackErrorContainer error;
    ASSERT_TRUE(Write(ObjectType::kTrendLog, 1, Property::kEnable, new BACnetPrimitiveBOOL(false), &error));
    host_.ClearCalls();
    PassAt(kStart + 180);
    EXPECT_EQ(host_.CallsStartingWith("GetReal 2:1"), std::vector<std::string>{});
    ASSERT_TRUE(Write(ObjectType::kTrendLog, 1, Property::kEnable, new BACnetPrimitiveBOOL(true), &error));
    PassAt(kStart + 185);
    EXPECT_EQ(host_.CallsStartingWith("GetReal 2:1"), std::vector<std::string>{readsOne});
}

TEST_F(TrendLogBed, AChangeOfValueLogRecordsWhenTheHostReportsAChangeBeyondTheIncrement) {
    ASSERT_TRUE(Device()->SetPropertyEnabled(Id(ObjectType::kAnalogValue, 1), Property::kCovIncrement, true));
    host_.Hold(ObjectType::kAnalogValue, 1, Property::kCovIncrement, 1.0F);
    BACnetStackTrendLog* log = AddTrendLog(1, BACnetStackTrendLogBase::kCov, 0, 100,
                                           Reference(ObjectType::kAnalogValue, 1, Property::kPresentValue));
    // A polled log of the same value is not driven by reported changes.
    BACnetStackTrendLog* polled = AddTrendLog(2, BACnetStackTrendLogBase::kPolled, 3600, 100,
                                              Reference(ObjectType::kAnalogValue, 1, Property::kPresentValue));
    // Nor is a log of the same property of another device.
    AddTrendLog(
        3, BACnetStackTrendLogBase::kCov, 0, 100,
        BACnetDeviceObjectPropertyReference(ObjectType::kAnalogValue, 1, Property::kPresentValue, false, 0, true, 77));
    ASSERT_NE(log, nullptr);
    std::vector<BACnetStackTrendLog*> monitoring;
    BACnetTrendLogObjects::GetTrendLogsMonitoringProperty(*Device(), monitoring, Id(ObjectType::kAnalogValue, 1),
                                                          Property::kPresentValue);
    EXPECT_EQ(monitoring, std::vector<BACnetStackTrendLog*>{log});

    PassAt(kStart);  // the polled log takes its first record
    for (const float value : {20.0F, 20.5F, 21.0F, 21.4F, 19.9F}) {
        host_.Hold(ObjectType::kAnalogValue, 1, Property::kPresentValue, value);
        hostSeconds += 5;
        ASSERT_TRUE(stack_.UpdateValue(kDevice, Id(ObjectType::kAnalogValue, 1), Property::kPresentValue));
    }
    EXPECT_EQ(Reals(*log), (std::vector<float>{20.0F, 21.0F, 19.9F}));
    EXPECT_EQ(polled->GetRecordCount(), 1U);
    // The loop takes no record of a change-of-value log by itself.
    PassAt(kStart + 600);
    EXPECT_EQ(log->GetRecordCount(), 3U);
}

TEST_F(TrendLogBed, ATrendLogMultipleRecordsEveryReferenceWhenDue) {
    host_.Hold(ObjectType::kTrendLogMultiple, 1, Property::kEnable, true);
    host_.Hold(ObjectType::kTrendLogMultiple, 1, Property::kLogInterval, FakePropertyHost::UInt{6000});
    ASSERT_TRUE(Device()->AddObject(Id(ObjectType::kTrendLogMultiple, 1)));
    BACnetStackTrendLogMultiple* log = BACnetTrendLogObjects::GetTrendLogMultiple(*Device(), 1);
    ASSERT_NE(log, nullptr);
    log->SetLogDeviceObjectPropertyList({Reference(ObjectType::kAnalogValue, 1, Property::kPresentValue),
                                         Reference(ObjectType::kAnalogValue, 2, Property::kPresentValue)});
    EXPECT_EQ(PassAt(kStart), std::vector<std::uint32_t>{Id(ObjectType::kTrendLogMultiple, 1)});
    EXPECT_EQ(PassAt(kStart + 59), std::vector<std::uint32_t>{});
    EXPECT_EQ(PassAt(kStart + 60), std::vector<std::uint32_t>{Id(ObjectType::kTrendLogMultiple, 1)});
    ASSERT_EQ(log->GetRecordCount(), 2U);
    const BACnetLogData* data = log->GetLogBuffer().At(1).GetLogData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetLogDataSize(), 2U);
}

TEST_F(TrendLogBed, ATriggeredLogRecordsOncePerTrigger) {
    BACnetStackTrendLog* log = AddTrendLog(1, BACnetStackTrendLogBase::kTriggered, 0, 100,
                                           Reference(ObjectType::kAnalogValue, 1, Property::kPresentValue));
    ASSERT_NE(log, nullptr);
    PassAt(kStart);
    PassAt(kStart + 10);
    EXPECT_EQ(log->GetRecordCount(), 0U);
    BACnetStackErrorContainer error;
    ASSERT_TRUE(Write(ObjectType::kTrendLog, 1, Property::kTrigger, new BACnetPrimitiveBOOL(true), &error));
    EXPECT_EQ(PassAt(kStart + 11), std::vector<std::uint32_t>{Id(ObjectType::kTrendLog, 1)});
    PassAt(kStart + 12);
    EXPECT_EQ(log->GetRecordCount(), 1U);
    EXPECT_FALSE(log->IsTriggerPending());
}

TEST_F(TrendLogBed, RecordsHoldTheErrorOfAReadAndRemoteReferencesAreRefused) {
    BACnetStackTrendLog* log = AddTrendLog(1, BACnetStackTrendLogBase::kPolled, 60, 100,
                                           Reference(ObjectType::kAnalogValue, 9, Property::kPresentValue));
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(BACnetTrendLogObjects::RunTrendLog(*Device(), log, kStart, 0, &Callbacks()));
    ASSERT_EQ(log->GetRecordCount(), 1U);
    EXPECT_EQ(log->GetLogBuffer().At(0).GetLogDatum().GetChoice(), BACnetLogDatum::kFailure);

    log->SetLogDeviceObjectProperty(
        BACnetDeviceObjectPropertyReference(ObjectType::kAnalogValue, 1, Property::kPresentValue, false, 0, true, 77));
    ZyrTest::StackLogCapture lines;
    EXPECT_FALSE(BACnetTrendLogObjects::RunTrendLog(*Device(), log, kStart + 1, 0, &Callbacks()));
    EXPECT_TRUE(lines.Contains("does not support trend logs of remote device objects")) << lines.Text();
    // A reference naming this device is read here.
    log->SetLogDeviceObjectProperty(BACnetDeviceObjectPropertyReference(
        ObjectType::kAnalogValue, 1, Property::kPresentValue, false, 0, true, kDevice));
    EXPECT_TRUE(BACnetTrendLogObjects::RunTrendLog(*Device(), log, kStart + 2, 0, &Callbacks()));
    EXPECT_FALSE(BACnetTrendLogObjects::RunTrendLog(*Device(), log, 0, 0, &Callbacks()));
    EXPECT_EQ(Reals(*log), (std::vector<float>{-1.0F, 20.0F}));

    // A Trend Log Multiple of three, the second missing: one record of three,
    // the second a failure.
    ASSERT_TRUE(Device()->AddObject(Id(ObjectType::kTrendLogMultiple, 1)));
    BACnetStackTrendLogMultiple* multiple = BACnetTrendLogObjects::GetTrendLogMultiple(*Device(), 1);
    ASSERT_NE(multiple, nullptr);
    multiple->SetLogDeviceObjectPropertyList({Reference(ObjectType::kAnalogValue, 1, Property::kPresentValue),
                                              Reference(ObjectType::kAnalogValue, 9, Property::kPresentValue),
                                              Reference(ObjectType::kAnalogValue, 2, Property::kPresentValue)});
    EXPECT_TRUE(BACnetTrendLogObjects::RunTrendLogMultiple(*Device(), multiple, kStart, 0, &Callbacks()));
    ASSERT_EQ(multiple->GetRecordCount(), 1U);
    const BACnetLogData* data = multiple->GetLogBuffer().At(0).GetLogData();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->GetLogDataSize(), 3U);
    EXPECT_EQ(data->GetSingleLogData(0)->GetChoice(), BACnetSingleLogData::kRealValue);
    EXPECT_EQ(data->GetSingleLogData(1)->GetChoice(), BACnetSingleLogData::kFailure);
    EXPECT_EQ(data->GetSingleLogData(2)->GetChoice(), BACnetSingleLogData::kRealValue);
}

TEST_F(TrendLogBed, PropertiesAreReadAndWrittenThroughTheDevice) {
    BACnetStackTrendLog* log = AddTrendLog(1, BACnetStackTrendLogBase::kPolled, 60, 3,
                                           Reference(ObjectType::kAnalogValue, 1, Property::kPresentValue));
    ASSERT_NE(log, nullptr);
    PassAt(kStart);
    PassAt(kStart + 60);
    const auto readUnsigned = [&](std::uint32_t property) {
        BACnetAbstractSyntaxType value;
        BACnetStackErrorContainer error;
        EXPECT_TRUE(Device()->GetGeneratedPropertyValue(Id(ObjectType::kTrendLog, 1), property, false, 0, &Callbacks(),
                                                        &error, &value));
        const auto* read = dynamic_cast<const BACnetPrimitiveUINT*>(value.GetObjectAtOffset(0));
        return read != nullptr ? read->GetValue() : 0xFFFFFFFFU;
    };
    EXPECT_EQ(readUnsigned(Property::kRecordCount), 2U);
    EXPECT_EQ(readUnsigned(Property::kTotalRecordCount), 2U);
    EXPECT_EQ(readUnsigned(Property::kBufferSize), 3U);
    EXPECT_EQ(readUnsigned(Property::kLogInterval), 6000U);

    BACnetStackErrorContainer error;
    ASSERT_TRUE(Write(ObjectType::kTrendLog, 1, Property::kRecordCount, new BACnetPrimitiveUINT(0), &error));
    EXPECT_EQ(readUnsigned(Property::kRecordCount), 1U);  // the buffer-purged record
    EXPECT_EQ(readUnsigned(Property::kTotalRecordCount), 3U);

    // Without the host's clock every write is refused.
    Callbacks().CallbackGetSystemTime = nullptr;
    BACnetStackErrorContainer refused;
    EXPECT_FALSE(Write(ObjectType::kTrendLog, 1, Property::kEnable, new BACnetPrimitiveBOOL(false), &refused));
    EXPECT_EQ(refused.GetKind(), BACnetStackErrorContainer::kAbort);
}

// A ReadRange of a Trend Log's Log_Buffer through the service processor.
class TrendLogReadRange : public TrendLogBed {
protected:
    struct Answer {
        std::vector<float> values;
        bool first = false, last = false, more = false;
        bool numbered = false;
        std::uint32_t firstSequenceNumber = 0;
        bool answered = false;
    };

    Answer Read(std::uint8_t rangeType, std::uint32_t reference, std::uint64_t time, std::int16_t count) {
        BACnetReadRangeRequest request;
        EXPECT_TRUE(request.SetReadRangeRequest(ObjectType::kTrendLog, 1, Property::kLogBuffer, false, 0));
        BACnetDateTime referenceTime(static_cast<std::time_t>(time), 0);
        if (rangeType != BACnetReadRangeRequest::kNoRange) {
            EXPECT_TRUE(request.SetRange(rangeType, reference, &referenceTime, count));
        }
        BACnetComplexACKPDU outgoing;
        BACnetStackErrorContainer error;
        BACnetNetworkParameters source;
        BACnetReadRangeProcessor::Process(&Callbacks(), Device(), &request, &error, &outgoing, nullptr, &source);
        Answer answer;
        const auto* ack = dynamic_cast<const BACnetReadRangeACK*>(
            outgoing.GetServiceAckForChoice(BACnetConfirmedServiceChoice::kReadRange));
        if (ack == nullptr) {
            return answer;
        }
        answer.answered = true;
        for (std::size_t i = 0; i < ack->GetItemData().GetNumberOfObjects(); ++i) {
            const auto* record = dynamic_cast<const BACnetLogRecord*>(ack->GetItemData().GetObjectAtOffset(i));
            const auto* real =
                record != nullptr
                    ? dynamic_cast<const BACnetPrimitiveREAL*>(record->GetLogDatum().GetValue().GetObjectAtOffset(0))
                    : nullptr;
            answer.values.push_back(real != nullptr ? real->GetValue() : -1.0F);
        }
        answer.first = ack->GetResultFlags().GetBit(BACnetReadRangeACK::kFirstItem);
        answer.last = ack->GetResultFlags().GetBit(BACnetReadRangeACK::kLastItem);
        answer.more = ack->GetResultFlags().GetBit(BACnetReadRangeACK::kMoreItems);
        answer.numbered = ack->HasFirstSequenceNumber();
        answer.firstSequenceNumber = ack->GetFirstSequenceNumber();
        return answer;
    }
};

TEST_F(TrendLogReadRange, AnswersByPositionSequenceNumberAndTime) {
    using Request = BACnetReadRangeRequest;
    BACnetStackTrendLog* log = AddTrendLog(1, BACnetStackTrendLogBase::kPolled, 60, 4,
                                           Reference(ObjectType::kAnalogValue, 1, Property::kPresentValue));
    ASSERT_NE(log, nullptr);
    // Six records of 1 to 6 in a ring of four: 3, 4, 5, 6 are left, with
    // sequence numbers 3 to 6.
    for (int i = 1; i <= 6; ++i) {
        host_.Hold(ObjectType::kAnalogValue, 1, Property::kPresentValue, static_cast<float>(i));
        PassAt(kStart + 60 * static_cast<std::uint64_t>(i - 1));
    }
    ASSERT_EQ(log->GetTotalRecordCount(), 6U);
    struct Case {
        const char* name;
        std::uint8_t rangeType;
        std::uint32_t reference;
        std::uint64_t afterStart;
        std::int16_t count;
        std::vector<float> values;
        bool first, last, more, numbered;
        std::uint32_t firstSequenceNumber;
    };
    const Case cases[] = {
        {"all", Request::kNoRange, 0, 0, 0, {3, 4, 5, 6}, true, true, false, false, 0},
        {"position forward", Request::kByPosition, 2, 0, 2, {4, 5}, false, false, false, false, 0},
        {"position forward, fewer there", Request::kByPosition, 3, 0, 5, {5, 6}, false, true, false, false, 0},
        {"position back", Request::kByPosition, 3, 0, -2, {4, 5}, false, false, false, false, 0},
        {"position back past the oldest", Request::kByPosition, 2, 0, -3, {3, 4}, true, false, false, false, 0},
        {"sequence number forward", Request::kBySequenceNumber, 5, 0, 10, {5, 6}, false, true, false, true, 5},
        {"sequence number back", Request::kBySequenceNumber, 4, 0, -1, {4}, false, false, false, true, 4},
        {"a sequence number overwritten", Request::kBySequenceNumber, 2, 0, 1, {}, false, false, false, false, 0},
        {"after a time", Request::kByTime, 0, 150, 2, {4, 5}, false, false, false, true, 4},
        {"before a time", Request::kByTime, 0, 150, -5, {3}, true, false, false, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Answer answer = Read(c.rangeType, c.reference, kStart + c.afterStart, c.count);
        ASSERT_TRUE(answer.answered);
        EXPECT_EQ(answer.values, c.values);
        EXPECT_EQ(answer.first, c.first);
        EXPECT_EQ(answer.last, c.last);
        EXPECT_EQ(answer.more, c.more);
        EXPECT_EQ(answer.numbered, c.numbered);
        if (c.numbered) {
            EXPECT_EQ(answer.firstSequenceNumber, c.firstSequenceNumber);
        }
    }
}

TEST_F(TrendLogBed, SettingTheClockLeavesATimeChangeRecordInEveryLog) {
    BACnetStackTrendLog* log = AddTrendLog(1, BACnetStackTrendLogBase::kPolled, 3600, 10,
                                           Reference(ObjectType::kAnalogValue, 1, Property::kPresentValue));
    ASSERT_TRUE(Device()->AddObject(Id(ObjectType::kTrendLogMultiple, 1)));
    BACnetStackTrendLogMultiple* multiple = BACnetTrendLogObjects::GetTrendLogMultiple(*Device(), 1);
    ASSERT_NE(log, nullptr);
    ASSERT_NE(multiple, nullptr);
    // 2026-01-01 12:05:00, five minutes after the host's clock.
    const BACnetDateTime time(BACnetPrimitiveDATE(126, 1, 1, 4), BACnetPrimitiveTIME(12, 5, 0, 0));
    BACnetTimeSynchronizationProcessor::Process(&Callbacks(), Device(), &time);
    EXPECT_EQ(hostSeconds, kStart + 300);
    ASSERT_EQ(log->GetRecordCount(), 1U);
    const BACnetLogDatum& datum = log->GetLogBuffer().At(0).GetLogDatum();
    EXPECT_EQ(datum.GetChoice(), BACnetLogDatum::kTimeChange);
    const BACnetLogDatum change(300.0F, BACnetLogDatum::kTimeChange);
    EXPECT_TRUE(datum.IsEqual(&change));
    ASSERT_EQ(multiple->GetRecordCount(), 1U);
    float seconds = 0.0F;
    ASSERT_TRUE(multiple->GetLogBuffer().At(0).GetLogData()->GetTimeChange(seconds));
    EXPECT_EQ(seconds, 300.0F);
}

}  // namespace
}  // namespace ZyrBACnetStack
