#include "stack/datatypes/BACnetPropertyStates.h"

#include "stack/datatypes/BACnetChosenArm.h"
#include "stack/datatypes/BACnetHeldValues.h"
#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/datatypes/BACnetMemberValues.h"
#include "stack/encoding/BACnetPrimitiveBOOL.h"
#include "stack/encoding/BACnetPrimitiveINT.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetTag.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"
#include "stack/enums/BACnetAccessControlEnumerations.h"
#include "stack/enums/BACnetAuthenticationEnumerations.h"
#include "stack/enums/BACnetDeviceEnumerations.h"
#include "stack/enums/BACnetDoorShedStructureEnumerations.h"
#include "stack/enums/BACnetEngineeringUnits.h"
#include "stack/enums/BACnetEventEnumerations.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"
#include "stack/enums/BACnetLifeSafetyEnumerations.h"
#include "stack/enums/BACnetLiftEscalatorEnumerations.h"
#include "stack/enums/BACnetLightingColorTimerEnumerations.h"
#include "stack/enums/BACnetNetworkEnumerations.h"

#include <new>
#include <type_traits>

namespace ZyrBACnetStack {

BACNET_DEFINE_SEQUENCE_OF(BACnetPropertyStates);

namespace {

using Arm = BACnetPropertyStates::Arm;

bool IsVendorArm(std::uint32_t arm) {
    return arm >= BACnetPropertyStates::kFirstVendorArm && arm <= BACnetPropertyStates::kLastVendorArm;
}

bool IsScStateArm(std::uint32_t arm) {
    return arm == BACnetPropertyStates::kScConnectionState || arm == BACnetPropertyStates::kScHubConnectorState;
}

// What an arm holds: whether it is held at all, and whether as an
// enumeration (so is every arm that is not held).
struct ArmClass {
    bool held;
    bool enumeration;
};

ArmClass ClassOf(std::uint32_t arm) {
    switch (arm) {
#define BACNET_PROPERTY_STATE(identifier, number, Class, name) \
    case number:                                               \
        return {true, std::is_base_of_v<BACnetPrimitiveENUM, Class>};
#include "stack/datatypes/BACnetPropertyStates.def"
#undef BACNET_PROPERTY_STATE
        default:
            return {IsVendorArm(arm), true};
    }
}

// A new, empty value of a held arm; null for another arm or when memory
// runs out.
BACnetObjectBase* NewArmValue(std::uint32_t arm) {
    switch (arm) {
#define BACNET_PROPERTY_STATE(identifier, number, Class, name) \
    case number:                                               \
        return new (std::nothrow) Class();
#include "stack/datatypes/BACnetPropertyStates.def"
#undef BACNET_PROPERTY_STATE
        default:
            return IsVendorArm(arm) ? new (std::nothrow) BACnetPrimitiveENUM() : nullptr;
    }
}

// The element name of a held arm; null for another arm and the extended
// value.
const char* ArmName(std::uint32_t arm) {
    switch (arm) {
#define BACNET_PROPERTY_STATE(identifier, number, Class, name) \
    case number:                                               \
        return name;
#include "stack/datatypes/BACnetPropertyStates.def"
#undef BACNET_PROPERTY_STATE
        default:
            return IsVendorArm(arm) ? "VendorProprietaryValue" : nullptr;
    }
}

// The context tag of a held primitive: its arm, which for a BACnet/SC
// state does not fit a tag and keeps its low eight bits.
std::uint8_t ArmTag(std::uint32_t arm) {
    return static_cast<std::uint8_t>(arm & 0xFF);
}

}  // namespace

BACnetPropertyStates::BACnetPropertyStates(const BACnetPropertyStates& other) : BACnetPropertyStates() {
    *this = other;
}

BACnetPropertyStates& BACnetPropertyStates::operator=(const BACnetPropertyStates& other) {
    if (this == &other) {
        return *this;
    }
    arm_ = other.arm_;
    const bool complete = CopyHeldValue(value_, other.value_.get());
    if (!complete) {
        BACNET_LOG_ERROR_IN("operator =", "failed to clone value");
    }
    SetValid(other.IsValid() && complete);
    return *this;
}

BACnetPrimitiveENUM* BACnetPropertyStates::CreateEnumeratedPropertyState(std::uint32_t type) {
    const ArmClass armClass = ClassOf(type);
    if (!armClass.held || !armClass.enumeration) {
        BACNET_LOG_ERROR("PANIC: Not Yet Implemented. Please contact Brenvik if extended PropertyStates are required");
        return nullptr;
    }
    return static_cast<BACnetPrimitiveENUM*>(NewArmValue(type));
}

void BACnetPropertyStates::Hold(std::uint32_t arm, BACnetObjectBase* value) {
    arm_ = arm;
    value_.reset(value);
    SetValid(true);
}

bool BACnetPropertyStates::SetBooleanValue(bool value) {
    Reset();
    auto* boolean = new (std::nothrow) BACnetPrimitiveBOOL();
    if (boolean == nullptr) {
        return false;
    }
    boolean->SetContextTag(ArmTag(kBooleanValue));
    boolean->SetValue(value);
    Hold(kBooleanValue, boolean);
    return true;
}

bool BACnetPropertyStates::SetUnsignedIntegerValue(std::uint32_t value) {
    Reset();
    auto* number = new (std::nothrow) BACnetPrimitiveUINT();
    if (number == nullptr) {
        return false;
    }
    number->SetContextTag(ArmTag(kUnsignedValue));
    number->SetValue(value);
    Hold(kUnsignedValue, number);
    return true;
}

bool BACnetPropertyStates::SetEnumeratedValue(std::uint32_t type, std::uint32_t value) {
    Reset();
    std::unique_ptr<BACnetPrimitiveENUM> state(CreateEnumeratedPropertyState(type));
    if (state == nullptr) {
        BACNET_LOG_ERROR("not enough memory to create enumeratedValue for type=[%u]", static_cast<unsigned>(type));
        return false;
    }
    // A BACnet/SC state of the factor or more would be read back as another arm.
    state->SetContextTag(ArmTag(type));
    if ((IsScStateArm(type) && value >= kExtendedFactor) || !state->SetValue(value)) {
        BACNET_LOG_ERROR("failed to set the value");
        return false;
    }
    Hold(type, state.release());
    return true;
}

std::uint16_t BACnetPropertyStates::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                           BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder decoder(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!decoder.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    BACnetTag tag;
    if (!PeekChoiceTag(decoder, tag, "Failed to decode tag", BACnetRejectReasonCode::kOther)) {
        return 0;
    }
    std::uint32_t arm = tag.GetTagNumber();
    // An arm that is not held is refused by CreateEnumeratedPropertyState.
    std::unique_ptr<BACnetObjectBase> value(ClassOf(arm).enumeration ? CreateEnumeratedPropertyState(arm)
                                                                     : NewArmValue(arm));
    if (value == nullptr) {
        BACNET_LOG_ERROR("Failed to create the propertyState for type=[%u]", static_cast<unsigned>(arm));
        decoder.Errors()->SetReject(BACnetRejectReasonCode::kOther);
        return 0;
    }
    if (!decoder.Required(*value, tag.GetTagNumber(), "Failed to decode the propertyState")) {
        return 0;
    }
    if (arm == kExtendedValue) {
        const std::uint32_t extended = static_cast<const BACnetPrimitiveUINT&>(*value).GetValue();
        const std::uint32_t extendedArm = extended / kExtendedFactor;
        if (IsScStateArm(extendedArm)) {
            std::unique_ptr<BACnetPrimitiveENUM> state(static_cast<BACnetPrimitiveENUM*>(NewArmValue(extendedArm)));
            if (state == nullptr) {
                BACNET_LOG_ERROR("Out of memory");
                decoder.Errors()->SetAbort(BACnetAbortReasonCode::kOutOfResources);
                return 0;
            }
            state->SetContextTag(ArmTag(extendedArm));
            state->SetValue(extended - extendedArm * kExtendedFactor);
            value = std::move(state);
            arm = extendedArm;
        }
    }
    Hold(arm, value.release());
    return decoder.Consumed();
}

BACnetPrimitiveUINT BACnetPropertyStates::ComposeExtendedValue() const {
    const auto* state = dynamic_cast<const BACnetPrimitiveENUM*>(value_.get());
    BACnetPrimitiveUINT composed;
    composed.SetContextTag(ArmTag(kExtendedValue));
    composed.SetValue(arm_ * kExtendedFactor + (state != nullptr ? state->GetValue() : 0));
    return composed;
}

std::uint16_t BACnetPropertyStates::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                           BACnetStackErrorContainer* errorContainer) const {
    using Record = BACnetMemberEncoder::FailureRecord;
    BACnetMemberEncoder encoder(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!encoder.CheckArguments(IsValid() && value_ != nullptr, "Invalid PropertyStates object")) {
        return 0;
    }
    const bool encoded =
        IsScStateArm(arm_)
            ? encoder.Context(ComposeExtendedValue(), ArmTag(kExtendedValue),
                              "Failed to encode the composed extendedValue propertyState", Record::kKeepMemberRecord)
            : encoder.Context(*value_, ArmTag(arm_), "Failed to encode propertyState", Record::kKeepMemberRecord);
    return encoded ? encoder.Written() : 0;
}

