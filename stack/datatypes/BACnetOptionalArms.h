#pragma once

#include "stack/encoding/BACnetObjectBase.h"
#include "stack/encoding/BACnetPrimitiveNULL.h"
#include "stack/encoding/BACnetValue.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ZyrBACnetStack {

// What the NULL-or-value wrappers that keep their arm in a choice octet
// share: the choice, an application NULL and a `Value`, which writes
// `kValueBrackets` octets of tags around it; their reset and length; and
// their class name, which their messages and their type name are made of.
// `Derived` declares its log scope with BACNET_OPTIONAL_WRAPPER_MEMBERS.
template <class Derived, std::uint8_t kDatatype, class Value, std::uint16_t kValueBrackets>
class BACnetOptionalArms : public BACnetValue<Derived, kDatatype> {
public:
    enum Choice : std::uint8_t { kNull = 0, kValue = 1, kNone = 255 };

    // What Encode writes: the chosen arm's length, 0 without an arm.
    std::uint16_t GetEncodedLength() const override {
        switch (choice_) {
            case kNull:
                return null_.GetEncodedLength();
            case kValue:
                return static_cast<std::uint16_t>(value_.GetEncodedLength() + kValueBrackets);
            default:
                return 0;
        }
    }
    void Reset() override {
        choice_ = kNone;
        null_.Reset();
        value_.Reset();
        BACnetObjectBase::Reset();
    }

    // The class name without "BACnet".
    std::string GetName() const override { return std::string(std::string_view(ClassName()).substr(6)); }

    std::uint8_t GetChoice() const { return choice_; }
    const BACnetPrimitiveNULL& GetNull() const { return null_; }
    const Value& GetValue() const { return value_; }

protected:
    BACnetOptionalArms() { BACnetOptionalArms::Reset(); }
    // A copy whose value arm could not be copied whole (a value of any
    // datatype, when memory runs out) is not valid.
    BACnetOptionalArms(const BACnetOptionalArms& other)
        : BACnetValue<Derived, kDatatype>(other), choice_(other.choice_), null_(other.null_), value_(other.value_) {
        this->SetValid(other.IsValid() && (choice_ != kValue || value_.IsValid()));
    }
    BACnetOptionalArms& operator=(const BACnetOptionalArms&) = delete;
    ~BACnetOptionalArms() override = default;

    // "BACnet...", the class name within the log scope "ZyrBACnetStack::BACnet...".
    static const char* ClassName() { return Derived::kLogScope + std::string_view("ZyrBACnetStack::").size(); }

    std::uint8_t choice_ = kNone;
    BACnetPrimitiveNULL null_;
    Value value_;
};

}  // namespace ZyrBACnetStack

// The members every NULL-or-value wrapper declares: its log scope (which
// names it in its messages), the element name of its value arm and the
// message logged when that arm does not decode.
#define BACNET_OPTIONAL_WRAPPER_MEMBERS(Class, elementName, decodeFailureText) \
    BACNET_LOG_CLASS(Class)                                                    \
    friend Inherited::Arms;                                                    \
    friend Inherited;                                                          \
                                                                               \
public:                                                                        \
    static constexpr const char* kValueElementName = elementName;              \
    static constexpr const char* kValueDecodeFailureText = decodeFailureText;
