/*
 * Defines the confirmed and the unconfirmed COV notification request as two aliases of one
 * template. Each alias joins a service base, the shared body BACnetCOVNotificationRequest, a
 * datatype, a service choice and a struct of texts, so a change to the body changes both requests.
 * The structs hold nothing but compile-time text and need no instance.
 */
#pragma once

#include "stack/encoding/BACnetStackDatatype.h"
#include "stack/enums/BACnetServiceNames.h"
#include "stack/parameters/BACnetCOVNotificationRequest.h"
#include "stack/parameters/BACnetConfirmedServiceRequest.h"
#include "stack/parameters/BACnetServiceRequestWithBody.h"
#include "stack/parameters/BACnetUnconfirmedServiceRequest.h"

namespace ZyrBACnetStack {

// ConfirmedCOVNotification-Request and UnconfirmedCOVNotification-Request
// (ANSI/ASHRAE 135 clause 21): the shared body, built from (subscriber
// process identifier, initiating device instance, monitored object type and
// instance, time remaining).
struct BACnetConfirmedCOVNotificationNames {
    static constexpr const char* kName = "ConfirmedCovNotificationRequest";
    static constexpr const char* kClass = "BACnetConfirmedCOVNotificationRequest";
    static constexpr const char* kSetFailure = "Failed to set the confirmed cov notification request";
    // The unconfirmed struct has the same text here, so this message alone does not show which of
    // the two requests failed; kName, kClass and kSetFailure do differ.
    static constexpr const char* kDecodeFailure = "Failed to decode the cov notification request";
    static constexpr const char* kInvalid = "Invalid BACnetConfirmedCOVNotificationRequest object";
};
// Repeats the member names of the confirmed struct because the same template takes either struct
// as its last argument. A member that the template reads by name has to exist in both.
struct BACnetUnconfirmedCOVNotificationNames {
    static constexpr const char* kName = "UnconfirmedCovNotificationRequest";
    static constexpr const char* kClass = "BACnetUnconfirmedCOVNotificationRequest";
    static constexpr const char* kSetFailure = "Failed to set the cov notification request";
    static constexpr const char* kDecodeFailure = "Failed to decode the cov notification request";
    static constexpr const char* kInvalid = "Invalid BACnetUnconfirmedCOVNotificationRequest object";
};

using BACnetConfirmedCOVNotificationRequest = BACnetServiceRequestWithBody<
    BACnetConfirmedServiceRequest, BACnetCOVNotificationRequest, BACnetStackDatatype::kConfirmedCOVNotificationRequest,
    BACnetConfirmedServiceChoice::kConfirmedCovNotification, BACnetConfirmedCOVNotificationNames>;
using BACnetUnconfirmedCOVNotificationRequest =
    BACnetServiceRequestWithBody<BACnetUnconfirmedServiceRequest, BACnetCOVNotificationRequest,
                                 BACnetStackDatatype::kUnconfirmedCOVNotificationRequest,
                                 BACnetUnconfirmedServiceChoice::kUnconfirmedCovNotification,
                                 BACnetUnconfirmedCOVNotificationNames>;

}  // namespace ZyrBACnetStack
