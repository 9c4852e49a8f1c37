/*
 * Runs update checks on a single thread that shares its state with callers through a mutex-guarded
 * block. The thread fetches and judges the version document with the lock released, stores the
 * result under the lock, then sleeps on the condition variable until the period ends, a check is
 * asked for or a stop is requested. Status, PollResult and RequestCheckNow touch just the shared
 * block, so they don't wait for the network.
 */
#include "hub/web/UpdateChecker.h"

#include <chrono>
#include <ctime>
#include <limits>
#include <random>
#include <utility>

#include "hub/runtime/JsonWriter.h"
#include "hub/web/VersionDocument.h"

namespace ZyrSc {
namespace {

// The text takes 23 characters, as in "2024-05-01 09:30:00 UTC", so it fits the buffer. When
// strftime returns 0 the buffer's content is unspecified, hence the empty string.
std::string UtcNowText() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[40];
    return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc) > 0 ? text : "";
}

}  // namespace

std::string UpdateChecker::VersionUrl(const UpdateCheckSettings& settings) {
    std::string base = settings.baseUrl;
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base + "/" + kUpdateServiceName + "/" + PlatformName() + "/version.json";
}

std::string UpdateChecker::CacheBuster() {
    // One generator per thread, seeded on first use, so concurrent callers need no lock.
    static thread_local std::mt19937 twister(std::random_device{}());
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    return std::to_string(ms) + "-" + std::to_string(twister() % 1000000);
}

UpdateCheckResult UpdateChecker::CheckOnce(ZyrPlatform::HttpClient& client, const UpdateCheckSettings& settings) {
    UpdateCheckResult result;
    result.versionUrl = VersionUrl(settings);
    result.checkedAt = UtcNowText();
    ZyrPlatform::HttpClientRequest request;
    request.url = result.versionUrl + "?_cb=" + CacheBuster();
    request.headers = {{"Accept", "application/json"}, {"Cache-Control", "no-cache"}};
    request.userAgent = settings.userAgent;
    request.timeoutMs = settings.timeoutMs;
    request.maxBytes = kMaxAnswer;
    const ZyrPlatform::HttpClientResult answer = client.Request(request);
    // Trimmed as in VersionUrl, because Parse appends "/" to the base when it tests a link: a base
    // left with its slash would be compared with two.
    std::string base = settings.baseUrl;
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    std::string error;
    // The tests run from the outside in: transport, HTTP status, then content. Parse stores
    // nothing in the result before it has accepted the version, so a failed check leaves `latest`
    // and `url` empty.
    if (!answer.ok) {
        result.state = UpdateCheckState::Failed;
        result.error = answer.error;
    } else if (answer.status != 200) {
        result.state = UpdateCheckState::Failed;
        result.error = "the update service answered HTTP " + std::to_string(answer.status) +
                       (answer.status == 404 ? " (no version published for this platform yet)" : "");
    } else if (!VersionDocument::Parse(answer.body, base, result, error)) {
        result.state = UpdateCheckState::Failed;
        result.error = error;
    } else {
        // UpToDate also covers an offered version that is older, and a current version that can't
        // be parsed, since IsNewer is false for both.
        result.state = VersionDocument::IsNewer(settings.version, result.latest) ? UpdateCheckState::Available
                                                                                 : UpdateCheckState::UpToDate;
    }
    return result;
}

// The block and the settings are taken by value, so a detached thread still owns what it uses
// after the checker has moved on or is gone.
void UpdateChecker::ThreadMain(ZyrPlatform::HttpClient& client, std::shared_ptr<Shared> shared,
                               UpdateCheckSettings settings) {
    std::unique_lock lock(shared->mutex);
    while (true) {
        // Cleared as the check begins, in the same locked section that sets `checking`, so the
        // request that ended the wait is used up exactly once and Status shows no gap between the
        // two flags.
        shared->checkNow = false;
        shared->checking = true;
        lock.unlock();
        UpdateCheckResult result = CheckOnce(client, settings);
        lock.lock();
        shared->checking = false;
        // Tested before the result is stored: a check that was overtaken by Stop must not show up
        // in Status or PollResult.
        if (shared->stop) {
            break;
        }
        shared->result = std::move(result);
        shared->hasNewResult = true;
        using Clock = std::chrono::steady_clock;
        const auto now = Clock::now();
        const auto period = std::chrono::seconds(settings.periodSeconds);
        const auto deadline = period > Clock::time_point::max() - now ? Clock::time_point::max() : now + period;
        // The conditions are tested again after every wake, since a wait can end spuriously or at
        // the kMaxWaitMs cap. A period of three days, for example, is slept in pieces of at most
        // one day.
        while (!shared->stop && !shared->checkNow && Clock::now() < deadline) {
            // Rounded up, so that 0.4 ms left becomes a wait of 1 ms; rounded down it would be 0
            // and the loop would spin until the deadline.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            shared->changed.wait_for(lock, std::min(left, std::chrono::milliseconds(kMaxWaitMs)));
        }
        if (shared->stop) {
            break;
        }
    }
    // Both breaks leave the loop with the lock held, so this write is guarded. It is what Stop
    // waits for, and after it the thread has nothing left to do but return, which keeps the join
    // short.
    shared->running = false;
    shared->changed.notify_all();
}

