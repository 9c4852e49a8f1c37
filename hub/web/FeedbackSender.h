#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "hub/log/LogSink.h"
#include "hub/web/FeedbackSettings.h"
#include "hub/web/HttpRequest.h"
#include "hub/web/HttpResponse.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"

namespace ZyrSc {

// Sends the About page's feedback messages on to the maker's feedback
// service, signed with the configured key, one at a time on a thread of its
// own; limits them per computer (kPerComputerLimit in kPerComputerMinutes)
// and in total (kTotalLimit in kTotalMinutes); keeps the outcome of the
// last kKeptMessages for the page to ask about, and logs each outcome once.
// Submit runs on the HTTP server's worker thread, Info and MessageStatus on
// the server's own thread, Configure, PollResults and Stop (once the server
// has stopped) on the main thread; the sender thread holds no lock over the
// network.
class FeedbackSender {
public:
    static constexpr std::size_t kMaxRequestBody = 16384;
    static constexpr std::size_t kMaxMessageBytes = 8000;
    static constexpr std::size_t kKeptMessages = 20;
    static constexpr std::size_t kMaxComputers = 256;
    static constexpr std::size_t kPerComputerLimit = 3;
    static constexpr int kPerComputerMinutes = 10;
    static constexpr std::size_t kTotalLimit = 10;
    static constexpr int kTotalMinutes = 60;
    static constexpr std::uint64_t kMaxAnswer = 8192;
    static constexpr std::int64_t kStopWaitMs = 2000;

    // The client must outlive a sender thread, even one left to finish.
    FeedbackSender(ZyrPlatform::HttpClient& client, LogSink& log, const ZyrPlatform::Clock& clock)
        : client_(client), log_(log), clock_(clock) {}
    ~FeedbackSender() { Stop(); }
    FeedbackSender(const FeedbackSender&) = delete;
    FeedbackSender& operator=(const FeedbackSender&) = delete;

    void Configure(const FeedbackSettings& settings);
    FeedbackSettings Settings() const;
    // Logs each outcome not logged yet: OK for a message sent, WARNING for one that was not.
    void PollResults();
    // Waits up to kStopWaitMs for a message in flight, then joins the thread,
    // or leaves it to end within its time-out and record its outcome.
    void Stop();

    // POST /api/feedback, after the caller's guard: 202 {"ok":true,"id":n} or an error.
    void Submit(const HttpRequest& request, HttpResponse& response);
    // GET /api/feedback/info.
    void Info(HttpResponse& response) const;
    // GET /api/feedback/status?id=n.
    void MessageStatus(const HttpRequest& request, HttpResponse& response) const;

    // 64 lower-case hexadecimal digits, the form of a signing key.
    static bool IsSigningKey(std::string_view key);
    // HMAC-SHA256 of the body with the key's octets, 64 lower-case hex digits; empty on failure.
    static std::string Sign(const std::string& key, const std::string& body);
    // scheme://host[:port] of the endpoint, the port only when not the scheme's
    // default; the endpoint as it stands when it is no URL.
    static std::string ServiceOrigin(const FeedbackSettings& settings);
    // Drops the times older than `windowNs` before `nowNs` from the front; one exactly at the limit stays.
    static void PruneTimes(std::deque<std::int64_t>& times, std::int64_t nowNs, std::int64_t windowNs);
    // {"ok":false,"error":...,"fix":...}
    static void SendError(HttpResponse& response, int status, std::string_view error, std::string_view fix);

private:
    struct Shared {
        mutable std::mutex mutex;
        std::condition_variable changed;
        FeedbackSettings settings;
        std::deque<FeedbackMessage> messages;  // oldest first
        std::uint64_t nextId = 1;
        bool busy = false;
    };

    static void ThreadMain(ZyrPlatform::HttpClient& client, std::shared_ptr<Shared> shared, std::uint64_t id,
                           std::string body, std::string sessionId, FeedbackSettings settings);

    ZyrPlatform::HttpClient& client_;
    LogSink& log_;
    const ZyrPlatform::Clock& clock_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::thread thread_;
    // The steady times of accepted messages, per sender address and in total; Submit's, under the shared lock.
    std::map<std::string, std::deque<std::int64_t>> perComputer_;
    std::deque<std::int64_t> recent_;
};

}  // namespace ZyrSc
