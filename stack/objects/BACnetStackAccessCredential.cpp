/*
 * Answers reads of an access credential's properties, takes writes of Credential_Disable and works
 * out whether the credential is usable at a given time. EvaluateValidity turns the stored times
 * and the absentee limit into three flags and returns when they can change next.
 * BuildReasonForDisable joins those flags with Credential_Disable and the two counters on each
 * call, and the credential is active exactly when that list is empty. A changed time or absentee
 * limit therefore shows in reads only after the next EvaluateValidity, while a changed counter or
 * Credential_Disable shows at once.
 */
#include "stack/objects/BACnetStackAccessCredential.h"

#include "stack/api/BACnetStackConstants.h"
#include "stack/db/BACnetPropertyAnswer.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetAccessControlEnumerations.h"
#include "stack/enums/BACnetDeviceEnumerations.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetStackArrayPropertyReader.h"

#include <algorithm>
#include <new>
#include <span>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;
using Disable = BACnetAccessCredentialDisable;
using Reason = BACnetAccessCredentialDisableReason;

constexpr std::time_t kSecondsPerDay = 86400;
constexpr std::time_t kSecondsPerMinute = 60;

// Seconds since 1970 of a local date and time. The real offset gives UTC seconds; an offset of 0
// keeps the local clock reading, which the day count in EvaluateValidity needs. Empty when the
// time cannot be converted, and the callers then leave out the test that depends on it.
std::optional<std::time_t> Seconds(const BACnetDateTime& time, std::int32_t utcOffset) {
    std::time_t seconds = 0;
    if (!time.TimeTFromDateTime(&seconds, utcOffset)) {
        return std::nullopt;
    }
    return seconds;
}

// The earlier of two candidate times.
void KeepEarlier(std::optional<std::time_t>& earliest, std::time_t candidate) {
    if (!earliest.has_value() || candidate < *earliest) {
        earliest = candidate;
    }
}

}  // namespace

BACnetStackAccessCredential::BACnetStackAccessCredential()
    : activationTime_(BACnetDateTime::Unspecified()),
      expirationTime_(BACnetDateTime::Unspecified()),
      credentialDisable_(Disable::kNone),
      belongsTo_(false, 0, BACnetObjectType::kAccessUser, BACnetStackConstants::kNoInstance),
      lastAccessPoint_(false, 0, BACnetObjectType::kAccessPoint, BACnetStackConstants::kNoInstance),
      lastAccessEvent_(BACnetAccessEvent::kNone),
      lastUseTime_(BACnetDateTime::Unspecified()) {}

