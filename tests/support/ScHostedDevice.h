#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "tests/support/BvlcScTestMessages.h"
#include "tests/support/HubTestBed.h"
#include "tests/support/ScStackNode.h"

namespace ZyrTest {

// A BACnet device of a test, hosted on a stack of its own behind a hub: its
// hub connector dials the hub of `bed` over real TLS on loopback, so that a
// test's client reaches it through the hub by its VMAC. Its objects:
//
//   Device `instance`        APDU_Timeout kApduTimeoutMs, Number_Of_APDU_Retries kApduRetries
//   Analog Input 1           Present_Value kStartValue C, set by the test; open to COV
//                            subscriptions; intrinsic reporting, in FAULT outside
//                            kFaultLowLimit..kFaultHighLimit, through Notification Class 1
//   Notification Class 1     Priority kAlarmPriorities, Ack_Required kAckRequired
//                            (TO-OFFNORMAL, TO-FAULT, TO-NORMAL); Recipient_List writable
//   Trend Log 1              Analog Input 1's Present_Value every kTrendLogInterval
//                            hundredths of a second on the clock's marks, the newest
//                            kTrendLogBufferSize records, from the start
//
// It answers ReadProperty, ReadPropertyMultiple, WriteProperty, ReadRange,
// the COV subscriptions, AcknowledgeAlarm, GetEventInformation, Who-Is and
// I-Am, and takes TimeSynchronization: its clock starts at kClockStart and
// runs with the steady clock, and a TimeSynchronization sets it (local time
// is UTC). A thread of its own runs the stack; the setters hand their change
// to the stack at once. The stack's log lines of the process go to Log()
// while the device lives.
class ScHostedDevice {
public:
    static constexpr std::uint32_t kAnalogInput = 1;
    static constexpr std::uint32_t kNotificationClass = 1;
    static constexpr std::uint32_t kTrendLog = 1;
    static constexpr float kStartValue = 21.5f;
    static constexpr float kFaultLowLimit = 15.0f;
    static constexpr float kFaultHighLimit = 25.0f;
    static constexpr std::uint32_t kAlarmPriorities[] = {128, 128, 192};
    static constexpr bool kAckRequired[] = {true, true, false};
    static constexpr std::uint32_t kTrendLogInterval = 1000;
    static constexpr std::uint32_t kTrendLogBufferSize = 8640;
    static constexpr std::uint32_t kApduTimeoutMs = 3000;
    static constexpr std::uint32_t kApduRetries = 3;
    static constexpr std::uint64_t kClockStart = 1780272000;  // 2026-06-01 00:00:00 UTC

    // Dials the hub of `bed` with `certificate` (of the bed's PKI) under
    // `uuid`; its VMAC is the UUID's last 6 octets.
    ScHostedDevice(const HubTestBed& bed, const TestCertificate& certificate, std::uint32_t instance,
                   BvlcSc::Uuid uuid);
    ~ScHostedDevice();
    ScHostedDevice(const ScHostedDevice&) = delete;
    ScHostedDevice& operator=(const ScHostedDevice&) = delete;

    // Waits until the hub accepted its hub connector.
    bool WaitUntilOnHub(std::chrono::milliseconds timeout = std::chrono::seconds(30));

    std::uint32_t Instance() const { return instance_; }
    BvlcSc::Vmac Vmac() const { return vmac_; }

    // Analog Input 1's Present_Value; its subscribers and its fault
    // detection see the change.
    void SetPresentValue(float value);
    float PresentValue() const;
    // Analog Input 1's Reliability as the host judges it (a BACnetReliability
    // value; NO_FAULT_DETECTED at the start).
    void SetReliability(std::uint32_t reliability);

    // The device's clock: seconds since 1970-01-01 00:00:00 UTC.
    std::uint64_t Clock() const;

    // The stack's log lines so far, each with its line end.
    std::string Log() const;
    // Waits for `text` in the log lines after the first `from` characters.
    bool WaitForLog(const std::string& text, std::chrono::milliseconds timeout, std::size_t from = 0) const;

private:
    class Serving;

    void Run();
    void TellStack(std::uint32_t property);

    // The callbacks of the stack, for the device being served.
    static bool GetBool(std::uint32_t device, std::uint16_t type, std::uint32_t instance, std::uint32_t property,
                        bool* value, bool useArrayIndex, std::uint32_t arrayIndex, std::uint32_t* errorCode);
    static bool GetCharString(std::uint32_t device, std::uint16_t type, std::uint32_t instance, std::uint32_t property,
                              char* text, std::uint32_t* length, std::uint32_t capacity, std::uint8_t* characterSet,
                              bool useArrayIndex, std::uint32_t arrayIndex, std::uint32_t* errorCode);
    static bool GetEnum(std::uint32_t device, std::uint16_t type, std::uint32_t instance, std::uint32_t property,
                        std::uint32_t* value, bool useArrayIndex, std::uint32_t arrayIndex, std::uint32_t* errorCode);
    static bool GetReal(std::uint32_t device, std::uint16_t type, std::uint32_t instance, std::uint32_t property,
                        float* value, bool useArrayIndex, std::uint32_t arrayIndex, std::uint32_t* errorCode);
    static bool GetUnsigned(std::uint32_t device, std::uint16_t type, std::uint32_t instance, std::uint32_t property,
                            std::uint32_t* value, bool useArrayIndex, std::uint32_t arrayIndex,
                            std::uint32_t* errorCode);
    static std::uint64_t GetSystemTime();
    static bool SetSystemTime(std::uint32_t device, std::uint8_t year, std::uint8_t month, std::uint8_t day,
                              std::uint8_t weekday, std::uint8_t hour, std::uint8_t minute, std::uint8_t second,
                              std::uint8_t hundredths);
    static void LogLine(void* context, std::uint8_t level, const char* line, std::uint32_t length);

    // Every hosted device's stack calls, and the one being served.
    static std::mutex stackMutex_;
    static ScHostedDevice* serving_;

    std::uint32_t instance_;
    BvlcSc::Vmac vmac_;
    ScStackNode node_;
    float presentValue_ = kStartValue;
    std::uint32_t reliability_ = 0;
    // The clock is kClockStart + clockShift_ + the seconds since clockZero_.
    std::chrono::steady_clock::time_point clockZero_ = std::chrono::steady_clock::now();
    std::int64_t clockShift_ = 0;
    mutable std::mutex logMutex_;
    std::string log_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace ZyrTest
