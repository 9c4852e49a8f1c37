#pragma once

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/BACnetSequenceOfBase.h"
#include "stack/encoding/BACnetStackErrorContainer.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/BACnetValue.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/parameters/BACnetParameterSteps.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace ZyrBACnetStack {

// How a field stands in its arm's SEQUENCE.
enum class BACnetParameterFieldForm : std::uint8_t {
    // Always there.
    kRequired,
    // OPTIONAL: present exactly when its valid flag is set. A decoder that
    // meets the field's context tag reads the field and refuses it when it is
    // malformed ("Failed to decode a present <name>", reject reason 4); any
    // other tag, or the end of the octets, leaves it absent.
    kOptional,
    // A required list that renders one element per entry, all under the
    // field's name and context tag.
    kEachEntry,
};

// One field of an arm: the word its log lines name it by ("Failed to decode
// timeDelay"), the name it renders under (empty for none) and its form.
struct BACnetParameterField {
    const char* name;
    const char* renderName;
    BACnetParameterFieldForm form = BACnetParameterFieldForm::kRequired;
};

// An arm of a parameter family: one alternative of BACnetEventParameter,
// BACnetFaultParameter or BACnetNotificationParameters, the SEQUENCE of the
// context-tagged `Fields`, field n under context tag n, each held by value.
// `Base` is the family's arm base with the arm's type number
// (BACnetEventParameterType, BACnetFaultParameterType,
// BACnetNotificationParametersType). `Derived` names its fields in
// `kFields`, one BACnetParameterField each, and declares its log scope and
// name with BACNET_PARAMETER_ARM.
//
// Decode reads the fields alone, from the start of the octets: the opening
// and closing tags of the arm are its holder's (DecodeWithContext). A field
// that fails keeps its record and is logged "Failed to decode <name>"; a
// failed decode leaves the arm reset. An arm is valid after a decode, after
// a copy of a valid arm whose fields all copied, and after UpdateValidity
// found every required field valid; Encode refuses an arm that is not
// valid. A constructed field (any field that is not a primitive) stands
// between an opening and a closing tag of its number, which its encoded
// length counts. Two arms are equal when they are of one class and every
// field is equal, an optional field by its presence and value.
template <class Derived, class Base, class... Fields>
class BACnetParameterArm : public BACnetCloneable<Derived, Base> {
public:
    using Inherited = BACnetParameterArm;
    using Form = BACnetParameterFieldForm;
    static constexpr std::size_t kFieldCount = sizeof...(Fields);

    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override {
        BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE_OF(Derived::kLogScope));
        if (!decoder.CheckArguments("Invalid parameters")) {
            return 0;
        }
        this->Reset();
        if (!DecodeFields(decoder, kIndices) || !static_cast<Derived&>(*this).AcceptDecoded(decoder)) {
            this->Reset();
            return 0;
        }
        if (!RequiredFieldsValid()) {
            BACNET_LOG_ERROR_AT(decoder.Site(), "Decoded an invalid %s", ClassName());
            decoder.Errors()->SetReject(BACnetRejectReasonCode::kOther);
            this->Reset();
            return 0;
        }
        this->SetValid(true);
        return decoder.Consumed();
    }
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override {
        BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE_OF(Derived::kLogScope));
        if (!CheckValueToEncode(encoder, this->IsValid(), ClassName())) {
            return 0;
        }
        return EncodeFields(encoder, kIndices) ? encoder.Written() : 0;
    }
    std::uint16_t GetEncodedLength() const override { return FieldsLength(kIndices); }
    // Not valid, every field reset; a primitive field keeps its context tag,
    // so that a value set into it is written under that tag.
    void Reset() override {
        BACnetObjectBase::Reset();
        ResetFields(kIndices);
    }
    bool IsEqual(const BACnetObjectBase* other) const override {
        const auto* same = AsSameValue(static_cast<const Derived&>(*this), other);
        return same != nullptr && FieldsEqual(*same, kIndices);
    }
    // Each present field under its render name and context tag, with the
    // annotation "context"; a list of the form kEachEntry one element per
    // entry.
    bool GetElements(RenderableElementList& elements) const override {
        AddFieldElements(elements, kIndices);
        return true;
    }

    // The arm becomes valid when every required field is, and not valid
    // otherwise: what makes an arm whose fields were filled directly valid.
    void UpdateValidity() { this->SetValid(RequiredFieldsValid()); }

