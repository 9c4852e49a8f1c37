#pragma once

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/datatypes/BACnetObjectPropertyAddress.h"
#include "stack/encoding/BACnetAbstractSyntaxType.h"
#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

// AddListElement-Request and RemoveListElement-Request (ANSI/ASHRAE 135
// clause 21): objectIdentifier [0], propertyIdentifier [1],
// propertyArrayIndex [2] optional and listOfElements [3], the elements
// decoded as the datatype of the property's elements (one object each).
// `Names` gives the class name and the texts that name the service.
template <std::uint8_t Datatype, std::uint32_t Choice, class Names>
class BACnetListElementRequestOf : public BACnetValue<BACnetListElementRequestOf<Datatype, Choice, Names>, Datatype,
                                                      BACnetObjectPropertyAddressOf<BACnetConfirmedServiceRequest>> {
    BACNET_LOG_CLASS(BACnetListElementRequestOf)
    using Address = BACnetObjectPropertyAddressOf<BACnetConfirmedServiceRequest>;
    using Value = BACnetValue<BACnetListElementRequestOf, Datatype, Address>;

public:
    static constexpr std::uint32_t kServiceChoice = Choice;
    static constexpr std::uint8_t kElementsTag = 3;
    static constexpr BACnetObjectPropertyAddressTexts kAddressTexts = {
        "Failed to decode objectIdentifier",
        "Failed to decode propertyIdentifier",
        "propertyArrayIndex is present but malformed",
        "Failed to encode objectIdentifier",
        "Failed to encode propertyIdentifier",
        "Failed to encode propertyArrayIndex",
        BACnetMemberEncoder::FailureRecord::kKeepMemberRecord,
    };

    BACnetListElementRequestOf() : Value(kAddressTexts) { Reset(); }
    BACnetListElementRequestOf(const BACnetListElementRequestOf& other) = default;
    BACnetListElementRequestOf& operator=(const BACnetListElementRequestOf& other) = default;
    ~BACnetListElementRequestOf() override = default;

    // A fourth member other than [3] is refused with reject reason 4; an
    // element datatype that cannot be told with property /
    // datatype-not-supported; well-formed elements of which one is not of
    // the datatype or out of its range with property / invalid-data-type or
    // value-out-of-range and that element's number.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override {
        BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
        if (!decoder.CheckArguments("Invalid parameters")) {
            return 0;
        }
        Reset();
        if (!this->DecodeAddress(decoder)) {
            return 0;
        }
        BACnetTag opening;
        if (!decoder.PeekTag(opening)) {
            BACNET_LOG_ERROR("Failed to decode tag for listOfElements");
            RecordRejectUnlessSet(decoder.Errors(), BACnetRejectReasonCode::kMissingRequiredParameter);
            return 0;
        }
        if (!opening.IsOpeningTag(kElementsTag)) {
            BACNET_LOG_ERROR("%s", Names::kExpectedElements);
            RecordReject(decoder.Errors(), BACnetRejectReasonCode::kInvalidTag);
            return 0;
        }
        if (!DecodeWrittenValue(decoder, opening, elements_, kElementsTag, this->objectIdentifier_.GetObjectType(),
                                this->propertyIdentifier_.GetValue(), this->HasArrayIndex(),
                                this->arrayIndex_.GetValue())) {
            BACNET_LOG_ERROR("Failed to decode listOfElements");
            // Well-formed elements of which one its datatype refuses: the
            // error of that element, the one after those decoded.
            RecordWrittenValueRefusal(decoder, opening, kElementsTag,
                                      static_cast<std::uint32_t>(elements_.GetNumberOfObjects() + 1));
            return 0;
        }
        this->SetValid(true);
        return decoder.Consumed();
    }
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override {
        BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
        if (!encoder.CheckArguments(this->IsValid(), Names::kInvalid) || !this->EncodeAddress(encoder) ||
            !encoder.Context(elements_, kElementsTag, "Failed to encode listOfElements",
                             BACnetMemberEncoder::FailureRecord::kKeepMemberRecord)) {
            return 0;
        }
        return encoder.Written();
    }
    std::uint16_t GetEncodedLength() const override {
        return static_cast<std::uint16_t>(this->GetAddressEncodedLength() + elements_.GetEncodedLength() + 2);
    }
    void Reset() override {
        BACnetObjectBase::Reset();
        this->ResetAddress();
        elements_.Reset();
    }
    bool IsEqual(const BACnetObjectBase* other) const override {
        const auto* same = AsSameValue(*this, other);
        return same != nullptr && this->IsSameAddress(*same) && elements_.IsEqual(&same->elements_);
    }
    std::uint32_t GetServiceChoice() const override { return kServiceChoice; }
    std::string GetName() const override { return Names::kName; }
    bool GetElements(RenderableElementList& elements) const override {
        this->AddAddressElements(elements, {"", "", "PropertyArrayIndex"}, true);
        AddContextElement(elements, elements_, "ListOfElements", kElementsTag);
        return true;
    }

    // The address as for ReadProperty and a copy of `elements`; refused
    // (logged) for a type above 1023, an instance above 4194303 and no
    // elements.
    bool SetRequest(std::uint16_t objectType, std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                    bool useArrayIndex, std::uint32_t arrayIndex, const BACnetAbstractSyntaxType& elements) {
        Reset();
        if (elements.GetNumberOfObjects() == 0 || !this->SetAddress(objectType, objectInstance, propertyIdentifier,
                                                                    useArrayIndex, arrayIndex, BACNET_LOG_SITE)) {
            BACNET_LOG_ERROR("Failed to set the list element request");
            return false;
        }
        elements_ = elements;
        this->SetValid(elements_.GetNumberOfObjects() == elements.GetNumberOfObjects());
        return this->IsValid();
    }

    std::uint16_t GetObjectType() const { return this->objectIdentifier_.GetObjectType(); }
    std::uint32_t GetObjectInstance() const { return this->objectIdentifier_.GetObjectInstance(); }
    const BACnetAbstractSyntaxType& GetListOfElements() const { return elements_; }

private:
    BACnetAbstractSyntaxType elements_;
};

struct BACnetAddListElementNames {
    static constexpr const char* kName = "AddListElementRequest";
    static constexpr const char* kExpectedElements =
        "Expected context tag 3 (listOfElements) in AddListElement-Request";
    static constexpr const char* kInvalid = "Invalid BACnetAddListElementRequest object";
};
struct BACnetRemoveListElementNames {
    static constexpr const char* kName = "RemoveListElementRequest";
    static constexpr const char* kExpectedElements =
        "Expected context tag 3 (listOfElements) in RemoveListElement-Request";
    static constexpr const char* kInvalid = "Invalid BACnetRemoveListElementRequest object";
};

using BACnetAddListElementRequest =
    BACnetListElementRequestOf<BACnetStackDatatype::kAddListElementRequest,
                               BACnetConfirmedServiceChoice::kAddListElement, BACnetAddListElementNames>;
using BACnetRemoveListElementRequest =
    BACnetListElementRequestOf<BACnetStackDatatype::kRemoveListElementRequest,
                               BACnetConfirmedServiceChoice::kRemoveListElement, BACnetRemoveListElementNames>;

}  // namespace ZyrBACnetStack
