#pragma once

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/parameters/BACnetErrorBase.h"
#include "stack/parameters/BACnetFirstFailedSubscription.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// SubscribeCOVPropertyMultiple-Error (ANSI/ASHRAE 135 clause 21), the error
// of confirmed service 30, used as a CHOICE: either a plain error, which
// refuses the whole request (errorType [0]), or the first subscription that
// could not be made (firstFailedSubscription [1]). Exactly one part is
// valid; the error choice is 30 after every construction and Reset.
class BACnetSubscribeCOVPropertyMultipleError
    : public BACnetValue<BACnetSubscribeCOVPropertyMultipleError,
                         BACnetStackDatatype::kSubscribeCOVPropertyMultipleError, BACnetErrorBase> {
    BACNET_LOG_CLASS(BACnetSubscribeCOVPropertyMultipleError)
public:
    static constexpr std::uint8_t kErrorTypeTag = 0;
    static constexpr std::uint8_t kFirstFailedSubscriptionTag = 1;

    // Empty and not valid, for a received Error PDU.
    BACnetSubscribeCOVPropertyMultipleError();
    // A plain error; valid when `BACnetError::SetError` accepts class and
    // code.
    BACnetSubscribeCOVPropertyMultipleError(std::uint32_t errorClass, std::uint32_t errorCode);
    explicit BACnetSubscribeCOVPropertyMultipleError(const BACnetFirstFailedSubscription& firstFailedSubscription);
    // The part that is valid in `other`; not valid when neither is.
    BACnetSubscribeCOVPropertyMultipleError(const BACnetSubscribeCOVPropertyMultipleError& other);
    BACnetSubscribeCOVPropertyMultipleError& operator=(const BACnetSubscribeCOVPropertyMultipleError&) = delete;
    ~BACnetSubscribeCOVPropertyMultipleError() override = default;

    // Reads the one part that the first tag selects; octets after it are
    // left to the caller. Another first tag is refused with reject reason 0.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // Writes errorType when it is valid, otherwise firstFailedSubscription.
    // A part that writes nothing leaves abort reason 0.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // The encoded length of the valid part with its opening and closing
    // tag; 0 when neither is valid.
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // Equal parts; the error choice is not compared.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "SubscribeCovPropertyMultipleError"; }
    // The valid part with an empty label under its tag; false when neither
    // is valid.
    bool GetElements(RenderableElementList& elements) const override;

    // Makes the error a first failed subscription: errorType is reset and
    // the argument's members copied with its valid flag. Always true.
    bool SetFirstFailedSubscription(const BACnetFirstFailedSubscription& firstFailedSubscription);

    bool HasFirstFailedSubscription() const { return firstFailedSubscription_.IsValid(); }
    const BACnetFirstFailedSubscription& GetFirstFailedSubscription() const { return firstFailedSubscription_; }

private:
    BACnetFirstFailedSubscription firstFailedSubscription_;
};

}  // namespace ZyrBACnetStack
