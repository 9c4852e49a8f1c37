#pragma once

#include "stack/datatypes/BACnetError.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>

namespace ZyrBACnetStack {

// The body of an Error-PDU: the confirmed service the error answers and its
// BACnetError (error class and code). The service errors that carry more
// parameters derive from it.
class BACnetErrorBase : public BACnetValue<BACnetErrorBase, BACnetStackDatatype::kErrorBase> {
    BACNET_LOG_CLASS(BACnetErrorBase)
public:
    // The error choice of an error that answers no service.
    static constexpr std::uint32_t kNoErrorChoice = 127;

    BACnetErrorBase() = default;
    // Valid when `BACnetError::SetError` accepts class and code.
    BACnetErrorBase(std::uint32_t errorChoice, std::uint32_t errorClass, std::uint32_t errorCode);
    BACnetErrorBase(const BACnetErrorBase& other);
    BACnetErrorBase& operator=(const BACnetErrorBase& other);
    ~BACnetErrorBase() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override { return error_.GetEncodedLength(); }
    void Reset() override;
    // Same error choice and the same error class and code.
    bool IsEqual(const BACnetObjectBase* other) const override;

    bool GetElements(RenderableElementList& elements) const override;

    bool SetError(const BACnetError& error);
    bool SetErrorChoice(std::uint32_t errorChoice) {
        errorChoice_ = errorChoice;
        return true;
    }
    std::uint32_t GetErrorChoice() const { return errorChoice_; }
    const BACnetError& GetError() const { return error_; }

protected:
    // For the service errors that open with the error in context tag 0: the
    // error between the opening and closing tag, keeping the error choice.
    // Decoding answers the octets taken up to the closing tag, 0 (logged,
    // reject reason 4) when it is not there. Encoding needs room for the
    // whole of GetEncodedLength (else abort reason 4) and answers the octets
    // written.
    std::uint16_t DecodeErrorInContextTag0(const std::uint8_t* buffer, std::uint16_t length,
                                           BACnetStackErrorContainer* errorContainer, BACnetLogSite site);
    std::uint16_t EncodeErrorInContextTag0(std::uint8_t* buffer, std::uint16_t capacity,
                                           BACnetStackErrorContainer* errorContainer) const;

private:
    std::uint32_t errorChoice_ = kNoErrorChoice;
    BACnetError error_;
};

// A new, empty error body of the class that the errors of `serviceChoice`
// use, owned by the caller; null for a choice that has no error form.
BACnetErrorBase* BACnetErrorFactory(std::uint32_t serviceChoice);

}  // namespace ZyrBACnetStack
