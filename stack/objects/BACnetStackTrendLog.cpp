/*
 * Adds to BACnetStackTrendLogOf the parts that depend on logging single property values: the
 * logged property's reference, an optional client increment, the building of log records and the
 * test of whether a new value differs enough to be logged. Requests for other properties pass to
 * the base class, while new records end in a call to Place. The change test works against
 * lastLoggedValue_, a private copy of the last value it reported as changed, and so shares state
 * with SetProperty, which drops that copy when the reference is written. Values may arrive decoded
 * or as octets, and the helpers at the top read both forms.
 */
#include "stack/objects/BACnetStackTrendLog.h"

#include "stack/datatypes/BACnetLogDatum.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveBitSTRING.h"
#include "stack/encoding/BACnetPrimitiveENUM.h"
#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetPrimitiveREAL.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"

#include <cmath>
#include <new>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;

// Set in a tag octet when the tag is context-specific; its number then says nothing about the
// datatype.
constexpr std::uint8_t kContextClassBit = 0x08;
constexpr std::uint8_t kTagShift = 4;

// The datatype of the first value a holder has, decoded or as its first
// application tag; kNone when it has none.
std::uint8_t FirstDatatype(const BACnetAbstractSyntaxType& value) {
    // Decoded objects take precedence; the octets are looked at only when there are none.
    if (value.GetNumberOfObjects() > 0) {
        return value.GetDatatypeAtOffset(0);
    }
    const BACnetStackMemoryBuffer& encoded = value.GetEncodedBuffer();
    // The length test must come first, as it guards the read of octet 0. For example 0x44 has the
    // class bit clear and gives 0x44 >> 4 = 4, the application tag of REAL, whereas 0x4C has it
    // set and gives kNone.
    if (encoded.GetLength() == 0 || (encoded.GetData()[0] & kContextClassBit) != 0) {
        return BACnetStackDatatype::kNone;
    }
    return static_cast<std::uint8_t>(encoded.GetData()[0] >> kTagShift);
}

// The first value of `datatype` as `Primitive`, decoded into `scratch` when
// the holder has octets.
template <typename Primitive>
const Primitive* First(const BACnetAbstractSyntaxType& value, std::uint8_t datatype,
                       BACnetAbstractSyntaxType& scratch) {
    // The cast turns a primitive of another class into null, so callers need only one check. The
    // result may point into `scratch`, which therefore has to outlive every use of it.
    return dynamic_cast<const Primitive*>(value.GetOrDecodePrimitiveByDatatype(datatype, &scratch));
}

// Whether two values of `Primitive` differ; false (logged) when either is
// missing.
template <typename Primitive>
bool Differ(const BACnetAbstractSyntaxType& last, const BACnetAbstractSyntaxType& next, std::uint8_t datatype,
            const char* lastMissing, const char* nextMissing, BACnetLogSite site) {
    // Each side gets its own scratch holder, because both decoded values must stay alive until the
    // comparison at the end.
    BACnetAbstractSyntaxType lastScratch;
    BACnetAbstractSyntaxType nextScratch;
    const auto* before = First<Primitive>(last, datatype, lastScratch);
    if (before == nullptr) {
        BACNET_LOG_ERROR_AT(site, "%s", lastMissing);
        return false;
    }
    const auto* after = First<Primitive>(next, datatype, nextScratch);
    if (after == nullptr) {
        BACNET_LOG_ERROR_AT(site, "%s", nextMissing);
        return false;
    }
    return before->GetValue() != after->GetValue();
}

}  // namespace

BACnetStackTrendLog::BACnetStackTrendLog(const Settings& settings) : BACnetStackTrendLogOf(settings) {}

bool BACnetStackTrendLog::GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                                      BACnetStackErrorContainer* errorContainer,
                                      BACnetAbstractSyntaxType* value) const {
    // A null container or holder also goes to the base class, so the code below can use both
    // without checking.
    if (errorContainer == nullptr || value == nullptr ||
        (propertyIdentifier != Property::kLogDeviceObjectProperty &&
         propertyIdentifier != Property::kClientCovIncrement)) {
        return BACnetStackTrendLogOf::GetProperty(propertyIdentifier, useArrayIndex, arrayIndex, errorContainer, value);
    }
    BACnetObjectBase* answer = nullptr;
    if (propertyIdentifier == Property::kLogDeviceObjectProperty) {
        answer = new (std::nothrow) BACnetDeviceObjectPropertyReference(logDeviceObjectProperty_);
    } else if (clientCovIncrement_.has_value()) {
        answer = new (std::nothrow) BACnetPrimitiveREAL(*clientCovIncrement_);
    } else {
        // An unset increment is answered as NULL, the same value that SetProperty takes to clear
        // it.
        answer = new (std::nothrow) BACnetPrimitiveNULL();
    }
    // One branch covers a failed allocation and a refused insert. The answer still belongs to this
    // method in both cases, and deleting a null pointer does nothing.
    if (answer == nullptr || !value->InsertObjectAndTakeOwnership(answer)) {
        delete answer;
        errorContainer->SetAbort(BACnetAbortReasonCode::kOutOfResources);
        return false;
    }
    return true;
}

