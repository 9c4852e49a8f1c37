#pragma once

#include "stack/datatypes/BACnetAuthenticationFactor.h"
#include "stack/datatypes/BACnetAuthenticationFactorFormat.h"
#include "stack/datatypes/BACnetTimeStamp.h"
#include "stack/db/BACnetStackObjectState.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetStackErrorContainer;

// The run-time state of a Credential Data Input object: the factor last
// read (Present_Value), Update_Time as a sequence number that counts the
// factors taken, and the formats and format classes the reader supports.
//
// A new one holds an undefined factor (format type 0, class 0, no octets)
// at sequence number 0 and supports no format; the stack's own user sets
// the formats through the setters.
class BACnetStackCredentialDataInput : public BACnetStackObjectState {
    BACNET_LOG_CLASS(BACnetStackCredentialDataInput)
public:
    BACnetStackCredentialDataInput();
    ~BACnetStackCredentialDataInput() override = default;
    BACnetStackCredentialDataInput(const BACnetStackCredentialDataInput&) = delete;
    BACnetStackCredentialDataInput& operator=(const BACnetStackCredentialDataInput&) = delete;

    // The properties it holds: true with the value appended; false with the
    // refusal stored; false with nothing stored for a property it does not
    // hold.
    bool GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) const;

    // Takes a copy of a valid `factor` as Present_Value and advances
    // Update_Time's sequence number by one (65535 is followed by 0); false,
    // with nothing changed, for a factor that is not valid.
    bool SetPresentValueDirect(const BACnetAuthenticationFactor& factor);

    const BACnetAuthenticationFactor& GetPresentValue() const { return presentValue_; }
    const BACnetTimeStamp& GetUpdateTime() const { return updateTime_; }
    void SetSupportedFormats(std::vector<BACnetAuthenticationFactorFormat> formats) {
        supportedFormats_ = std::move(formats);
    }
    void SetSupportedFormatClasses(std::vector<std::uint32_t> classes) { supportedFormatClasses_ = std::move(classes); }

private:
    BACnetAuthenticationFactor presentValue_;
    BACnetTimeStamp updateTime_;
    std::vector<BACnetAuthenticationFactorFormat> supportedFormats_;
    std::vector<std::uint32_t> supportedFormatClasses_;
};

}  // namespace ZyrBACnetStack
