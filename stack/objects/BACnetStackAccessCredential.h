#pragma once

#include "stack/datatypes/BACnetAssignedAccessRights.h"
#include "stack/datatypes/BACnetCredentialAuthenticationFactor.h"
#include "stack/datatypes/BACnetDateTime.h"
#include "stack/datatypes/BACnetDeviceObjectReference.h"
#include "stack/db/BACnetStackObjectState.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <vector>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetStackErrorContainer;

// The run-time state of an Access Credential object: its validity times,
// the counts and the inactivity limit that disable it, what it belongs to
// and what it grants, and the three time-dependent flags (not yet active,
// expired, inactive) that EvaluateValidity keeps. Reason_For_Disable and
// Credential_Status are built from the flags and Credential_Disable on each
// read.
//
// A new credential is enabled (Credential_Disable none), has no activation,
// expiration or last-use time (all unspecified), no day or use limit
// (Days_Remaining and Uses_Remaining -1), the inactivity test off
// (Absentee_Limit 65535), and references to no object (instance 4194303).
// The members no client writes are configured by the stack's own user
// through the setters; after changing a time, a count or the limit the
// device's owner makes the credential due (BACnetDBDevice::SetObjectStateDueNow)
// so that the loop takes the change up.
class BACnetStackAccessCredential : public BACnetStackObjectState {
    BACNET_LOG_CLASS(BACnetStackAccessCredential)
public:
    // Absentee_Limit at or above which the inactivity test is off.
    static constexpr std::uint32_t kNoAbsenteeLimit = 65535;

    BACnetStackAccessCredential();
    ~BACnetStackAccessCredential() override = default;
    BACnetStackAccessCredential(const BACnetStackAccessCredential&) = delete;
    BACnetStackAccessCredential& operator=(const BACnetStackAccessCredential&) = delete;

    // The properties the credential holds: true with the value appended;
    // false with the refusal stored; false with nothing stored for a
    // property it does not hold.
    bool GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) const;
    // Credential_Disable, an Enumerated 0 to 3; answered as GetProperty.
    bool SetProperty(std::uint32_t propertyIdentifier, const BACnetAbstractSyntaxType* value,
                     BACnetStackErrorContainer* errorContainer);

    // Re-evaluates the time-dependent flags at `now`, a local date and time
    // that `utcOffset` minutes turn into UTC. Returns the first system time
    // (UTC seconds) after `now` at which they can change again; none when no
    // time can change them.
    std::optional<std::time_t> EvaluateValidity(const BACnetDateTime& now, std::int32_t utcOffset);

    // Reason_For_Disable, BACnetAccessCredentialDisableReason values in the
    // order of the enumeration.
    std::vector<std::uint32_t> BuildReasonForDisable() const;
    bool IsActive() const { return BuildReasonForDisable().empty(); }

    bool IsNotYetActive() const { return notYetActive_; }
    bool IsExpired() const { return expired_; }
    bool IsInactive() const { return inactive_; }

    std::uint32_t GetCredentialDisable() const { return credentialDisable_; }
    void SetActivationTime(const BACnetDateTime& time) { activationTime_ = time; }
    void SetExpirationTime(const BACnetDateTime& time) { expirationTime_ = time; }
    void SetLastUseTime(const BACnetDateTime& time) { lastUseTime_ = time; }
    void SetAbsenteeLimit(std::uint32_t days) { absenteeLimit_ = days; }
    void SetDaysRemaining(std::int32_t days) { daysRemaining_ = days; }
    void SetUsesRemaining(std::int32_t uses) { usesRemaining_ = uses; }
    void SetBelongsTo(const BACnetDeviceObjectReference& user) { belongsTo_ = user; }
    void SetLastAccess(const BACnetDeviceObjectReference& accessPoint, std::uint32_t accessEvent) {
        lastAccessPoint_ = accessPoint;
        lastAccessEvent_ = accessEvent;
    }
    void SetAssignedAccessRights(std::vector<BACnetAssignedAccessRights> rights) {
        assignedAccessRights_ = std::move(rights);
    }
    void SetAuthenticationFactors(std::vector<BACnetCredentialAuthenticationFactor> factors) {
        authenticationFactors_ = std::move(factors);
    }

private:
    BACnetDateTime activationTime_;
    BACnetDateTime expirationTime_;
    std::uint32_t credentialDisable_;
    std::int32_t daysRemaining_ = -1;
    std::int32_t usesRemaining_ = -1;
    std::uint32_t absenteeLimit_ = kNoAbsenteeLimit;
    BACnetDeviceObjectReference belongsTo_;
    std::vector<BACnetAssignedAccessRights> assignedAccessRights_;
    std::vector<BACnetCredentialAuthenticationFactor> authenticationFactors_;
    BACnetDeviceObjectReference lastAccessPoint_;
    std::uint32_t lastAccessEvent_;
    BACnetDateTime lastUseTime_;
    bool notYetActive_ = false;
    bool expired_ = false;
    bool inactive_ = false;
};

}  // namespace ZyrBACnetStack
