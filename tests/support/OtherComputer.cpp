/*
 * Builds a network namespace and a veth pair by running ip(8) step by step, and runs curl inside
 * it against a server that the calling thread keeps serving. Names and addresses derive from the
 * process id, and the destructor removes both by the same names.
 */
#include "tests/support/OtherComputer.h"

#include <unistd.h>

#include <chrono>
#include <future>
#include <optional>

#include "tests/support/HubProcess.h"

namespace ZyrTest {

namespace {

// The n-th /30 of 10.253.0.0/16, host `host` (1 or 2) of it.
std::string LinkAddress(unsigned block, unsigned host) {
    // Each block spans four addresses: block 300 with host 1 gives 1201, which is 10.253.4.177.
    // Blocks stay below 16384, so the third number cannot pass 255.
    const unsigned low = block * 4 + host;
    return "10.253." + std::to_string(low >> 8) + "." + std::to_string(low & 0xFF);
}

}  // namespace

OtherComputer::OtherComputer()
    : name_("zyrweb" + std::to_string(::getpid())),
      link_("zw" + std::to_string(::getpid() % 100000)),
      hubAddress_(LinkAddress(static_cast<unsigned>(::getpid()) % 16384, 1)),
      ownAddress_(LinkAddress(static_cast<unsigned>(::getpid()) % 16384, 2)) {
    // The first failing step ends the chain and leaves ready_ false. The "b" end moves into the
    // namespace before it gets its address, because a move between namespaces drops the addresses
    // set on an interface.
    ready_ = Run({"netns", "add", name_}) &&
             Run({"link", "add", link_ + "a", "type", "veth", "peer", "name", link_ + "b"}) &&
             Run({"link", "set", link_ + "b", "netns", name_}) &&
             Run({"addr", "add", hubAddress_ + "/30", "dev", link_ + "a"}) && Run({"link", "set", link_ + "a", "up"}) &&
             Run({"netns", "exec", name_, "ip", "addr", "add", ownAddress_ + "/30", "dev", link_ + "b"}) &&
             Run({"netns", "exec", name_, "ip", "link", "set", link_ + "b", "up"});
}

OtherComputer::~OtherComputer() {
    // Deleting one end of a veth pair removes the other too. Both commands also run after a
    // partial setup, and their results are ignored.
    Run({"link", "del", link_ + "a"});
    Run({"netns", "del", name_});
}

std::string OtherComputer::Curl(const std::vector<std::string>& arguments, const TestPump& pump) const {
    std::vector<std::string> command{"netns", "exec", name_, "curl", "-s", "-m", "20", "-w", " %{http_code}"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    HubProcess curl;
    if (!curl.Start("/usr/sbin/ip", command)) {
        return "could not start curl";
    }
    // The wait runs on another thread so that this one can keep calling `pump`. Its 30 seconds
    // outlast curl's own limit of 20.
    auto done = std::async(std::launch::async, [&curl] { return curl.WaitForExit(std::chrono::seconds(30)); });
    while (done.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
        pump();
    }
    done.get();
    return curl.Output();
}

bool OtherComputer::Run(const std::vector<std::string>& arguments) {
    HubProcess ip;
    HubProcessOptions options;
    options.discardOutput = true;
    return ip.Start("/usr/sbin/ip", arguments, options) && ip.WaitForExit() == std::optional<int>(0);
}

}  // namespace ZyrTest
