#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/network/BACnetPDU.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetErrorBase;

// BACnet-Error-PDU (ANSI/ASHRAE 135 clause 20.1.7, PDU type 5): 0x50, the
// invoke id, the error choice (the confirmed service answered, 0..127), then
// the error (a BACnetError and the extra parameters of some services).
class BACnetErrorPDU : public BACnetPDU {
    BACNET_LOG_CLASS(BACnetErrorPDU)
public:
    static constexpr std::uint8_t kPDUType = BACnetPDUType::kError;
    static constexpr std::uint16_t kHeaderLength = 3;
    // Header plus the two shortest enumerated values.
    static constexpr std::uint16_t kMinimumLength = 6;

    BACnetErrorPDU() = default;
    // Keeps a clone of `error`; valid when the clone was made.
    BACnetErrorPDU(const BACnetErrorBase& error, std::uint8_t invokeId);
    ~BACnetErrorPDU() override;
    BACnetErrorPDU(const BACnetErrorPDU&) = delete;
    BACnetErrorPDU& operator=(const BACnetErrorPDU&) = delete;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    BACnetPDU* Clone() const override;
    std::uint8_t GetPDUType() const override { return kPDUType; }
    void Reset() override;

    std::string GetName() const override { return "ErrorPDU"; }
    bool GetAttributes(RenderableAttributes& attributes) const override;
    bool GetElements(RenderableElementList& elements) const override;

    // Takes the error and its error choice.
    bool InsertErrorAndTakeOwnership(BACnetErrorBase* error, std::uint8_t invokeId);
    bool SetErrorChoice(std::uint32_t errorChoice) {
        errorChoice_ = errorChoice;
        return true;
    }

    std::uint8_t GetInvokeId() const { return invokeId_; }
    std::uint32_t GetErrorChoice() const { return errorChoice_; }
    const BACnetErrorBase* GetError() const { return error_; }

private:
    std::uint8_t invokeId_ = 0;
    std::uint32_t errorChoice_ = 127;
    BACnetErrorBase* error_ = nullptr;
};

}  // namespace ZyrBACnetStack
