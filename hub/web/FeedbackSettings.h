#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace ZyrSc {

// What the feedback sender sends with and to; copied into each send.
struct FeedbackSettings {
    std::string endpoint;    // <update base URL>/feedback; empty: feedback is off
    std::string signingKey;  // the configured secret; empty: feedback is off. Never sent, shown or logged.
    std::string version;     // this hub's
    std::string userAgent;
    std::uint32_t timeoutMs = 15000;
    std::function<std::string()> buildReport;     // the diagnostic report; may be empty
    std::function<std::string()> buildAboutJson;  // the About document; may be empty
};

// One accepted message and what became of it.
struct FeedbackMessage {
    std::uint64_t id = 0;  // 1, 2, 3, ... in order of acceptance
    std::string state;     // "sending", then "sent" or "failed"
    std::string detail;    // the outcome in words; empty while sending
    std::string from;      // the sender's address
    std::uint64_t bytes = 0;
    bool diagnostics = false;
    bool reported = false;  // the outcome has been logged
};

}  // namespace ZyrSc
