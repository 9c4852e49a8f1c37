#pragma once

#include "stack/datatypes/BACnetAuthenticationPolicy.h"
#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetDeviceObjectReference.h"
#include "stack/db/BACnetStackObjectState.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetAuthenticationEnumerations.h"

#include <cstdint>
#include <vector>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetStackErrorContainer;

// The run-time state of one Access Point object: its configuration and
// counters, the last access event with its tag, time and credential, and
// two timers run from the device loop:
//   - lockout relinquish: a Lockout set while Lockout_Relinquish_Time is not
//     0 is cleared when that many seconds have passed;
//   - failed attempts: when it runs out Failed_Attempts returns to 0.
// The point makes access events of its own when Lockout is set
// (LOCKOUT_OTHER) or cleared (LOCKOUT_RELINQUISHED) and when it goes out of
// service (OUT_OF_SERVICE) or back (OUT_OF_SERVICE_RELINQUISHED); each
// carries the unknown credential (Access Credential 4194303, no device) and
// the next Access_Event_Tag.
class BACnetStackAccessPoint final : public BACnetStackObjectState {
    BACNET_LOG_CLASS(BACnetStackAccessPoint)
public:
    // The configuration the point is made with.
    struct Configuration {
        std::uint32_t lockoutRelinquishTime = 0;
        std::uint32_t maxFailedAttempts = 0;
        std::uint32_t failedAttemptsTime = 0;
        std::uint32_t priorityForWriting = 16;
        std::uint32_t authorizationMode = BACnetAuthorizationMode::kAuthorize;
        bool occupancyUpperLimitEnforced = false;
        bool occupancyLowerLimitEnforced = false;
        bool occupancyCountAdjust = false;
        bool musterPoint = false;
        std::vector<BACnetAuthenticationPolicy> authenticationPolicies;
        std::vector<BACnetDeviceObjectReference> accessDoors;
    };

    // Not locked out, no access event (NONE, tag 0, time unspecified, the
    // unknown credential), out of service not yet reported.
    BACnetStackAccessPoint();
    explicit BACnetStackAccessPoint(Configuration configuration);
    ~BACnetStackAccessPoint() override = default;

    // The properties the point holds (Authentication_Status READY, or
    // DISABLED when `outOfService`): true with the value appended; false
    // with the refusal recorded (an array index beyond the array); false
    // with nothing recorded for any other property.
    bool GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value,
                     bool outOfService) const;
    // Active_Authentication_Policy (below the number of policies), Lockout
    // (SetLockout at `now`) and Threat_Level (0 to 100): true when written;
    // false with the refusal recorded; false with nothing recorded for any
    // other property.
    bool SetProperty(std::uint32_t propertyIdentifier, const BACnetAbstractSyntaxType* value, const BACnetDateTime& now,
                     BACnetStackErrorContainer* errorContainer);

    // Records an access event; a `now` that is not valid is kept as a
    // date-time with every field unspecified.
    void GenerateAccessEvent(std::uint32_t accessEvent, const BACnetDateTime& now,
                             const BACnetDeviceObjectReference& credential, std::uint32_t tag);
    // Sets or clears Lockout; a change makes its access event. Clearing it
    // also clears Failed_Attempts and stops both timers.
    bool SetLockout(bool lockout, const BACnetDateTime& now);
    // Out_Of_Service as the host reports it: the first report is only
    // recorded; a later change makes its access event and answers true.
    bool SetOutOfService(bool outOfService, const BACnetDateTime& now);
    // One more failed attempt: Failed_Attempts counts up and returns to 0
    // when Failed_Attempts_Time seconds pass without another (never when
    // that time is 0).
    void RecordFailedAttempt();
    // Runs both timers for `elapsedMilliseconds`; an elapsed time that
    // reaches a timer's remaining time ends it.
    void AdvanceTime(std::uint64_t elapsedMilliseconds, const BACnetDateTime& now);

    bool GetLockout() const { return lockout_; }
    std::uint32_t GetFailedAttempts() const { return failedAttempts_; }
    std::uint32_t GetAccessEvent() const { return accessEvent_; }
    std::uint32_t GetAccessEventTag() const { return accessEventTag_; }
    const BACnetDateTime& GetAccessEventTime() const { return accessEventTime_; }
    const BACnetDeviceObjectReference& GetAccessEventCredential() const { return accessEventCredential_; }
    // The milliseconds left of the timer that ends first; none runs: 0.
    bool IsTimerRunning() const { return lockoutTimerRunning_ || failedAttemptsTimerRunning_; }
    std::uint64_t GetNextTimerEnd() const;

    // The loop time (milliseconds) up to which the timers were last run.
    std::uint64_t GetAdvancedUntil() const { return advancedUntil_; }
    void SetAdvancedUntil(std::uint64_t milliseconds) { advancedUntil_ = milliseconds; }

    // The instance of the unknown credential.
    static constexpr std::uint32_t kUnknownCredentialInstance = 4194303;

private:
    static constexpr std::uint64_t kMillisecondsPerSecond = 1000;
    static constexpr std::uint32_t kMaxThreatLevel = 100;

    // An event the point makes itself: the unknown credential, the next tag.
    void GenerateOwnEvent(std::uint32_t accessEvent, const BACnetDateTime& now);
    void ClearLockout(const BACnetDateTime& now);

    bool lockout_ = false;
    std::uint32_t lockoutRelinquishTime_ = 0;
    bool lockoutTimerRunning_ = false;
    std::uint64_t lockoutRemaining_ = 0;
    std::uint32_t failedAttempts_ = 0;
    std::uint32_t maxFailedAttempts_ = 0;
    std::uint32_t failedAttemptsTime_ = 0;
    bool failedAttemptsTimerRunning_ = false;
    std::uint64_t failedAttemptsRemaining_ = 0;
    std::uint32_t threatLevel_ = 0;
    std::uint32_t activeAuthenticationPolicy_ = 0;
    std::vector<BACnetAuthenticationPolicy> authenticationPolicies_;
    std::vector<BACnetDeviceObjectReference> accessDoors_;
    std::uint32_t priorityForWriting_ = 16;
    std::uint32_t authorizationMode_ = BACnetAuthorizationMode::kAuthorize;
    bool occupancyUpperLimitEnforced_ = false;
    bool occupancyLowerLimitEnforced_ = false;
    bool occupancyCountAdjust_ = false;
    BACnetDeviceObjectReference zoneTo_;
    BACnetDeviceObjectReference zoneFrom_;
    bool musterPoint_ = false;
    std::uint32_t accessEvent_ = 0;
    BACnetDateTime accessEventTime_;
    BACnetDeviceObjectReference accessEventCredential_;
    std::uint32_t accessEventTag_ = 0;
    bool outOfServiceSeen_ = false;
    bool lastOutOfService_ = false;
    std::uint64_t advancedUntil_ = 0;
};

}  // namespace ZyrBACnetStack
