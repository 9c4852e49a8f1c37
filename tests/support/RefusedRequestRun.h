#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/support/BvlcScTestMessages.h"
#include "tests/support/ScTestDevice.h"

namespace ZyrTest::RefusedRequests {

// Sends every request of the table (RefusedRequestCases.h) from `device` to
// the hub's device (to `to`, or without a Destination VMAC), each followed
// by a ReadProperty probe, and gives a line for every case whose answer was
// not the one expected, or after which the connection ended or carried
// another BVLC-SC message (a BVLC-Result, say). Nothing: every case was
// answered as it should be, over a connection that stayed.
std::vector<std::string> Mismatches(ScTestDevice& device, std::optional<BvlcSc::Vmac> to = std::nullopt);

}  // namespace ZyrTest::RefusedRequests
