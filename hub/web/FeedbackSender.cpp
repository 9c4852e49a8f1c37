/*
 * Takes a feedback message from the web page, checks and rate-limits it, and posts it, signed, to
 * the configured service on a background thread. Submit reserves the single sending slot and
 * records the message under the shared mutex, then starts ThreadMain, which sends without the lock
 * and takes it again to store the outcome. PollResults later logs that outcome and MessageStatus
 * reports it to the page. The thread shares ownership of the state it writes to, so Stop may leave
 * it running after a bounded wait. Settings are handed out as copies, so a message in flight keeps
 * those it started with.
 */
#include "hub/web/FeedbackSender.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <chrono>
#include <map>
#include <utility>
#include <vector>

#include "hub/log/LogText.h"
#include "hub/runtime/HubSettings.h"
#include "hub/runtime/JsonWriter.h"
#include "hub/runtime/TextFunctions.h"
#include "hub/web/FeedbackText.h"
#include "hub/web/HttpStatus.h"
#include "hub/web/JsonAnswers.h"
#include "hub/web/JsonReader.h"
#include "hub/web/StatusDocuments.h"
#include "platform/HttpUrl.h"

namespace ZyrSc {
namespace {

constexpr std::int64_t kNsPerMinute = 60'000'000'000;
constexpr std::size_t kMaxRefusalLine = 160;

// A missing member reads the same as an empty one, so callers need no separate test for it.
std::string Member(const std::map<std::string, std::string>& members, const char* name) {
    const auto found = members.find(name);
    return found == members.end() ? std::string() : found->second;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// A decimal number of at most 19 digits; 0 for anything else.
std::uint64_t DecimalId(const std::string& text) {
    // The largest 19-digit number, just under 10^19, fits in 64 bits (about 1.8 x 10^19), so the
    // loop below can't overflow.
    constexpr std::size_t kMaxDigits = 19;
    if (text.empty() || text.size() > kMaxDigits) {
        return 0;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return 0;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

// Returns the sentence shown to the user and sets the state to "sent" for a 2xx status, or
// "failed" otherwise.
std::string OutcomeOf(const ZyrPlatform::HttpClientResult& result, std::string& state) {
    state = "failed";
    if (!result.ok) {
        return "Couldn't reach Brenvik's feedback service (" + result.error +
               "). Is this computer offline, or behind a firewall or proxy?";
    }
    if (result.status < 200 || result.status > 299) {
        std::string detail = "Brenvik's feedback service refused it: HTTP " + std::to_string(result.status);
        const std::string answer = TrimSpace(result.body);
        // Only the first line of the service's answer is quoted, escaped and limited in length,
        // because it ends up in the log. Status 403 with "bad signature" on its first line gives
        // "HTTP 403 (bad signature)." at the end of the sentence.
        const std::string firstLine = answer.substr(0, answer.find('\n'));
        if (!firstLine.empty()) {
            detail += " (" + EscapeForLog(firstLine, kMaxRefusalLine) + ")";
        }
        return detail + ".";
    }
    state = "sent";
    return "Brenvik has your message.";
}

}  // namespace

// Replaces the settings as a whole under the lock, so a reader gets either the old set or the new
// one, not a mixture.
void FeedbackSender::Configure(const FeedbackSettings& settings) {
    const std::lock_guard lock(shared_->mutex);
    shared_->settings = settings;
}

FeedbackSettings FeedbackSender::Settings() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->settings;
}

void FeedbackSender::SendError(HttpResponse& response, int status, std::string_view error, std::string_view fix) {
    std::string members;
    // The value is passed as bare JSON, which makes it the boolean false and not a string.
    JsonAppendMember(members, "ok", "false");
    JsonAppendMember(members, "error", JsonString(error));
    JsonAppendMember(members, "fix", JsonString(fix));
    SendJson(response, status, JsonObject(members));
}

// Upper-case digits are refused, as is a key of any other length.
bool FeedbackSender::IsSigningKey(std::string_view key) {
    constexpr std::size_t kKeyLength = 64;
    return key.size() == kKeyLength && key.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

std::string FeedbackSender::Sign(const std::string& key, const std::string& body) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The key's characters are used as they stand; its hexadecimal digits are not decoded to 32
    // octets first. The receiver must do the same for the signatures to match.
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(body.data()), body.size(), digest, &length) == nullptr) {
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so an octet of 0xa7 becomes "a7"; the 32 octets of SHA-256 make 64
        // digits.
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0x0f];
    }
    return text;
}

