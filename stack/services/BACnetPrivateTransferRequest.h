/*
 * Models the two private-transfer requests with one shared body and one class template. The body
 * holds the three members and does the member-level work; the template adds the service choice,
 * the name and the base class, and passes length, reset, comparison and rendering on to the body.
 * Callers fill or read the members through Body(). The template is instantiated twice, once over
 * the confirmed and once over the unconfirmed request base.
 */
#pragma once

#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetPrimitiveUINT.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/services/BACnetConfirmedServiceRequest.h"
#include "stack/services/BACnetUnconfirmedServiceRequest.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// Forward declarations are enough here, as the coders appear only as reference parameters.
class BACnetMemberDecoder;
class BACnetMemberEncoder;

// The members both private-transfer requests share (ANSI/ASHRAE 135 clause
// 21): vendorID [0], serviceNumber [1] and serviceParameters [2] optional,
// any value between opening and closing tag 2 (present when valid). The
// vendor identifier is not range-checked on decoding.
class BACnetPrivateTransferBody {
    BACNET_LOG_CLASS(BACnetPrivateTransferBody)
public:
    static constexpr std::uint8_t kVendorIdTag = 0;
    static constexpr std::uint8_t kServiceNumberTag = 1;
    static constexpr std::uint8_t kParametersTag = 2;

    // Construction goes through Reset, so a new body and a reset one start from the same state.
    BACnetPrivateTransferBody() { Reset(); }

    // `className` prefixes the log texts. A context tag 2 that does not
    // hold a value is refused with reject reason 4.
    bool Decode(BACnetMemberDecoder& decoder, const char* className);
    bool Encode(BACnetMemberEncoder& encoder) const;
    std::uint16_t GetEncodedLength() const;
    void Reset();
    bool IsEqual(const BACnetPrivateTransferBody& other) const;
    void AddElements(RenderableElementList& elements) const;

    // Stores the low 16 bits of `vendorId`.
    void SetVendorId(std::uint32_t vendorId);
    void SetServiceNumber(std::uint32_t serviceNumber);
    void SetServiceParameters(const BACnetAbstractSyntaxType* parameters);

    // The result is 32 bits wide because a decoded identifier can exceed 65535; one stored through
    // SetVendorId cannot.
    std::uint32_t GetVendorId() const { return vendorId_.GetValue(); }
    std::uint32_t GetServiceNumber() const { return serviceNumber_.GetValue(); }
    // The validity flag of `parameters_` doubles as the presence flag of the optional member.
    // GetServiceParameters returns a reference in either case, so ask here first.
    bool HasServiceParameters() const { return parameters_.IsValid(); }
    const BACnetAbstractSyntaxType& GetServiceParameters() const { return parameters_; }

private:
    BACnetPrimitiveUINT vendorId_;
    BACnetPrimitiveUINT serviceNumber_;
    BACnetAbstractSyntaxType parameters_;
};

// ConfirmedPrivateTransfer-Request and UnconfirmedPrivateTransfer-Request.
// A copy keeps the low 16 bits of the vendor identifier.
template <class Base, std::uint8_t Datatype, std::uint32_t Choice, class Names>
class BACnetPrivateTransferRequestOf
    : public BACnetValue<BACnetPrivateTransferRequestOf<Base, Datatype, Choice, Names>, Datatype, Base> {
    BACNET_LOG_CLASS(BACnetPrivateTransferRequestOf)
public:
    static constexpr std::uint32_t kServiceChoice = Choice;

    BACnetPrivateTransferRequestOf() = default;
    BACnetPrivateTransferRequestOf(const BACnetPrivateTransferRequestOf& other)
        : BACnetValue<BACnetPrivateTransferRequestOf, Datatype, Base>(other), body_(other.body_) {
        // Narrows the identifier that the member copy has just taken over: a decoded 0x12345
        // (74565) becomes 0x2345 (9029) in the copy, which then differs from its source.
        body_.SetVendorId(other.body_.GetVendorId());
    }
    // With assignment deleted, the copy constructor is the one way to duplicate a request.
    BACnetPrivateTransferRequestOf& operator=(const BACnetPrivateTransferRequestOf& other) = delete;
    ~BACnetPrivateTransferRequestOf() override = default;

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    std::uint16_t GetEncodedLength() const override { return body_.GetEncodedLength(); }
    // The call names BACnetObjectBase directly, so a Reset override in a class between it and this
    // one would be skipped. The body has to be reset separately because the base knows nothing of
    // it.
    void Reset() override {
        BACnetObjectBase::Reset();
        body_.Reset();
    }
    // The cast gives null for a null `other` and for any other class. The confirmed and
    // unconfirmed requests are separate instantiations, so they are never equal, even with
    // identical members.
    bool IsEqual(const BACnetObjectBase* other) const override {
        const auto* same = dynamic_cast<const BACnetPrivateTransferRequestOf*>(other);
        return same != nullptr && body_.IsEqual(same->body_);
    }
    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }
    std::string GetName() const override { return Names::kName; }
    bool GetElements(RenderableElementList& elements) const override {
        body_.AddElements(elements);
        return true;
    }

    // The mutable overload is the way to set members from outside; the const one serves readers of
    // a const request.
    BACnetPrivateTransferBody& Body() { return body_; }
    const BACnetPrivateTransferBody& Body() const { return body_; }

private:
    BACnetPrivateTransferBody body_;
};

// The texts travel in a type because a string literal cannot be a template argument; GetName
// returns `kName`.
struct BACnetConfirmedPrivateTransferNames {
    static constexpr const char* kName = "ConfirmedPrivateTransferRequest";
    static constexpr const char* kClass = "BACnetConfirmedPrivateTransferRequest";
};
struct BACnetUnconfirmedPrivateTransferNames {
    static constexpr const char* kName = "UnconfirmedPrivateTransferRequest";
    static constexpr const char* kClass = "BACnetUnconfirmedPrivateTransferRequest";
};

using BACnetConfirmedPrivateTransferRequest =
    BACnetPrivateTransferRequestOf<BACnetConfirmedServiceRequest, BACnetStackDatatype::kConfirmedPrivateTransferRequest,
                                   BACnetConfirmedServiceChoice::kConfirmedPrivateTransfer,
                                   BACnetConfirmedPrivateTransferNames>;
using BACnetUnconfirmedPrivateTransferRequest = BACnetPrivateTransferRequestOf<
    BACnetUnconfirmedServiceRequest, BACnetStackDatatype::kUnconfirmedPrivateTransferRequest,
    BACnetUnconfirmedServiceChoice::kUnconfirmedPrivateTransfer, BACnetUnconfirmedPrivateTransferNames>;

// Keeps including files from instantiating the template themselves. Decode and Encode have no body
// in this header, so each instantiation needs one explicit definition in a source file, and a
// further service would need its own pair.
extern template class BACnetPrivateTransferRequestOf<
    BACnetConfirmedServiceRequest, BACnetStackDatatype::kConfirmedPrivateTransferRequest,
    BACnetConfirmedServiceChoice::kConfirmedPrivateTransfer, BACnetConfirmedPrivateTransferNames>;
extern template class BACnetPrivateTransferRequestOf<
    BACnetUnconfirmedServiceRequest, BACnetStackDatatype::kUnconfirmedPrivateTransferRequest,
    BACnetUnconfirmedServiceChoice::kUnconfirmedPrivateTransfer, BACnetUnconfirmedPrivateTransferNames>;

}  // namespace ZyrBACnetStack