std::uint16_t BACnetPropertyStates::GetEncodedLength() const {
    if (value_ == nullptr) {
        return 0;
    }
    return IsScStateArm(arm_) ? ComposeExtendedValue().GetEncodedLength() : value_->GetEncodedLength();
}

void BACnetPropertyStates::Reset() {
    arm_ = kBooleanValue;
    value_.reset();
    BACnetObjectBase::Reset();
}

bool BACnetPropertyStates::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameValue(*this, other);
    return same != nullptr && same->arm_ == arm_ && IsSameHeldValue(value_.get(), same->value_.get());
}

bool BACnetPropertyStates::GetElements(RenderableElementList& elements) const {
    if (arm_ == kExtendedValue) {
        BACNET_LOG_ERROR(
            "PANIC: Not Yet Implemented. Please contact Brenvik if the extendValues feature is required, "
            "type=[%u]",
            static_cast<unsigned>(arm_));
        return false;
    }
    const char* name = ArmName(arm_);
    if (name == nullptr) {
        BACNET_LOG_ERROR("Invalid propertyStates type=[%u]", static_cast<unsigned>(arm_));
        return false;
    }
    if (value_ != nullptr) {
        RenderableValue::AddElement(elements, value_.get(), "", static_cast<std::uint16_t>(arm_), name);
    }
    return true;
}

}  // namespace ZyrBACnetStack