// Leaves out the endpoint's path and query for the log and the info answer. With https, port 443
// is dropped and 8443 is kept as ":8443".
std::string FeedbackSender::ServiceOrigin(const FeedbackSettings& settings) {
    ZyrPlatform::HttpUrl url;
    if (!ZyrPlatform::HttpUrl::Parse(settings.endpoint, url)) {
        return settings.endpoint;
    }
    // A colon in the host marks an IPv6 address, which needs brackets to keep it apart from the
    // port.
    const bool ipv6 = url.host.find(':') != std::string::npos;
    std::string origin = url.scheme + "://" + (ipv6 ? "[" + url.host + "]" : url.host);
    if (url.port != (url.scheme == "https" ? 443 : 80)) {
        origin.append(":").append(std::to_string(url.port));
    }
    return origin;
}

void FeedbackSender::PruneTimes(std::deque<std::int64_t>& times, std::int64_t nowNs, std::int64_t windowNs) {
    // Relies on the times being in ascending order, which holds because they are appended from the
    // steady clock. With a window of 600 s and now at 1000 s, 399 is dropped and 400 stays.
    while (!times.empty() && times.front() < nowNs - windowNs) {
        times.pop_front();
    }
}

// Checks run from configuration and size through content to the limits, so a message refused for
// its content does not count against the sender's allowance. An accepted message is answered
// before its delivery is known; the returned id is what the page asks about later.
void FeedbackSender::Submit(const HttpRequest& request, HttpResponse& response) {
    if (!StartsWith(request.contentType, "application/json")) {
        SendError(response, kHttpUnsupportedMediaType, "the body must be JSON", "Send Content-Type: application/json.");
        return;
    }
    const FeedbackSettings settings = Settings();
    if (settings.signingKey.empty() || settings.endpoint.empty()) {
        SendError(response, kHttpServiceUnavailable, "feedback can't be sent from this hub",
                  std::string("It has no feedback signing key configured (feedback-signing-key in its config "
                              "file). Email ") +
                      kSupportAddress + " for support, or " + kSalesAddress + ", instead.");
        return;
    }
    // Bounds the raw JSON before it is parsed; the message text inside has its own, smaller limit
    // below.
    if (request.body.size() > kMaxRequestBody) {
        SendError(response, kHttpPayloadTooLarge, "the message is too long", "Keep it under 8000 characters.");
        return;
    }
    std::map<std::string, std::string> members;
    if (!JsonReader::ParseObject(request.body, members)) {
        SendError(response, kHttpBadRequest, "the body is not a JSON object", "Send {\"message\": \"...\"}.");
        return;
    }
    // Cleaned and trimmed before the tests below, so a message of spaces alone counts as empty and
    // the size limit applies to the text that is sent.
    const std::string message = TrimSpace(CleanMessageText(Member(members, "message")));
    const std::string email = TrimSpace(Member(members, "email"));
    // The parsed members are held as text, so the flag is compared with the word true; anything
    // else, or no such member, means no report.
    const bool diagnostics = Member(members, "diagnostics") == "true";
    if (message.empty()) {
        SendError(response, kHttpBadRequest, "the message is empty", "Write a message first.");
        return;
    }
    // The limit counts octets: 4000 characters of two octets each make exactly 8000 and still
    // pass.
    if (message.size() > kMaxMessageBytes) {
        SendError(response, kHttpBadRequest, "the message is too long", "Keep it under 8000 characters of plain text.");
        return;
    }
    if (!IsValidUtf8(message)) {
        SendError(response, kHttpBadRequest, "the message is not UTF-8 text",
                  "Keep it under 8000 characters of plain text.");
        return;
    }
    if (!email.empty() && !IsPlausibleEmail(email)) {
        SendError(response, kHttpBadRequest, "that email address doesn't look right", "Correct it, or leave it empty.");
        return;
    }
    // The callback may be unset, and calling an empty std::function throws, so the report is added
    // only when it is both asked for and available. It is built here, before the mutex is taken.
    const bool withReport = diagnostics && static_cast<bool>(settings.buildReport);
    std::string body = ComposeFeedbackBody(message, email, withReport, withReport ? settings.buildReport() : "");

    std::uint64_t id = 0;
    {
        // One hold of the lock covers the busy test, the limits and the reservation, so nothing
        // can change between the decision and busy being set.
        const std::lock_guard lock(shared_->mutex);
        if (shared_->busy) {
            SendError(response, kHttpConflict, "another message is being sent", "Wait a few seconds and try again.");
            return;
        }
        const std::int64_t now = clock_.SteadyNanoseconds();
        PruneTimes(recent_, now, kTotalMinutes * kNsPerMinute);
        std::deque<std::int64_t>& mine = perComputer_[request.peerAddress];
        PruneTimes(mine, now, kPerComputerMinutes * kNsPerMinute);
        // Counts accepted messages, whether or not they were delivered. After messages at minutes
        // 0, 4 and 9, a fourth at minute 9.5 is refused; just past minute 10 the first has been
        // pruned and there is room again.
        if (mine.size() >= kPerComputerLimit || recent_.size() >= kTotalLimit) {
            log_.Line(kLogInfo, "feedback: REFUSED from %s - too many messages (rate limit)",
                      request.peerAddress.c_str());
            SendError(response, kHttpTooManyRequests, "too many messages - wait a while",
                      std::string("At most 3 messages every 10 minutes from one computer (10 an hour in total). Or "
                                  "email ") +
                          kSupportAddress + ".");
            return;
        }
        mine.push_back(now);
        recent_.push_back(now);
        if (perComputer_.size() > kMaxComputers) {
            perComputer_.erase(perComputer_.begin());
        }
        // Ids start at 1, which leaves 0 free for MessageStatus to mean "no valid id".
        id = shared_->nextId++;
        shared_->messages.push_back(
            FeedbackMessage{id, "sending", "", request.peerAddress, body.size(), diagnostics, false});
        // Drops the oldest first. The message being sent is the newest, as no other is accepted
        // while busy is set, so its entry survives.
        while (shared_->messages.size() > kKeptMessages) {
            shared_->messages.pop_front();
        }
        shared_->busy = true;
    }
    // Assigning to a std::thread that is still joinable ends the program, so the previous one is
    // joined first. The wait is short: busy was clear, so that thread had already stored its
    // outcome.
    if (thread_.joinable()) {
        thread_.join();
    }
    log_.Line(kLogInfo, "feedback: sending a message from %s to %s (%zu bytes, diagnostics %s)",
              request.peerAddress.c_str(), ServiceOrigin(settings).c_str(), body.size(),
              withReport ? "included" : "not included");
    // 10,000 units of 100 ns make one millisecond.
    const std::int64_t unixMs = clock_.UnixTime100ns() / 10'000;
    // The thread gets its own copy of the settings and of the shared pointer, and nothing of this
    // object but the client reference. The body is moved away here, so its size has to be read
    // before this point.
    thread_ = std::thread(ThreadMain, std::ref(client_), shared_, id, std::move(body), "hub-" + std::to_string(unixMs),
                          settings);
    std::string answer;
    JsonAppendMember(answer, "ok", "true");
    JsonAppendMember(answer, "id", CountText(id));
    SendJson(response, kHttpAccepted, JsonObject(answer));
}

