/*
 * Handles the error of a private transfer: the base's class and code in context tag 0, a vendor
 * id, a service number and optional parameters of any type. The base helper reads or writes the
 * first part, and a member decoder or encoder then works on the rest of the buffer. Whether
 * parameters_ is valid doubles as its presence flag, which Encode, GetEncodedLength and
 * GetElements ask for through HasErrorParameters. The error choice is the same for every object,
 * so Reset can restore it.
 */
#include "stack/parameters/BACnetConfirmedPrivateTransferError.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/enums/BACnetServiceNames.h"

namespace ZyrBACnetStack {

BACnetConfirmedPrivateTransferError::BACnetConfirmedPrivateTransferError() {
    BACnetConfirmedPrivateTransferError::Reset();
}

BACnetConfirmedPrivateTransferError::BACnetConfirmedPrivateTransferError(std::uint32_t errorClass,
                                                                         std::uint32_t errorCode,
                                                                         std::uint32_t vendorId,
                                                                         std::uint32_t serviceNumber)
    : BACnetValue(BACnetConfirmedServiceChoice::kConfirmedPrivateTransfer, errorClass, errorCode) {
    // This constructor does not go through Reset, so each number gets its value and its context
    // tag here.
    vendorId_.SetValue(vendorId);
    vendorId_.SetContextTag(kVendorIdTag);
    serviceNumber_.SetValue(serviceNumber);
    serviceNumber_.SetContextTag(kServiceNumberTag);
}

void BACnetConfirmedPrivateTransferError::Reset() {
    BACnetErrorBase::Reset();
    vendorId_.Reset();
    serviceNumber_.Reset();
    parameters_.Reset();
    // Comes after the base Reset, which would otherwise have the last word on the choice. As the
    // service is fixed, Decode need not save the choice around Reset the way BACnetChangeListError
    // does.
    SetErrorChoice(BACnetConfirmedServiceChoice::kConfirmedPrivateTransfer);
}

std::uint16_t BACnetConfirmedPrivateTransferError::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                          BACnetStackErrorContainer* errorContainer) {
    Reset();
    const std::uint16_t used = DecodeErrorInContextTag0(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (used == 0) {
        return 0;
    }
    // Starts behind the error, so Remaining and Consumed count from there. That is why the return
    // value adds used again: 6 octets of error and 4 of members give 10.
    BACnetMemberDecoder decoder(buffer + used, static_cast<std::uint16_t>(length - used), errorContainer,
                                BACNET_LOG_SITE);
    if (!decoder.Required(vendorId_, kVendorIdTag, "Error Decoding Vendor ID") ||
        !decoder.Required(serviceNumber_, kServiceNumberTag, "Error Decoding Service Number")) {
        SetValid(false);
        return 0;
    }
    // Nothing left means that the optional parameters are absent, which is no failure; parameters_
    // then stays as Reset left it.
    if (decoder.Remaining() != 0) {
        BACnetTag next;
        // Only looks at the next tag, because Required below expects to read the opening tag 3
        // itself. Testing it first gives trailing octets a reject reason of their own: an opening
        // tag 4 at this place, for example, ends here.
        if (!decoder.PeekTag(next) || !next.IsOpeningTag(kParametersTag)) {
            BACNET_LOG_ERROR("Error Decoding opening tag for error parameters (present but malformed)");
            RecordReject(errorContainer, BACnetRejectReasonCode::kInvalidTag);
            SetValid(false);
            return 0;
        }
        if (!decoder.Required(parameters_, kParametersTag, "Error Decoding Error Parameters")) {
            // The error, vendor id and service number are already filled in, so validity is
            // withdrawn for the object as a whole.
            SetValid(false);
            return 0;
        }
    }
    return static_cast<std::uint16_t>(used + decoder.Consumed());
}

std::uint16_t BACnetConfirmedPrivateTransferError::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                          BACnetStackErrorContainer* errorContainer) const {
    constexpr auto kRecord = BACnetMemberEncoder::FailureRecord::kKeepMemberRecord;
    const std::uint16_t used = EncodeErrorInContextTag0(buffer, capacity, errorContainer);
    if (used == 0) {
        return 0;
    }
    BACnetMemberEncoder encoder(buffer + used, static_cast<std::uint16_t>(capacity - used), errorContainer,
                                BACNET_LOG_SITE);
    // Absent parameters make the inner condition false, which counts as success and writes nothing
    // for tag 3. Members written before a failing one may remain in the buffer although the result
    // is 0.
    if (!encoder.Context(vendorId_, kVendorIdTag, "Error encoding vendor id for context=1", kRecord) ||
        !encoder.Context(serviceNumber_, kServiceNumberTag, "Error encoding service number for context=2", kRecord) ||
        (HasErrorParameters() &&
         !encoder.Context(parameters_, kParametersTag, "Error encoding the error parameters", kRecord))) {
        return 0;
    }
    return static_cast<std::uint16_t>(used + encoder.Written());
}

std::uint16_t BACnetConfirmedPrivateTransferError::GetEncodedLength() const {
    // The 2 extra octets are the opening and closing tag 3 and count only when parameters are
    // present. The other 2, in the sum below, are tag 0 around the error. With 4 octets of error,
    // 2 each for vendor id and service number and 5 of parameters, the total is 4 + 2 + 2 + 2 + 7
    // = 17.
    const std::uint16_t parameters = HasErrorParameters() ? parameters_.GetEncodedLength() + 2 : 0;
    return static_cast<std::uint16_t>(BACnetErrorBase::GetEncodedLength() + 2 + vendorId_.GetEncodedLength() +
                                      serviceNumber_.GetEncodedLength() + parameters);
}

bool BACnetConfirmedPrivateTransferError::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    // The null test has to come first, since the later comparisons read through same. The
    // parameters go through the helper for optional members instead of a plain IsEqual because
    // either side may lack them.
    return same != nullptr && BACnetErrorBase::IsEqual(other) && vendorId_.IsEqual(&same->vendorId_) &&
           serviceNumber_.IsEqual(&same->serviceNumber_) && IsSameOptionalMember(parameters_, same->parameters_);
}

bool BACnetConfirmedPrivateTransferError::GetElements(RenderableElementList& elements) const {
    BACnetErrorBase::GetElements(elements);
    AddContextElement(elements, vendorId_, "VendorId", kVendorIdTag);
    AddContextElement(elements, serviceNumber_, "ServiceNumber", kServiceNumberTag);
    if (HasErrorParameters()) {
        AddContextElement(elements, parameters_, "ErrorParameters", kParametersTag);
    }
    return true;
}

}  // namespace ZyrBACnetStack
