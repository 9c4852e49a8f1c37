/*
 * Stamps out the confirmed and the unconfirmed request from one service template, pairing it in
 * each case with a service base, a datatype, a service choice and a struct of names. The structs
 * hold no run-time state: the template reads their static members at compile time. Through them
 * the log texts differ, and so does the outcome of decoding a body that breaks the notify-type
 * rule.
 */
#pragma once

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"
#include "stack/parameters/BACnetEventNotificationService.h"
#include "stack/parameters/BACnetUnconfirmedServiceRequest.h"

namespace ZyrBACnetStack {

// ConfirmedEventNotification-Request and UnconfirmedEventNotification-
// Request (ANSI/ASHRAE 135 clause 21): the shared event-notification body.
struct BACnetConfirmedEventNotificationNames {
    static constexpr const char* kName = "ConfirmedEventNotificationRequest";
    static constexpr const char* kInvalid = "Invalid BACnetConfirmedEventNotificationRequest object";
    // SetRequest logs this text when the body refuses its arguments, then resets the request and
    // returns false.
    static constexpr const char* kSetFailure = "failed to set the eventNotificationRequest";
    // Selects the `if constexpr` branch of Decode that records a reject and returns 0 for a body
    // that breaks the rule.
    static constexpr bool kConfirmed = true;
};
struct BACnetUnconfirmedEventNotificationNames {
    static constexpr const char* kName = "UnconfirmedEventNotificationRequest";
    static constexpr const char* kInvalid = "Invalid BACnetUnconfirmedEventNotificationRequest object";
    static constexpr const char* kSetFailure = "Failed to set the eventNotificationRequest";
    // With false, Decode still returns the length used when the rule is broken, so a nonzero
    // result does not mean that the request is valid; ask IsValid as well.
    static constexpr bool kConfirmed = false;
};

using BACnetConfirmedEventNotificationRequest = BACnetEventNotificationService<
    BACnetConfirmedServiceRequest, BACnetStackDatatype::kConfirmedEventNotificationRequest,
    BACnetConfirmedServiceChoice::kConfirmedEventNotification, BACnetConfirmedEventNotificationNames>;
using BACnetUnconfirmedEventNotificationRequest = BACnetEventNotificationService<
    BACnetUnconfirmedServiceRequest, BACnetStackDatatype::kUnconfirmedEventNotificationRequest,
    BACnetUnconfirmedServiceChoice::kUnconfirmedEventNotification, BACnetUnconfirmedEventNotificationNames>;

}  // namespace ZyrBACnetStack