void FeedbackSender::ThreadMain(ZyrPlatform::HttpClient& client, std::shared_ptr<Shared> shared, std::uint64_t id,
                                std::string body, std::string sessionId, FeedbackSettings settings) {
    ZyrPlatform::HttpClientRequest request;
    request.method = "POST";
    request.url = settings.endpoint;
    request.userAgent = settings.userAgent;
    request.timeoutMs = settings.timeoutMs;
    request.maxBytes = kMaxAnswer;
    request.headers = {{"Content-Type", "text/plain; charset=utf-8"},
                       {"X-App", "brenvik-bacnet-sc-hub"},
                       {"X-App-Version", settings.version},
                       {"X-Session-Id", std::move(sessionId)},
                       {"X-Signature", Sign(settings.signingKey, body)}};
    // Moved only after the header list above has signed it; the signature must cover exactly the
    // octets that are sent.
    request.body = std::move(body);
    std::string state;
    // The request may take up to the configured time-out, so it runs before the lock is taken;
    // status questions and settings calls are not held up by it.
    std::string detail = OutcomeOf(client.Request(request), state);
    const std::lock_guard lock(shared->mutex);
    for (FeedbackMessage& message : shared->messages) {
        if (message.id == id) {
            message.state = std::move(state);
            message.detail = std::move(detail);
        }
    }
    // Cleared in the same hold of the lock as the outcome is stored, so whoever sees busy as false
    // also finds the result. The notification wakes a waiting Stop.
    shared->busy = false;
    shared->changed.notify_all();
}

