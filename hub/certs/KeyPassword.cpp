#include "hub/certs/KeyPassword.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace ZyrSc {
namespace {

// Every password held in this run, so that a text handed out by KeyPassword
// stays valid while another thread holds a new one; the key changes a
// handful of times in a run at most.
struct HeldPasswords {
    std::mutex lock;
    std::vector<std::unique_ptr<const std::string>> texts;
    std::atomic<const std::string*> current{nullptr};
};

HeldPasswords& Held() {
    static HeldPasswords held;
    return held;
}

}  // namespace

void HoldKeyPassword(const std::string& password) {
    HeldPasswords& held = Held();
    const std::lock_guard<std::mutex> guard(held.lock);
    held.texts.push_back(std::make_unique<const std::string>(password));
    held.current.store(held.texts.back().get(), std::memory_order_release);
}

const char* KeyPassword() {
    const std::string* held = Held().current.load(std::memory_order_acquire);
    return held == nullptr || held->empty() ? nullptr : held->c_str();
}

int PemPasswordCallback(char* buffer, int size, int rwflag, void* /*userData*/) {
    HeldKeyPassword held;
    return PemPasswordFromSource(buffer, size, rwflag, static_cast<KeyPasswordSource*>(&held));
}

}  // namespace ZyrSc
