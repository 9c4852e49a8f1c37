#pragma once

#include <string>
#include <vector>

#include "tests/support/TestTlsStream.h"

namespace ZyrTest {

// Another computer: a network namespace of the test's own, joined to this
// one by a veth pair on a /30 of its own, removed with the object. Needs
// root and ip(8); Ready says whether it was made.
class OtherComputer {
public:
    static constexpr const char* kHubAddress = "10.253.41.1";
    static constexpr const char* kOwnAddress = "10.253.41.2";

    OtherComputer();
    ~OtherComputer();
    OtherComputer(const OtherComputer&) = delete;
    OtherComputer& operator=(const OtherComputer&) = delete;

    bool Ready() const { return ready_; }
    // curl inside the namespace, while `pump` services the server; its output (the status code last).
    std::string Curl(const std::vector<std::string>& arguments, const TestPump& pump) const;

private:
    static bool Run(const std::vector<std::string>& arguments);

    std::string name_;
    std::string link_;
    bool ready_ = false;
};

}  // namespace ZyrTest