protected:
    BACnetParameterArm() { BACnetParameterArm::Reset(); }
    // A copy whose fields could not all be copied (a list or a value of any
    // datatype, when memory runs out) is not valid.
    BACnetParameterArm(const BACnetParameterArm& other)
        : BACnetCloneable<Derived, Base>(other), fields_(other.fields_) {
        this->SetValid(other.IsValid() && CopiedWhole(other, kIndices));
    }
    BACnetParameterArm& operator=(const BACnetParameterArm& other) {
        if (this != &other) {
            BACnetCloneable<Derived, Base>::operator=(other);
            fields_ = other.fields_;
            this->SetValid(other.IsValid() && CopiedWhole(other, kIndices));
        }
        return *this;
    }
    ~BACnetParameterArm() override = default;

    // "BACnet...", the class name within the log scope "ZyrBACnetStack::BACnet...".
    static const char* ClassName() { return ClassNameOfScope(Derived::kLogScope); }

    template <std::size_t I>
    const auto& Field() const {
        return std::get<I>(fields_);
    }
    // The field to fill: a primitive field is given its context tag first.
    template <std::size_t I>
    auto& MutableField() {
        auto& field = std::get<I>(fields_);
        if constexpr (IsPrimitive<I>()) {
            field.SetContextTag(static_cast<std::uint8_t>(I));
        }
        return field;
    }

    bool RequiredFieldsValid() const { return RequiredFieldsValid(kIndices); }

    // Appends `element` to the list field I and takes it over; then
    // UpdateValidity. A null element is refused (`nullText`), and so is one
    // that is not valid when `invalidText` is given (it is deleted); both
    // are logged at `site` and give false.
    template <std::size_t I, class Element>
    bool InsertIntoList(Element* element, BACnetLogSite site, const char* nullText, const char* invalidText) {
        if (element == nullptr) {
            BACNET_LOG_ERROR_AT(site, "%s", nullText);
            return false;
        }
        if (invalidText != nullptr && !element->IsValid()) {
            BACNET_LOG_ERROR_AT(site, "%s", invalidText);
            delete element;
            return false;
        }
        if (!std::get<I>(fields_).InsertAndTakeControl(element)) {
            delete element;
            return false;
        }
        UpdateValidity();
        return true;
    }

    // Fills the reference field I with its SetDeviceObjectPropertyReference
    // (`arguments`), then UpdateValidity. A refusal, which leaves the
    // reference not valid, is logged `failureText` at `site` and gives false.
    template <std::size_t I, class... Arguments>
    bool SetReferenceField(BACnetLogSite site, const char* failureText, Arguments... arguments) {
        const bool set = MutableField<I>().SetDeviceObjectPropertyReference(arguments...);
        if (!set) {
            BACNET_LOG_ERROR_AT(site, "%s", failureText);
        }
        UpdateValidity();
        return set;
    }

    // Sets the four flags of the status-flags field I, bit 0 in-alarm to bit
    // 3 out-of-service, then UpdateValidity. A refusal is logged
    // `failureText` at `site` and gives false.
    template <std::size_t I>
    bool SetStatusFlagsField(BACnetLogSite site, const char* failureText, bool inAlarm, bool fault, bool overridden,
                             bool outOfService) {
        const bool bits[] = {inAlarm, fault, overridden, outOfService};
        const bool set = MutableField<I>().SetValue(bits, 4);
        if (!set) {
            BACNET_LOG_ERROR_AT(site, "%s", failureText);
        }
        UpdateValidity();
        return set;
    }

    // Takes a copy of `value` into the field I and deletes `value`; then
    // UpdateValidity. A null value and one that is not valid are refused,
    // logged `refusedText` at `site`, leaving the field as it was; a copy
    // that fails (out of memory) leaves the field not valid and gives false.
    template <std::size_t I, class Value>
    bool TakeValueIntoField(Value* value, BACnetLogSite site, const char* refusedText) {
        const std::unique_ptr<Value> owned(value);
        if (owned == nullptr || !owned->IsValid()) {
            BACNET_LOG_ERROR_AT(site, "%s", refusedText);
            return false;
        }
        auto& field = std::get<I>(fields_);
        field = *owned;
        UpdateValidity();
        return field.IsValid();
    }

    // What a class adds to Decode once every field has decoded: false
    // (logged and recorded by it) refuses the decoding.
    bool AcceptDecoded(BACnetMemberDecoder&) { return true; }

