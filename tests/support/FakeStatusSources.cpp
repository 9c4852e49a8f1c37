#include "tests/support/FakeStatusSources.h"

#include <chrono>
#include <thread>

namespace ZyrTest {

void FakeStatusSources::CheckForUpdates(const std::string& body) {
    client.answer = {true, 200, body, ""};
    ZyrSc::UpdateCheckSettings check;
    check.baseUrl = "https://updates.example.com";
    check.version = settings.productVersion;
    updates.Start(check);
    ZyrSc::UpdateCheckResult result;
    for (int i = 0; i < 10000 && !updates.PollResult(result); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace ZyrTest