bool BACnetStackTrendLog::SetProperty(std::uint32_t propertyIdentifier, const BACnetAbstractSyntaxType* value,
                                      std::uint64_t currentTime, std::int32_t utcOffset,
                                      BACnetStackErrorContainer* errorContainer) {
    if (value == nullptr || (propertyIdentifier != Property::kLogDeviceObjectProperty &&
                             propertyIdentifier != Property::kClientCovIncrement)) {
        return BACnetStackTrendLogOf::SetProperty(propertyIdentifier, value, currentTime, utcOffset, errorContainer);
    }
    // Returns false so that a caller can log, store the error and leave in one statement. The
    // error container is optional here, unlike in GetProperty.
    const auto invalid = [&](const char* name) {
        BACNET_LOG_ERROR("not a valid value for %s", name);
        if (errorContainer != nullptr) {
            errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kInvalidDataType);
        }
        return false;
    };
    if (propertyIdentifier == Property::kLogDeviceObjectProperty) {
        const auto* reference = dynamic_cast<const BACnetDeviceObjectPropertyReference*>(value->GetObjectAtOffset(0));
        if (reference == nullptr || !reference->IsValid()) {
            return invalid("logDeviceObjectProperty");
        }
        logDeviceObjectProperty_ = *reference;
        // The remembered value belongs to the previous reference and must not be compared with
        // values of the new one. Without it the next value given to HasValueChanged counts as a
        // first value. This happens even when the same reference is written again.
        lastLoggedValue_.reset();
        return true;
    }
    BACnetAbstractSyntaxType scratch;
    // `scratch` is declared outside the condition because `real` may point into it.
    if (const auto* real = First<BACnetPrimitiveREAL>(*value, BACnetStackDatatype::kReal, scratch)) {
        // Written as a negated comparison so that NaN is refused along with negative numbers:
        // every ordered comparison with NaN is false. Zero is accepted.
        if (!(real->GetValue() >= 0.0F)) {
            BACNET_LOG_ERROR("clientCovIncrement must not be negative");
            if (errorContainer != nullptr) {
                errorContainer->SetError(BACnetErrorClass::kProperty, BACnetErrorCode::kValueOutOfRange);
            }
            return false;
        }
        // The remembered value is kept, so the next comparison applies the new increment to the
        // old value.
        clientCovIncrement_ = real->GetValue();
        return true;
    }
    // NULL clears the increment, after which HasValueChanged compares by the datatype of the
    // remembered value.
    if (FirstDatatype(*value) == BACnetStackDatatype::kNull) {
        clientCovIncrement_.reset();
        return true;
    }
    return invalid("clientCovIncrement");
}

// Records the log status bits as they stand at the moment of the call, so a status change has to
// be made before calling this. The record goes straight to Place, without the
// InsertUnderStopWhenFull step that InsertLogRecord uses.
bool BACnetStackTrendLog::InsertStatusRecord(std::uint64_t time, std::int32_t utcOffset,
                                             const BACnetPrimitiveBitSTRING* statusFlags) {
    bool bits[kLogStatusBitCount];
    GetLogStatusBits(bits);
    const BACnetLogDatum datum(bits, kLogStatusBitCount, BACnetLogDatum::kLogStatus);
    const BACnetLogRecord record(BACnetDateTime(static_cast<std::time_t>(time), utcOffset), datum, statusFlags);
    return Place(record);
}

bool BACnetStackTrendLog::InsertLogRecord(std::uint64_t time, const BACnetLogDatum& datum,
                                          const BACnetPrimitiveBitSTRING* statusFlags, std::int32_t utcOffset) {
    return InsertUnderStopWhenFull(time, utcOffset, statusFlags, "failed to insert log record", [&] {
        // The record holds its own copy of the datum. Comparing encoded lengths detects a copy
        // that did not come out whole, and the short-circuit then keeps such a record from
        // reaching Place.
        const BACnetLogRecord record(BACnetDateTime(static_cast<std::time_t>(time), utcOffset), datum, statusFlags);
        return record.GetLogDatum().GetEncodedLength() == datum.GetEncodedLength() && Place(record);
    });
}