private:
    static constexpr auto kIndices = std::index_sequence_for<Fields...>{};

    template <std::size_t I>
    using FieldType = std::tuple_element_t<I, std::tuple<Fields...>>;
    template <std::size_t I>
    static constexpr bool IsPrimitive() {
        return std::is_base_of_v<BACnetPrimitiveBase, FieldType<I>>;
    }
    template <std::size_t I>
    static constexpr bool IsOptional() {
        return Derived::kFields[I].form == Form::kOptional;
    }

    template <std::size_t... I>
    bool DecodeFields(BACnetMemberDecoder& decoder, std::index_sequence<I...>) {
        return (DecodeField<I>(decoder) && ...);
    }
    template <std::size_t I>
    bool DecodeField(BACnetMemberDecoder& decoder) {
        auto& field = MutableField<I>();
        const auto tagNumber = static_cast<std::uint8_t>(I);
        if (IsOptional<I>()) {
            BACnetTag next;
            if (!decoder.PeekTag(next) || !next.IsContextTag(tagNumber)) {
                return true;
            }
            if (!decoder.Required(field, tagNumber, nullptr)) {
                BACNET_LOG_ERROR_AT(decoder.Site(), "Failed to decode a present %s", Derived::kFields[I].name);
                decoder.Errors()->SetReject(BACnetRejectReasonCode::kInvalidTag);
                return false;
            }
            return true;
        }
        // A constructed field whose opening or closing tag is missing records
        // no reason of its own: that is an invalid tag.
        if (!decoder.Required(field, tagNumber, nullptr, BACnetRejectReasonCode::kInvalidTag)) {
            BACNET_LOG_ERROR_AT(decoder.Site(), "Failed to decode %s", Derived::kFields[I].name);
            return false;
        }
        return true;
    }

    template <std::size_t... I>
    bool EncodeFields(BACnetMemberEncoder& encoder, std::index_sequence<I...>) const {
        return (EncodeField<I>(encoder) && ...);
    }
    template <std::size_t I>
    bool EncodeField(BACnetMemberEncoder& encoder) const {
        const auto& field = std::get<I>(fields_);
        if (IsOptional<I>() && !field.IsValid()) {
            return true;
        }
        if (!encoder.Context(field, static_cast<std::uint8_t>(I), nullptr,
                             BACnetMemberEncoder::FailureRecord::kKeepMemberRecord)) {
            BACNET_LOG_ERROR_AT(encoder.Site(), "Failed to encode %s", Derived::kFields[I].name);
            return false;
        }
        return true;
    }

    template <std::size_t... I>
    std::uint16_t FieldsLength(std::index_sequence<I...>) const {
        return static_cast<std::uint16_t>((std::size_t{0} + ... + FieldLength<I>()));
    }
    template <std::size_t I>
    std::size_t FieldLength() const {
        const auto& field = std::get<I>(fields_);
        if (IsOptional<I>() && !field.IsValid()) {
            return 0;
        }
        if constexpr (IsPrimitive<I>()) {
            return field.GetEncodedLength();
        } else {
            // The opening and the closing tag, one octet each below tag 15.
            return std::size_t{field.GetEncodedLength()} + 2;
        }
    }

    template <std::size_t... I>
    void ResetFields(std::index_sequence<I...>) {
        (ResetField<I>(), ...);
    }
    // An optional field is absent after Reset, also one whose class is
    // valid when reset (a list).
    template <std::size_t I>
    void ResetField() {
        auto& field = std::get<I>(fields_);
        field.Reset();
        if (IsOptional<I>()) {
            field.SetValid(false);
        }
        static_cast<void>(MutableField<I>());
    }

    template <std::size_t... I>
    bool FieldsEqual(const Derived& other, std::index_sequence<I...>) const {
        return (FieldEqual<I>(other) && ...);
    }
    template <std::size_t I>
    bool FieldEqual(const Derived& other) const {
        const auto& field = std::get<I>(fields_);
        const auto& otherField = other.template Field<I>();
        if (IsOptional<I>()) {
            return IsSameOptionalMember(field, otherField);
        }
        return field.IsEqual(&otherField);
    }

    // Whether every field is as valid as the field of `other` it was copied from.
    template <std::size_t... I>
    bool CopiedWhole(const BACnetParameterArm& other, std::index_sequence<I...>) const {
        return ((std::get<I>(fields_).IsValid() == std::get<I>(other.fields_).IsValid()) && ...);
    }
    template <std::size_t... I>
    bool RequiredFieldsValid(std::index_sequence<I...>) const {
        return ((IsOptional<I>() || std::get<I>(fields_).IsValid()) && ...);
    }

    template <std::size_t... I>
    void AddFieldElements(RenderableElementList& elements, std::index_sequence<I...>) const {
        (AddFieldElement<I>(elements), ...);
    }
    template <std::size_t I>
    void AddFieldElement(RenderableElementList& elements) const {
        const auto& field = std::get<I>(fields_);
        const BACnetParameterField& info = Derived::kFields[I];
        const auto tagNumber = static_cast<std::uint8_t>(I);
        if (IsOptional<I>() && !field.IsValid()) {
            return;
        }
        if constexpr (std::is_base_of_v<BACnetSequenceOfBase, FieldType<I>>) {
            if (info.form == Form::kEachEntry) {
                for (std::size_t entry = 0; entry < field.GetNumberOfElements(); ++entry) {
                    AddContextElement(elements, *field.GetElementAtOffset(entry), info.renderName, tagNumber);
                }
                return;
            }
        }
        AddContextElement(elements, field, info.renderName, tagNumber);
    }

    std::tuple<Fields...> fields_;
};

}  // namespace ZyrBACnetStack

// What every arm declares first in its class body: its log scope (which
// names it in its messages) and the text GetName gives.
#define BACNET_PARAMETER_ARM(Class, armName) \
    BACNET_LOG_CLASS(Class)                  \
    friend Inherited;                        \
                                             \
public:                                      \
    std::string GetName() const override {   \
        return armName;                      \
    }

// The accessors of field `index` of an arm, `Accessor()`: const, the field to
// read; otherwise the field to fill.
#define BACNET_PARAMETER_FIELD(Accessor, index)      \
    const auto& Accessor() const {                   \
        return this->template Field<index>();        \
    }                                                \
    auto& Accessor() {                               \
        return this->template MutableField<index>(); \
    }
