#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "hub/web/UpdateCheckResult.h"
#include "platform/HttpClient.h"

namespace ZyrSc {

// The update check: asks the update service which version is the newest for
// this platform, at once, then every period and whenever it is asked to,
// and only reports what it learns (it never downloads anything). One thread
// of its own does the asking and holds no lock over the network; everything
// else reads the last result under the lock. Switched off, it holds a result
// in state Off and runs no thread.
class UpdateChecker {
public:
    static constexpr std::uint64_t kMaxAnswer = 16384;
    static constexpr std::int64_t kMaxWaitMs = 86'400'000;
    static constexpr std::int64_t kStopWaitMs = 2000;

    // The client must outlive the checker's thread, even one left to finish.
    explicit UpdateChecker(ZyrPlatform::HttpClient& client) : client_(client) {}
    ~UpdateChecker() { Stop(); }
    UpdateChecker(const UpdateChecker&) = delete;
    UpdateChecker& operator=(const UpdateChecker&) = delete;

    // Starts the thread (ending one that runs); its first check begins at once.
    void Start(const UpdateCheckSettings& settings);
    // Update checks are off; no thread runs.
    void ConfigureOff(const UpdateCheckSettings& settings);
    // Ends the thread: joined when it ends within kStopWaitMs, else left to
    // finish its request, after which it stores nothing.
    void Stop();

    // A copy of the last result, `checking` set while a check runs or has been asked for.
    UpdateCheckResult Status() const;
    // True once per completed check, with its result.
    bool PollResult(UpdateCheckResult& out);
    // Asks for a check now; false when no checker runs or checks are off.
    bool RequestCheckNow();

    // One whole check, without the lock.
    static UpdateCheckResult CheckOnce(ZyrPlatform::HttpClient& client, const UpdateCheckSettings& settings);
    // The "_cb" value of a request: milliseconds since 1970, "-" and a random number below 1000000.
    static std::string CacheBuster();

    // <base>/brenvik-bacnet-sc-hub/<platform>/version.json.
    static std::string VersionUrl(const UpdateCheckSettings& settings);
    // The JSON object of a result for the pages: state, checking, current
    // (this hub's version), latest, url, checkedAt, error.
    static std::string StatusJson(const UpdateCheckResult& result, const std::string& currentVersion);
    // The word of a state: off, checking, up-to-date, available, failed.
    static const char* StateWord(UpdateCheckState state);

private:
    // What the thread shares with the others; it outlives a detached thread.
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        bool stop = false;
        bool running = false;
        bool checkNow = false;
        bool checking = false;
        UpdateCheckResult result;
        bool hasNewResult = false;
    };

    static void ThreadMain(ZyrPlatform::HttpClient& client, std::shared_ptr<Shared> shared,
                           UpdateCheckSettings settings);

    ZyrPlatform::HttpClient& client_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::thread thread_;
};

}  // namespace ZyrSc
