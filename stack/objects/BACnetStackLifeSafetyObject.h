#pragma once

#include "stack/objects/BACnetStackObjectState.h"

#include <cstdint>

namespace ZyrBACnetStack {

// The run-time record of a Life Safety Point, and the part a Life Safety
// Zone shares with it: Present_Value and Tracking_Value (BACnetLifeSafetyState,
// 0 quiet), Mode (BACnetLifeSafetyMode) and Operation_Expected
// (BACnetLifeSafetyOperation), with whether Operation_Expected was given.
class BACnetStackLifeSafetyObject : public BACnetStackObjectState {
public:
    BACnetStackLifeSafetyObject() = default;
    ~BACnetStackLifeSafetyObject() override = default;

    std::uint32_t GetPresentValue() const { return presentValue_; }
    void SetPresentValue(std::uint32_t state) { presentValue_ = state; }
    std::uint32_t GetTrackingValue() const { return trackingValue_; }
    void SetTrackingValue(std::uint32_t state) { trackingValue_ = state; }
    std::uint32_t GetMode() const { return mode_; }
    void SetMode(std::uint32_t mode) { mode_ = mode; }
    bool IsOperationExpectedSet() const { return operationExpectedSet_; }
    std::uint32_t GetOperationExpected() const { return operationExpected_; }
    void SetOperationExpected(std::uint32_t operation) {
        operationExpected_ = operation;
        operationExpectedSet_ = true;
    }

private:
    std::uint32_t presentValue_ = 0;
    std::uint32_t trackingValue_ = 0;
    std::uint32_t mode_ = 0;
    std::uint32_t operationExpected_ = 0;
    bool operationExpectedSet_ = false;
};

}  // namespace ZyrBACnetStack