// Scalars are copied into new objects that go to Append, and a failed nothrow allocation reaches
// it as null. The log site is taken here, outside the lambda, so that it names this method.
bool BACnetStackAccessCredential::GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex,
                                              std::uint32_t arrayIndex, BACnetStackErrorContainer* errorContainer,
                                              BACnetAbstractSyntaxType* value) const {
    if (value == nullptr) {
        BACNET_LOG_ERROR("AbstractSyntaxType to store the value does not exist");
        return false;
    }
    const BACnetLogSite site = BACNET_LOG_SITE;
    const auto append = [&](BACnetObjectBase* object) {
        return BACnetPropertyAnswer::Append(*value, object, errorContainer, site);
    };
    switch (propertyIdentifier) {
        case Property::kAbsenteeLimit:
            return append(new (std::nothrow) BACnetPrimitiveUINT(absenteeLimit_));
        case Property::kActivationTime:
            return append(new (std::nothrow) BACnetDateTime(activationTime_));
        case Property::kAssignedAccessRights:
            return BACnetStackArrayPropertyReader::ReadCopies(
                useArrayIndex, arrayIndex, std::span<const BACnetAssignedAccessRights>(assignedAccessRights_),
                errorContainer, value);
        case Property::kAuthenticationFactors:
            return BACnetStackArrayPropertyReader::ReadCopies(
                useArrayIndex, arrayIndex,
                std::span<const BACnetCredentialAuthenticationFactor>(authenticationFactors_), errorContainer, value);
        case Property::kBelongsTo:
            return append(new (std::nothrow) BACnetDeviceObjectReference(belongsTo_));
        case Property::kCredentialDisable:
            return append(new (std::nothrow) BACnetPrimitiveENUM(credentialDisable_));
        // Not stored: computed from the same list as Reason_For_Disable, so the two properties
        // agree for the same state.
        case Property::kCredentialStatus:
            return append(new (std::nothrow)
                              BACnetPrimitiveENUM(IsActive() ? BACnetBinaryPV::kActive : BACnetBinaryPV::kInactive));
        case Property::kDaysRemaining:
            return append(new (std::nothrow) BACnetPrimitiveINT(daysRemaining_));
        case Property::kExpirationTime:
            return append(new (std::nothrow) BACnetDateTime(expirationTime_));
        case Property::kLastAccessEvent:
            return append(new (std::nothrow) BACnetPrimitiveENUM(lastAccessEvent_));
        case Property::kLastAccessPoint:
            return append(new (std::nothrow) BACnetDeviceObjectReference(lastAccessPoint_));
        case Property::kLastUseTime:
            return append(new (std::nothrow) BACnetDateTime(lastUseTime_));
        case Property::kReasonForDisable: {
            // The list exists only for this read. Each reason is turned into a new enumerated
            // object, so the answer does not refer to the local vector.
            const std::vector<std::uint32_t> reasons = BuildReasonForDisable();
            return BACnetStackArrayPropertyReader::Read(
                useArrayIndex, arrayIndex, std::span<const std::uint32_t>(reasons), errorContainer, value,
                [](std::uint32_t reason) { return new (std::nothrow) BACnetPrimitiveENUM(reason); });
        }
        case Property::kUsesRemaining:
            return append(new (std::nothrow) BACnetPrimitiveINT(usesRemaining_));
        default:
            return false;
    }
}

bool BACnetStackAccessCredential::SetProperty(std::uint32_t propertyIdentifier, const BACnetAbstractSyntaxType* value,
                                              BACnetStackErrorContainer* errorContainer) {
    if (propertyIdentifier != Property::kCredentialDisable) {
        return false;
    }
    // Takes the refusals when the caller passed no container, so the code below can store an error
    // without testing for null.
    BACnetStackErrorContainer unused;
    BACnetStackErrorContainer& error = errorContainer != nullptr ? *errorContainer : unused;
    if (value == nullptr) {
        BACNET_LOG_ERROR("value does not exist");
        error.SetAbort(BACnetAbortReasonCode::kOther);
        return false;
    }
    // Only the first enumerated element of the written value is looked at; a value of another
    // datatype gives null here and is refused as a wrong data type.
    const auto* written =
        dynamic_cast<const BACnetPrimitiveENUM*>(value->GetObjectByDatatype(BACnetStackDatatype::kEnumerated, 0));
    if (written == nullptr || !written->IsValid()) {
        BACNET_LOG_ERROR("not a valid value for credentialDisable");
        return BACnetPropertyAnswer::Refuse(error, BACnetErrorCode::kInvalidDataType);
    }
    // kDisableLockout is the highest value taken, so 3 is stored and 4 is refused. The old value
    // stays in place on a refusal.
    if (written->GetValue() > Disable::kDisableLockout) {
        return BACnetPropertyAnswer::Refuse(error, BACnetErrorCode::kValueOutOfRange);
    }
    credentialDisable_ = written->GetValue();
    return true;
}

