/*
 * Declares a value type for one address pair that is filled by Decode, read through const getters
 * and cleared by Reset. It overrides the virtual methods of the shared datatype base, so code that
 * knows only the base can decode, encode, compare and list it.
 */
#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveOctSTRING.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// BACnetVMACEntry: SEQUENCE { virtual-mac-address [0] OCTET STRING,
// native-mac-address [1] OCTET STRING }, an element of a Network Port's
// Virtual_MAC_Address_Table. Only decoded and encoded again.
class BACnetVMACEntry : public BACnetValue<BACnetVMACEntry, BACnetStackDatatype::kVMACEntry> {
    BACNET_LOG_CLASS(BACnetVMACEntry)
public:
    BACnetVMACEntry();

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // Does not test the valid flag, so it returns a length even for an entry that Encode refuses.
    std::uint16_t GetEncodedLength() const override;
    void Reset() override;
    bool IsEqual(const BACnetObjectBase* other) const override;

    std::string GetName() const override { return "VMACEntry"; }
    // "VirtualMacAddress" and "NativeMacAddress".
    bool GetElements(RenderableElementList& elements) const override;

    // Returns a reference to the member itself, so a later Decode or Reset changes what the caller
    // sees through it.
    const BACnetPrimitiveOctSTRING& GetVirtualMacAddress() const { return virtualMacAddress_; }
    const BACnetPrimitiveOctSTRING& GetNativeMacAddress() const { return nativeMacAddress_; }

private:
    BACnetPrimitiveOctSTRING virtualMacAddress_;
    BACnetPrimitiveOctSTRING nativeMacAddress_;
};

}  // namespace ZyrBACnetStack