void UpdateChecker::Start(const UpdateCheckSettings& settings) {
    // Must come first: assigning to a std::thread that is still joinable terminates the process.
    Stop();
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->stop = false;
        // Set here and not by the new thread, so that a RequestCheckNow or Stop right after Start
        // already sees a running checker.
        shared_->running = true;
        shared_->result = UpdateCheckResult{};
        shared_->result.versionUrl = VersionUrl(settings);
        shared_->hasNewResult = false;
        shared_->checkNow = false;
        shared_->checking = false;
    }
    thread_ = std::thread(ThreadMain, std::ref(client_), shared_, settings);
}

void UpdateChecker::ConfigureOff(const UpdateCheckSettings& settings) {
    const std::lock_guard lock(shared_->mutex);
    shared_->result = UpdateCheckResult{};
    shared_->result.state = UpdateCheckState::Off;
    shared_->result.versionUrl = VersionUrl(settings);
}

void UpdateChecker::Stop() {
    if (!thread_.joinable()) {
        return;
    }
    bool ended = false;
    {
        std::unique_lock lock(shared_->mutex);
        shared_->stop = true;
        shared_->changed.notify_all();
        // The wait releases the mutex, which the thread needs in order to clear `running`. A
        // thread asleep between checks ends at once; one inside CheckOnce notices `stop` only
        // after its request returns.
        ended = shared_->changed.wait_for(lock, std::chrono::milliseconds(kStopWaitMs),
                                          [this] { return !shared_->running; });
    }
    if (ended) {
        thread_.join();
    } else {
        // It is inside a request; it finds `stop` when that returns and
        // stores nothing. A new start gets state of its own.
        thread_.detach();
        // The old block must keep `stop` set. If it were reused, Start would clear the flag and
        // the detached thread could carry on beside the new one.
        shared_ = std::make_shared<Shared>();
    }
}

UpdateCheckResult UpdateChecker::Status() const {
    const std::lock_guard lock(shared_->mutex);
    UpdateCheckResult copy = shared_->result;
    // `checkNow` counts too, which covers the moment between a request and the thread's waking.
    copy.checking = shared_->checking || shared_->checkNow;
    return copy;
}

bool UpdateChecker::PollResult(UpdateCheckResult& out) {
    const std::lock_guard lock(shared_->mutex);
    if (!shared_->hasNewResult) {
        return false;
    }
    // Only the flag is cleared; the result stays for Status. When two checks end between polls,
    // the later one has replaced the earlier.
    shared_->hasNewResult = false;
    out = shared_->result;
    return true;
}

bool UpdateChecker::RequestCheckNow() {
    const std::lock_guard lock(shared_->mutex);
    if (!shared_->running || shared_->stop || shared_->result.state == UpdateCheckState::Off) {
        return false;
    }
    // A request made during a check is accepted without queuing another: the running check answers
    // it.
    if (!shared_->checking) {
        shared_->checkNow = true;
        shared_->changed.notify_all();
    }
    return true;
}

const char* UpdateChecker::StateWord(UpdateCheckState state) {
    switch (state) {
        case UpdateCheckState::Off:
            return "off";
        case UpdateCheckState::Checking:
            return "checking";
        case UpdateCheckState::UpToDate:
            return "up-to-date";
        case UpdateCheckState::Available:
            return "available";
        default:
            return "failed";
    }
}

std::string UpdateChecker::StatusJson(const UpdateCheckResult& result, const std::string& currentVersion) {
    std::string members;
    JsonAppendMember(members, "state", JsonString(StateWord(result.state)));
    JsonAppendMember(members, "checking", result.checking ? "true" : "false");
    JsonAppendMember(members, "current", JsonString(currentVersion));
    JsonAppendMember(members, "latest", JsonString(result.latest));
    JsonAppendMember(members, "url", JsonString(result.url));
    JsonAppendMember(members, "checkedAt", JsonString(result.checkedAt));
    JsonAppendMember(members, "error", JsonString(result.error));
    return JsonObject(members);
}

}  // namespace ZyrSc
