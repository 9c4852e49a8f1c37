#pragma once

#include <cstdint>
#include <string>

namespace ZyrBench {

// The set-up guide's file inspector request as the page sends it: POST
// /api/inspect?name=<fileName> with the file as its body, to a hub's web
// interface on 127.0.0.1:port, with the operator's set-up key.
std::string InspectorRequestText(std::uint16_t port, const std::string& setupKey, const std::string& fileName,
                                 const std::string& file);

// True for the statuses with which the hub refuses an inspection for want
// of a proof the request does not carry (401, 403).
bool InspectorRefused(int status);

}  // namespace ZyrBench