void FeedbackSender::PollResults() {
    std::vector<FeedbackMessage> finished;
    {
        const std::lock_guard lock(shared_->mutex);
        for (FeedbackMessage& message : shared_->messages) {
            if (message.state != "sending" && !message.reported) {
                // Marked under the lock and copied out, so each outcome is logged once and the log
                // is written with the mutex released.
                message.reported = true;
                finished.push_back(message);
            }
        }
    }
    for (const FeedbackMessage& message : finished) {
        if (message.state == "sent") {
            log_.Line(kLogOk, "feedback: message %llu from %s sent to Brenvik",
                      static_cast<unsigned long long>(message.id), message.from.c_str());
        } else {
            log_.Line(kLogWarning, "feedback: message %llu from %s NOT sent - %s",
                      static_cast<unsigned long long>(message.id), message.from.c_str(), message.detail.c_str());
        }
    }
}

void FeedbackSender::Stop() {
    // Nothing was ever sent, or an earlier Stop has dealt with the thread; this makes the
    // destructor's call harmless after an explicit one.
    if (!thread_.joinable()) {
        return;
    }
    bool finished = false;
    {
        std::unique_lock lock(shared_->mutex);
        // The predicate is tested before waiting, so a thread that has already finished costs no
        // delay, and spurious wake-ups are ignored. The result is false only when the message is
        // still in flight after the full wait.
        finished =
            shared_->changed.wait_for(lock, std::chrono::milliseconds(kStopWaitMs), [this] { return !shared_->busy; });
    }
    if (finished) {
        thread_.join();
    } else {
        // The detached thread goes on using the shared state, which its own pointer keeps alive,
        // and the client, which must therefore outlive it.
        thread_.detach();
    }
}

void FeedbackSender::Info(HttpResponse& response) const {
    const FeedbackSettings settings = Settings();
    std::string members;
    // The same two settings Submit requires, so the page can tell beforehand whether sending would
    // be turned down for want of them.
    JsonAppendMember(members, "available",
                     !settings.endpoint.empty() && !settings.signingKey.empty() ? "true" : "false");
    JsonAppendMember(members, "service", JsonString(ServiceOrigin(settings)));
    JsonAppendMember(members, "app", JsonString("brenvik-bacnet-sc-hub"));
    JsonAppendMember(members, "version", JsonString(settings.version));
    // Builds the report afresh for this answer; Submit builds its own again, so details that
    // change with time can differ between the two.
    JsonAppendMember(members, "diagnostics", JsonString(settings.buildReport ? settings.buildReport() : ""));
    JsonAppendMember(members, "maxMessageBytes", CountText(kMaxMessageBytes));
    SendJson(response, kHttpOk, JsonObject(members));
}

void FeedbackSender::MessageStatus(const HttpRequest& request, HttpResponse& response) const {
    const auto query = request.query.find("id");
    // A missing or malformed id becomes 0, which matches no message and leads to the not-found
    // answer.
    const std::uint64_t id = query == request.query.end() ? 0 : DecimalId(query->second);
    std::string members;
    {
        const std::lock_guard lock(shared_->mutex);
        for (const FeedbackMessage& message : shared_->messages) {
            if (id != 0 && message.id == id) {
                JsonAppendMember(members, "id", CountText(message.id));
                JsonAppendMember(members, "state", JsonString(message.state));
                JsonAppendMember(members, "message", JsonString(message.detail));
            }
        }
    }
    // Still empty when no kept message has the id, which includes one already pushed out by newer
    // messages.
    if (members.empty()) {
        SendError(response, kHttpNotFound, "no such message", "Send it again from /about.");
        return;
    }
    SendJson(response, kHttpOk, JsonObject(members));
}

}  // namespace ZyrSc
