#pragma once

#include "stack/db/BACnetStackObjectState.h"
#include "stack/encoding/BACnetPrimitiveCharSTRING.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/enums/BACnetFaultFileProgramEnumerations.h"

#include <cstdint>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetStackErrorContainer;
struct BACnetStackCallbackTable;

// The run-time state of a Program object: Program_State
// (BACnetProgramState), the pending Program_Change request
// (BACnetProgramRequest, ready when none), Reason_For_Halt
// (BACnetProgramError), Description_Of_Halt, Instance_Of and
// Out_Of_Service. A Program_Change written by a client goes to the host's
// CallbackProgramChange when it has one; a request the host does not take is
// carried out here on the state machine of the program.
class BACnetStackProgram : public BACnetStackObjectState {
    BACNET_LOG_CLASS(BACnetStackProgram)
public:
    BACnetStackProgram();
    ~BACnetStackProgram() override = default;

    // Idle, no request pending, reason normal, empty texts, out of service.
    void Reset();

    // The properties the program holds, with the three-way answer of the
    // device's state objects: true with the value appended; false with the
    // refusal stored; false with nothing stored for a property it does not
    // hold.
    bool GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) const;
    // Program_Change is the one property a client writes; the others the
    // program holds are refused with write-access-denied.
    bool SetProperty(std::uint32_t deviceInstance, std::uint32_t objectInstance, std::uint32_t propertyIdentifier,
                     bool useArrayIndex, std::uint32_t arrayIndex, const BACnetStackCallbackTable* callbacks,
                     BACnetStackErrorContainer* errorContainer, const BACnetAbstractSyntaxType* value);

    std::uint8_t GetProgramState() const { return programState_; }
    std::uint8_t GetProgramChange() const { return programChange_; }
    std::uint8_t GetReasonForHalt() const { return reasonForHalt_; }
    const BACnetPrimitiveCharSTRING& GetDescriptionOfHalt() const { return descriptionOfHalt_; }
    const BACnetPrimitiveCharSTRING& GetInstanceOf() const { return instanceOf_; }
    bool IsOutOfService() const { return outOfService_; }

    // For the stack's own user, which runs the program: its state, a halt
    // with its reason and description, the request it has carried out (back
    // to ready), and what the program is an instance of.
    void SetProgramState(std::uint8_t state) { programState_ = state; }
    void SetHalt(std::uint8_t reason, const BACnetPrimitiveCharSTRING& description);
    void SetProgramChange(std::uint8_t request) { programChange_ = request; }
    void SetInstanceOf(const BACnetPrimitiveCharSTRING& instanceOf) { instanceOf_ = instanceOf; }
    void SetOutOfService(bool outOfService) { outOfService_ = outOfService; }

private:
    // The state `request` leads to from `state`; `state` when it changes
    // nothing.
    static std::uint8_t NextState(std::uint8_t state, std::uint8_t request);

    std::uint8_t programState_ = BACnetProgramState::kIdle;
    std::uint8_t programChange_ = BACnetProgramRequest::kReady;
    std::uint8_t reasonForHalt_ = BACnetProgramError::kNormal;
    BACnetPrimitiveCharSTRING descriptionOfHalt_;
    BACnetPrimitiveCharSTRING instanceOf_;
    bool outOfService_ = true;
};

}  // namespace ZyrBACnetStack
