#pragma once

#include <string>

#include "hub/log/ScEventRing.h"

namespace ZyrSc {

// The event as a JSON object: sequence, time, kind, address, subject, issuer, detail.
std::string ScEventToJson(const ScEvent& event);

}  // namespace ZyrSc
