#pragma once

#include <cstdint>
#include <string>

namespace ZyrSc {

enum class CheckState : std::uint32_t { Pass = 0, Warn = 1, Fail = 2 };

// One finding of the health checklist.
struct HealthCheck {
    std::string id;
    std::string name;
    CheckState state = CheckState::Pass;
    std::string detail;   // what was found
    std::string fix;      // what to do; empty when nothing
    std::string fixLink;  // a path into the set-up page or a download address
    std::string fixLinkText;
};

}  // namespace ZyrSc
