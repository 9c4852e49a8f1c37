#pragma once

// Enumerations of authentication and authorization.
// Each class encodes the production of the same name of ANSI/ASHRAE 135
// clause 21; a value without a name renders as an unknown value.

#include "stack/enums/BACnetEnumeration.h"

namespace ZyrBACnetStack {

#define BACNET_ENUMERATION_TABLE "stack/enums/BACnetAuthenticationEnumerations.def"
#include "stack/enums/BACnetEnumerationConstants.h"

// The progress of an authentication at an access point (Authentication_Status).
BACNET_DECLARE_ENUMERATION(BACnetAuthenticationStatus);

// How an access point authorizes (Authorization_Mode).
BACNET_DECLARE_ENUMERATION(BACnetAuthorizationMode);

// A check a credential is exempt from (Authorization_Exemptions).
BACNET_DECLARE_ENUMERATION(BACnetAuthorizationExemption);

// The format of an authentication factor.
BACNET_DECLARE_ENUMERATION(BACnetAuthenticationFactorType);

// Why an authentication factor is disabled.
BACNET_DECLARE_ENUMERATION(BACnetAccessAuthenticationFactorDisable);

// The decision of an authentication.
BACNET_DECLARE_ENUMERATION(BACnetAuthenticationDecision);

// The decision of an authorization.
BACNET_DECLARE_ENUMERATION(BACnetAuthorizationDecision);

// The overall posture of the authorization framework.
BACNET_DECLARE_ENUMERATION(BACnetAuthorizationPosture);

}  // namespace ZyrBACnetStack
