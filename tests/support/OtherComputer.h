#pragma once

#include <string>
#include <vector>

#include "tests/support/TestTlsStream.h"

namespace ZyrTest {

// Another computer: a network namespace of the test's own, joined to this
// one by a veth pair on a /30 of its own (chosen by the process id, so that
// test programs run side by side do not share it), removed with the object.
// Needs root and ip(8); Ready says whether it was made.
class OtherComputer {
public:
    OtherComputer();
    ~OtherComputer();
    OtherComputer(const OtherComputer&) = delete;
    OtherComputer& operator=(const OtherComputer&) = delete;

    bool Ready() const { return ready_; }
    // This computer's address on the link, and the other computer's.
    const std::string& HubAddress() const { return hubAddress_; }
    const std::string& OwnAddress() const { return ownAddress_; }
    // curl inside the namespace, while `pump` services the server; its output (the status code last).
    std::string Curl(const std::vector<std::string>& arguments, const TestPump& pump) const;

private:
    static bool Run(const std::vector<std::string>& arguments);

    std::string name_;
    std::string link_;
    std::string hubAddress_;
    std::string ownAddress_;
    bool ready_ = false;
};

}  // namespace ZyrTest