std::optional<std::time_t> BACnetStackAccessCredential::EvaluateValidity(const BACnetDateTime& now,
                                                                         std::int32_t utcOffset) {
    // The flags are cleared before anything can fail, so no result of an earlier evaluation
    // survives. When `now` cannot be converted, all three stay false and no next time is returned.
    notYetActive_ = false;
    expired_ = false;
    inactive_ = false;
    const std::optional<std::time_t> nowSeconds = Seconds(now, utcOffset);
    if (!nowSeconds.has_value()) {
        return std::nullopt;
    }
    std::optional<std::time_t> next;
    if (const std::optional<std::time_t> activation = Seconds(activationTime_, utcOffset)) {
        // The activation second itself counts as active: with activation at 1000, 999 is not yet
        // active and 1000 is, so the flag changes at exactly 1000.
        notYetActive_ = *nowSeconds < *activation;
        if (notYetActive_) {
            KeepEarlier(next, *activation);
        }
    }
    if (const std::optional<std::time_t> expiration = Seconds(expirationTime_, utcOffset)) {
        // The expiration second is still valid, hence the one added below: with expiration at
        // 1000, the credential is good at 1000 and expired at 1001, and 1001 is the time to look
        // again. Once expired, passing time cannot undo it, so no candidate is added.
        expired_ = *expiration < *nowSeconds;
        if (!expired_) {
            KeepEarlier(next, *expiration + 1);
        }
    }
    // Both times are read with offset 0 so that the difference counts local calendar days. With
    // the real offset, the day boundary would fall at UTC midnight instead.
    const std::optional<std::time_t> lastUse = Seconds(lastUseTime_, 0);
    const std::optional<std::time_t> nowLocal = Seconds(now, 0);
    if (absenteeLimit_ < kNoAbsenteeLimit && lastUse.has_value() && nowLocal.has_value()) {
        // Whole days since 1970, rounded toward zero, of the local times.
        const std::time_t lastUseDay = *lastUse / kSecondsPerDay;
        // Only whole days count, not the time of day. With a limit of 30 and a last use on day
        // 100, day 130 gives 30 and is still active; day 131 gives 31 and is inactive.
        inactive_ = *nowLocal / kSecondsPerDay - lastUseDay > static_cast<std::time_t>(absenteeLimit_);
        if (!inactive_) {
            // The local midnight that starts the first day past the limit.
            const std::time_t firstInactiveDay = lastUseDay + static_cast<std::time_t>(absenteeLimit_) + 1;
            // Midnight is a local reading here, and adding the offset turns it into UTC: day 131
            // with an offset of 300 minutes gives 131 * 86400 + 18000 = 11336400. The maximum
            // keeps the returned time later than `now`, so a caller that waits for it moves
            // forward.
            KeepEarlier(next,
                        std::max(firstInactiveDay * kSecondsPerDay + utcOffset * kSecondsPerMinute, *nowSeconds + 1));
        }
    }
    return next;
}

std::vector<std::uint32_t> BACnetStackAccessCredential::BuildReasonForDisable() const {
    std::vector<std::uint32_t> reasons;
    // Credential_Disable is tested in three separate places because the list follows the order of
    // the reason enumeration; grouping the tests would change the order that clients read and
    // index.
    if (credentialDisable_ == Disable::kDisable) {
        reasons.push_back(Reason::kDisabled);
    }
    if (notYetActive_) {
        reasons.push_back(Reason::kDisabledNotYetActive);
    }
    if (expired_) {
        reasons.push_back(Reason::kDisabledExpired);
    }
    if (credentialDisable_ == Disable::kDisableLockout) {
        reasons.push_back(Reason::kDisabledLockout);
    }
    // Only an exact 0 disables. The initial -1 means no limit, so a test for "less than 1" would
    // disable a new credential. The same holds for the uses below.
    if (daysRemaining_ == 0) {
        reasons.push_back(Reason::kDisabledMaxDays);
    }
    if (usesRemaining_ == 0) {
        reasons.push_back(Reason::kDisabledMaxUses);
    }
    if (inactive_) {
        reasons.push_back(Reason::kDisabledInactivity);
    }
    if (credentialDisable_ == Disable::kDisableManual) {
        reasons.push_back(Reason::kDisabledManual);
    }
    return reasons;
}

}  // namespace ZyrBACnetStack
