#pragma once

#include <string>

#include "hub/web/HttpResponse.h"

namespace ZyrSc {

// A JSON answer of the web APIs: the status, "application/json", the body,
// and ("cache-control", "no-store") after the headers already there.
void SendJson(HttpResponse& response, int status, std::string body);

}  // namespace ZyrSc