// Not a pure query: a true result also makes `value` the new basis for comparison, so call it once
// per candidate value. Because the basis moves only on true, slow drift adds up. With an increment
// of 1.0 and 20.0 remembered, 20.5 gives false and 21.0 gives true, although each step was only
// 0.5.
bool BACnetStackTrendLog::HasValueChanged(const BACnetAbstractSyntaxType* value, const float* objectIncrement) {
    if (value == nullptr || (value->GetNumberOfObjects() == 0 && value->GetEncodedBuffer().GetLength() == 0)) {
        return false;
    }
    const auto remember = [&] {
        // The copy is made before the old one is released, so when memory runs out the earlier
        // value remains the basis and the caller is told of no change.
        auto* copy = new (std::nothrow) BACnetAbstractSyntaxType(*value);
        if (copy == nullptr) {
            BACNET_LOG_ERROR("no memory for the last logged value");
            return false;
        }
        lastLoggedValue_.reset(copy);
        return true;
    };
    // With nothing to compare against, the first value counts as a change, provided it can be
    // remembered.
    if (lastLoggedValue_ == nullptr) {
        BACNET_LOG_FYI("HasValueChanged: First log in the trendlog");
        return remember();
    }
    const BACnetAbstractSyntaxType& last = *lastLoggedValue_;
    bool changed = false;
    // The client increment takes precedence over `objectIncrement`, which is not consulted in this
    // branch, and it needs both values to be REAL.
    if (clientCovIncrement_.has_value()) {
        BACnetAbstractSyntaxType lastScratch;
        BACnetAbstractSyntaxType nextScratch;
        const auto* before = First<BACnetPrimitiveREAL>(last, BACnetStackDatatype::kReal, lastScratch);
        if (before == nullptr) {
            BACNET_LOG_ERROR(
                "HasValueChanged: Failed to get REAL previous value from trend log when client cov increment exists");
            return false;
        }
        const auto* after = First<BACnetPrimitiveREAL>(*value, BACnetStackDatatype::kReal, nextScratch);
        if (after == nullptr) {
            BACNET_LOG_ERROR(
                "HasValueChanged: Failed to get REAL new value for trend log when client cov increment exists");
            return false;
        }
        // Reaching the increment exactly is enough: from 20.0 with an increment of 0.5, 20.5 is a
        // change and 20.25 is not.
        changed = std::fabs(after->GetValue() - before->GetValue()) >= *clientCovIncrement_;
    } else {
        // The remembered value, not the new one, decides which comparison is used.
        const std::uint8_t datatype = FirstDatatype(last);
        switch (datatype) {
            case BACnetStackDatatype::kBoolean:
                changed = Differ<BACnetPrimitiveBOOL>(
                    last, *value, datatype, "HasValueChanged: Failed to get BOOL previous value from trend log",
                    "HasValueChanged: Failed to get BOOL new value for trend log", BACNET_LOG_SITE);
                break;
            case BACnetStackDatatype::kUnsignedInteger:
                changed = Differ<BACnetPrimitiveUINT>(
                    last, *value, datatype, "HasValueChanged: Failed to get UINT previous value from trend log",
                    "HasValueChanged: Failed to get UINT new value for trend log", BACNET_LOG_SITE);
                break;
            case BACnetStackDatatype::kSignedInteger:
                changed = Differ<BACnetPrimitiveINT>(
                    last, *value, datatype, "HasValueChanged: Failed to get UINT previous value from trend log",
                    "HasValueChanged: Failed to get UINT new value for trend log", BACNET_LOG_SITE);
                break;
            case BACnetStackDatatype::kEnumerated:
                changed = Differ<BACnetPrimitiveENUM>(
                    last, *value, datatype, "HasValueChanged: Failed to get ENUM previous value from trend log",
                    "HasValueChanged: Failed to get ENUM new value for trend log", BACNET_LOG_SITE);
                break;
            // REAL is handled apart from Differ because it may be subject to the object's own
            // increment.
            case BACnetStackDatatype::kReal: {
                BACnetAbstractSyntaxType lastScratch;
                BACnetAbstractSyntaxType nextScratch;
                const auto* before = First<BACnetPrimitiveREAL>(last, datatype, lastScratch);
                if (before == nullptr) {
                    BACNET_LOG_ERROR(
                        "HasValueChanged: Failed to get REAL previous value from trend log using default increment "
                        "exists");
                    return false;
                }
                const auto* after = First<BACnetPrimitiveREAL>(*value, datatype, nextScratch);
                if (after == nullptr) {
                    BACNET_LOG_ERROR(
                        "HasValueChanged: Failed to get REAL new value for trend log using default increment exists");
                    return false;
                }
                const float previous = before->GetValue();
                const float next = after->GetValue();
                // Must precede the increment test: a difference involving NaN is NaN, and NaN >=
                // increment is false, so a move into or out of NaN would go unnoticed. Two NaN
                // values in a row count as a change too.
                if (std::isnan(previous) || std::isnan(next)) {
                    changed = true;
                } else if (objectIncrement != nullptr) {
                    changed = std::fabs(next - previous) >= *objectIncrement;
                } else {
                    // Without an object increment, any difference counts, however small.
                    changed = next != previous;
                }
                break;
            }
            // Also reached for kNone, when the remembered value has no readable application tag.
            // The remembered value stays as it is.
            default:
                BACNET_LOG_ERROR("Unsupported datatype=[%u]", unsigned{datatype});
                return false;
        }
    }
    // The order matters: an unchanged value must not be remembered, or the basis would creep along
    // with small steps. A change that cannot be remembered is reported as false.
    return changed && remember();
}

}  // namespace ZyrBACnetStack
