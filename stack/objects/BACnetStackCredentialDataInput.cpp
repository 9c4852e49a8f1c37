/*
 * Holds the last credential factor read and a sequence number that advances with each factor
 * taken, and answers property reads from them and from two lists of supported formats. Reads give
 * out clones or newly made objects, so the caller never shares the stored state. New factors come
 * in through one direct setter, which keeps factor and sequence number in step.
 */
#include "stack/objects/BACnetStackCredentialDataInput.h"

#include "stack/db/BACnetPropertyAnswer.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/enums/BACnetAuthenticationEnumerations.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/objects/BACnetStackArrayPropertyReader.h"

#include <new>
#include <span>

namespace ZyrBACnetStack {

namespace {

using Property = BACnetPropertyIdentifier;

}  // namespace

// Setting sequence number 0 gives Update_Time a defined value before the first factor arrives;
// that factor then gets number 1.
BACnetStackCredentialDataInput::BACnetStackCredentialDataInput()
    : presentValue_(BACnetAuthenticationFactorType::kUndefined, 0, nullptr, 0) {
    updateTime_.SetSequenceNumber(0);
}

bool BACnetStackCredentialDataInput::GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex,
                                                 std::uint32_t arrayIndex, BACnetStackErrorContainer* errorContainer,
                                                 BACnetAbstractSyntaxType* value) const {
    if (value == nullptr) {
        BACNET_LOG_ERROR("AbstractSyntaxType to store the value does not exist");
        return false;
    }
    const BACnetLogSite site = BACNET_LOG_SITE;
    switch (propertyIdentifier) {
        case Property::kPresentValue:
            // Present_Value and Update_Time are not arrays, and the index arguments are not looked
            // at for them.
            return BACnetPropertyAnswer::Append(*value, presentValue_.Clone(), errorContainer, site);
        case Property::kUpdateTime:
            return BACnetPropertyAnswer::Append(*value, updateTime_.Clone(), errorContainer, site);
        case Property::kSupportedFormats:
            return BACnetStackArrayPropertyReader::ReadCopies(
                useArrayIndex, arrayIndex, std::span<const BACnetAuthenticationFactorFormat>(supportedFormats_),
                errorContainer, value);
        case Property::kSupportedFormatClasses:
            return BACnetStackArrayPropertyReader::Read(
                useArrayIndex, arrayIndex, std::span<const std::uint32_t>(supportedFormatClasses_), errorContainer,
                value, [](std::uint32_t formatClass) { return new (std::nothrow) BACnetPrimitiveUINT(formatClass); });
        default:
            return false;
    }
}

bool BACnetStackCredentialDataInput::SetPresentValueDirect(const BACnetAuthenticationFactor& factor) {
    // The check comes before either member is touched, so a rejected factor neither replaces the
    // last one nor counts as an update.
    if (!factor.IsValid()) {
        BACNET_LOG_ERROR("supplied factor is invalid");
        return false;
    }
    presentValue_ = factor;
    // The sequence number counts modulo 65536.
    updateTime_.SetSequenceNumber(static_cast<std::uint16_t>(updateTime_.GetSequenceNumber() + 1));
    return true;
}

}  // namespace ZyrBACnetStack
