#pragma once

#include "stack/datatypes/BACnetRecipient.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetRecipientProcess: a recipient [0] (between its opening and closing
// tags) and the process identifier [1] (Unsigned32) of the process that
// receives, the subscriber of a COV subscription among others.
class BACnetRecipientProcess : public BACnetValue<BACnetRecipientProcess, BACnetStackDatatype::kRecipientProcess> {
    BACNET_LOG_CLASS(BACnetRecipientProcess)
public:
    BACnetRecipientProcess();
    // Runs SetRecipientProcess; when it refuses, logs and stays not valid.
    BACnetRecipientProcess(const BACnetRecipient& recipient, std::uint32_t processIdentifier);
    BACnetRecipientProcess(const BACnetRecipientProcess& other);
    // The recipient copied (reset when the source's is not valid), the
    // process identifier and the valid flag copied.
    BACnetRecipientProcess& operator=(const BACnetRecipientProcess& other);
    ~BACnetRecipientProcess() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    // The same process identifier and equal recipients.
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "RecipientProcess"; }
    // "Recipient" and "ProcessIdentifier" under their context tags.
    bool GetElements(RenderableElementList& elements) const override;

    // Refuses a recipient that is not valid and then changes nothing.
    bool SetRecipientProcess(const BACnetRecipient& recipient, std::uint32_t processIdentifier);

    const BACnetRecipient& GetRecipient() const { return recipient_; }
    std::uint32_t GetProcessIdentifier() const { return processIdentifier_.GetValue(); }

private:
    static constexpr std::uint8_t kRecipientTag = 0;
    static constexpr std::uint8_t kProcessIdentifierTag = 1;

    BACnetRecipient recipient_;
    BACnetPrimitiveUINT processIdentifier_;
};

}  // namespace ZyrBACnetStack
