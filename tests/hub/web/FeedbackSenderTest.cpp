/*
 * Checks how a feedback message gets from the hub's web page to the feedback service: cleaning the
 * text, signing the body, sending it and reporting the outcome. The tests that submit messages go
 * through SenderBed, whose sender talks either to a canned client or, through curl, to a local
 * HTTPS service. Submit answers 202 with an id while the send is still running, and Outcome then
 * polls the status until the send is over. The rate limits run on the fake clock, which the tests
 * advance, whereas waiting for an outcome takes real time. The log lines about outcomes are looked
 * for only after PollResults.
 */
#include "hub/web/FeedbackSender.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "hub/web/FeedbackText.h"
#include "hub/web/HttpStatus.h"
#include "platform/fake/FakeClock.h"
#include "platform/posix/CurlHttpClient.h"
#include "tests/support/FakeLogSink.h"
#include "tests/support/FakeStatusSources.h"
#include "tests/support/TestHttpsService.h"

namespace ZyrTest {
namespace {

using namespace std::chrono_literals;
using ZyrSc::FeedbackSender;

// A key in the accepted form, 64 lower-case hexadecimal digits; one digit fewer or upper case is
// refused below.
const std::string kKey(64, 'a');

std::string Repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// {"message":"hi","pad":"xx..."} of exactly `octets` octets.
std::string OfLength(std::size_t octets) {
    const std::string head = R"({"message":"hi","pad":")";
    // The 2 stands for the closing quote and brace. With a head of 23 octets, a length of 16385
    // takes 16360 fill characters. The length must be at least 25, or the unsigned subtraction
    // wraps round.
    return head + std::string(octets - head.size() - 2, 'x') + "\"}";
}

std::size_t Occurrences(const std::string& text, const std::string& needle) {
    std::size_t count = 0;
    // The search goes on one character after the last match, so overlapping matches count as well:
    // "aa" is found twice in "aaa".
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
        ++count;
    }
    return count;
}

// The limit per computer goes by the peer address, so the tests pass different values of it to
// look like different computers.
ZyrSc::HttpRequest Post(const std::string& body, const std::string& from = "127.0.0.1") {
    ZyrSc::HttpRequest request;
    request.method = "POST";
    request.path = "/api/feedback";
    request.contentType = "application/json";
    request.authorization = "HubKey -";
    request.body = body;
    request.peerAddress = from;
    request.isLoopback = true;
    return request;
}

// A sender whose service is the test's HTTPS service, or a canned answer.
struct SenderBed {
    FakeLogSink log;
    ZyrPlatform::FakeClock clock;
    ZyrPlatform::CurlHttpClient curl;
    CannedHttpClient canned;
    // Declared last because it is constructed from the log, the clock and one of the clients, and
    // so that it is destroyed before them.
    FeedbackSender sender;

    // The cast gives both branches of the conditional the common base type; two different client
    // classes would not compile there.
    explicit SenderBed(bool overHttps = false)
        : sender(overHttps ? static_cast<ZyrPlatform::HttpClient&>(curl) : canned, log, clock) {
        // The canned client reports success with status 200 unless a test changes it, so messages
        // end as sent without any network.
        canned.answer = {true, 200, "", ""};
        ZyrSc::FeedbackSettings settings;
        settings.endpoint = "https://feedback.example.com/feedback";
        settings.signingKey = kKey;
        settings.version = "1.1.1";
        settings.timeoutMs = 5000;
        settings.buildReport = [] { return std::string("Product: hub\nHealth checklist: clock=pass\n"); };
        sender.Configure(settings);
    }
    void Endpoint(const std::string& url) {
        // Starts from the settings in force, because Configure is given a whole set: the key, the
        // version and the report have to survive the change of address.
        ZyrSc::FeedbackSettings settings = sender.Settings();
        settings.endpoint = url;
        sender.Configure(settings);
    }
    ZyrSc::HttpResponse Submit(const ZyrSc::HttpRequest& request) {
        ZyrSc::HttpResponse response;
        sender.Submit(request, response);
        return response;
    }
    ZyrSc::HttpResponse Status(const std::string& id) const {
        ZyrSc::HttpRequest request;
        request.query["id"] = id;
        ZyrSc::HttpResponse response;
        sender.MessageStatus(request, response);
        return response;
    }
    // The status document of the message once it is no longer being sent.
    std::string Outcome(const std::string& id) const {
        // 3000 polls 10 ms apart allow about 30 seconds, well beyond the sender's timeout of 5
        // seconds. An unknown id returns at once, since its answer does not contain the sending
        // state.
        for (int i = 0; i < 3000; ++i) {
            const ZyrSc::HttpResponse response = Status(id);
            if (response.body.find("\"state\":\"sending\"") == std::string::npos) {
                return response.body;
            }
            std::this_thread::sleep_for(10ms);
        }
        // Matches neither the sent state nor a failure text, so a send that hangs fails the
        // caller's expectation.
        return "still sending";
    }
};

TEST(FeedbackText, CleansAndTrimsTheMessageAndChecksTheAddress) {
    // Either form of carriage return becomes a single line feed, other control characters go
    // except tab and line feed, and UTF-8 passes untouched. The text with the null character needs
    // its length of 5 spelled out, or it would end after the "a"; its literal is split because the
    // "c" would otherwise be read as part of the hexadecimal escape.
    const std::pair<std::string, std::string> messages[] = {
        {"  hello \r\n", "hello"},
        {"a\r\nb", "a\nb"},
        {"a\rb", "a\nb"},
        {std::string("a\0b\x1b"
                     "c",
                     5),
         "abc"},
        {"a\tb\x7f", "a\tb"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {" \t\r\n", ""},
    };
    for (const auto& [given, sent] : messages) {
        EXPECT_EQ(ZyrSc::TrimSpace(ZyrSc::CleanMessageText(given)), sent) << given;
    }
    // What passes has one @ with something before it, and after it a dot that is neither first nor
    // last. A space, an angle bracket or a control character rules the address out.
    const std::pair<const char*, bool> addresses[] = {
        {"a@b.c", true},  {"a@b", false},     {"@b.c", false},    {"a@b@c.d", false},   {"a@.bc", false},
        {"a@bc.", false}, {"a b@c.d", false}, {"a<b@c.d", false}, {"a\x7f@b.c", false}, {"a@b.c.d", true},
    };
    for (const auto& [address, plausible] : addresses) {
        EXPECT_EQ(ZyrSc::IsPlausibleEmail(address), plausible) << address;
    }
    // 250 + 5 = 255 characters: the form is right, and the length alone makes the address fail.
    EXPECT_FALSE(ZyrSc::IsPlausibleEmail(std::string(250, 'a') + "@b.cd"));
    // A missing address and missing diagnostics are both stated in the text, so the reader of the
    // message can tell that they were left out.
    EXPECT_EQ(
        ZyrSc::ComposeFeedbackBody("hi", "", false, ""),
        "Brenvik BACnet SC Hub feedback\nContact email: (not given)\n\nMessage:\nhi\n\nDiagnostics: not included.");
}

TEST(FeedbackSender, SignsTheBodyAndNamesTheServiceOrigin) {
    // HMAC-SHA256 of RFC 4231, test case 2.
    EXPECT_EQ(FeedbackSender::Sign("Jefe", "what do ya want for nothing?"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    EXPECT_NE(FeedbackSender::Sign("Jefe", "what do ya want for nothing!"),
              FeedbackSender::Sign("Jefe", "what do ya want for nothing?"));
    // A port that is the default of its scheme is dropped and others stay: 80 goes for http, but
    // 443 stays there because it is the default for https only. Text that is not a URL comes back
    // as it is.
    const std::pair<const char*, const char*> origins[] = {
        {"https://updates.brenvik.com/feedback", "https://updates.brenvik.com"},
        {"https://127.0.0.1:8443/x/feedback", "https://127.0.0.1:8443"},
        {"http://localhost:80/feedback", "http://localhost"},
        {"http://localhost:443/feedback", "http://localhost:443"},
        {"not a url", "not a url"},
        {"", ""},
    };
    for (const auto& [endpoint, origin] : origins) {
        ZyrSc::FeedbackSettings settings;
        settings.endpoint = endpoint;
        EXPECT_EQ(FeedbackSender::ServiceOrigin(settings), origin) << endpoint;
    }
    EXPECT_TRUE(FeedbackSender::IsSigningKey(kKey));
    EXPECT_FALSE(FeedbackSender::IsSigningKey(std::string(64, 'A')));
    EXPECT_FALSE(FeedbackSender::IsSigningKey(std::string(63, 'a')));
}

TEST(FeedbackSender, RefusesWhatItCannotSendAndTakesWhatItCan) {
    struct Case {
        const char* name;
        std::string body;
        std::string contentType;
        int status;
        const char* error;
    };
    const std::string longMessage = R"({"message":")" + std::string(8001, 'x') + R"("})";
    // Two limits apply: a request body over 16384 octets gets 413, and a message over 8000 octets
    // gets 400 with the same text. The message is measured in octets: one "x" and 4000 two-octet
    // letters are only 4001 characters but 8001 octets. The octet 0xC0 can never occur in valid
    // UTF-8, so that body is refused too.
    const Case cases[] = {
        {"not JSON", "{}", "text/plain", 415, "the body must be JSON"},
        {"16385 octets", OfLength(16385), "application/json", 413, "the message is too long"},
        {"16384 octets are read", OfLength(16384), "application/json", 202, nullptr},
        {"no object", "[1]", "application/json", 400, "the body is not a JSON object"},
        {"empty message", R"({"message":" \r\n"})", "application/json", 400, "the message is empty"},
        {"no message", R"({"email":"a@b.c"})", "application/json", 400, "the message is empty"},
        {"8001 octets", longMessage, "application/json", 400, "the message is too long"},
        {"8001 octets, 4001 characters", R"({"message":"x)" + Repeated("\xc3\xa9", 4000) + "\"}", "application/json",
         400, "the message is too long"},
        {"exactly 8000 octets", R"({"message":")" + std::string(8000, 'x') + R"("})", "application/json; charset=utf-8",
         202, nullptr},
        {"C0 then a letter", "{\"message\":\"\\u0041\xc0\x41\"}", "application/json", 400, nullptr},
        {"bad address", R"({"message":"hi","email":"a@b"})", "application/json", 400,
         "that email address doesn't look right"},
    };
    for (const Case& c : cases) {
        // A new bed for each case, so that the id is 1 each time and no earlier message counts
        // towards the rate limit.
        SenderBed bed;
        ZyrSc::HttpRequest request = Post(c.body);
        request.contentType = c.contentType;
        const ZyrSc::HttpResponse response = bed.Submit(request);
        EXPECT_EQ(response.status, c.status) << c.name << ": " << response.body;
        // A null error leaves the text unchecked, either because the message is accepted or
        // because only the status matters.
        if (c.error != nullptr) {
            EXPECT_NE(response.body.find(std::string("\"error\":\"") + c.error + "\""), std::string::npos)
                << c.name << ": " << response.body;
        }
        if (c.status == 202) {
            EXPECT_EQ(response.body, R"({"ok":true,"id":1})");
            EXPECT_NE(bed.Outcome("1").find("\"state\":\"sent\""), std::string::npos);
        }
        bed.sender.Stop();
    }
    // Without a key (or without an endpoint) nothing is sent, and the page is told so.
    SenderBed bed;
    ZyrSc::FeedbackSettings settings = bed.sender.Settings();
    settings.signingKey.clear();
    bed.sender.Configure(settings);
    const ZyrSc::HttpResponse response = bed.Submit(Post(R"({"message":"hi"})"));
    EXPECT_EQ(response.status, 503);
    // The answer has to name the missing setting, so that whoever runs the hub knows what to
    // supply.
    EXPECT_NE(response.body.find("feedback-signing-key"), std::string::npos) << response.body;
    ZyrSc::HttpResponse info;
    bed.sender.Info(info);
    EXPECT_NE(info.body.find(R"("available":false)"), std::string::npos) << info.body;
}

TEST(FeedbackSender, SendsSignedMessagesOverHttpsAndLogsEachOutcomeOnce) {
    TestHttpsService service;
    SenderBed bed(true);
    bed.Endpoint(service.Url("/feedback"));

    // The string "true" asks for the diagnostics as JSON true does; an address is added.
    auto response = bed.Submit(Post(R"({"message":"  It works\r\n","email":"a@b.c","diagnostics":"true"})"));
    ASSERT_EQ(response.status, 202) << response.body;
    // The 202 only says that the message was taken. The request is read after the service has seen
    // it.
    ASSERT_TRUE(service.WaitForRequests(1));
    EXPECT_NE(bed.Outcome("1").find(R"("state":"sent","message":"Brenvik has your message.")"), std::string::npos);
    const TestServiceRequest sent = service.Requests().at(0);
    EXPECT_EQ(sent.requestLine, "POST /feedback HTTP/1.1");
    // The message arrives trimmed, and the line feed that ends the configured report is gone from
    // the end of the body.
    EXPECT_EQ(sent.body,
              "Brenvik BACnet SC Hub feedback\nContact email: a@b.c\n\nMessage:\nIt works\n\nDiagnostics (the sender "
              "ticked \"Include diagnostics\"):\nProduct: hub\nHealth checklist: clock=pass");
    EXPECT_EQ(sent.Header("Content-Type"), "text/plain; charset=utf-8");
    EXPECT_EQ(sent.Header("X-App"), "brenvik-bacnet-sc-hub");
    EXPECT_EQ(sent.Header("X-App-Version"), "1.1.1");
    EXPECT_EQ(sent.Header("X-Session-Id"), "hub-1769903998000");
    // Computed over the body as it was received, so a change made after signing would show up
    // here.
    EXPECT_EQ(sent.Header("X-Signature"), FeedbackSender::Sign(kKey, sent.body));
    EXPECT_EQ(sent.body.find(kKey), std::string::npos);
    // Polled twice on purpose: the count of 1 below shows that the second poll does not log the
    // same outcome again.
    bed.sender.PollResults();
    bed.sender.PollResults();
    EXPECT_EQ(Occurrences(bed.log.Text(), "feedback: message 1 from 127.0.0.1 sent to Brenvik"), 1u) << bed.log.Text();
    EXPECT_NE(bed.log.Text().find("feedback: sending a message from 127.0.0.1 to https://127.0.0.1:"),
              std::string::npos);

    // A refusal by the service: its first line, in parentheses.
    service.Answer(500, "Signature mismatch\nsecond line\n");
    // The number 1 does not ask for diagnostics, unlike true and the string "true"; the body
    // checked below says they are not included.
    ASSERT_EQ(bed.Submit(Post(R"({"message":"again","diagnostics":1})", "127.0.0.2")).status, 202);
    EXPECT_NE(bed.Outcome("2").find(R"("message":"Brenvik's feedback service refused it: HTTP 500 (Signature )"
                                    R"(mismatch).")"),
              std::string::npos);
    EXPECT_NE(service.Requests().at(1).body.find("Diagnostics: not included."), std::string::npos);

    // No service at all.
    bed.Endpoint("https://127.0.0.1:1/feedback");
    ASSERT_EQ(bed.Submit(Post(R"({"message":"third"})", "127.0.0.3")).status, 202);
    // The text stops at the parenthesis, so the reason given for the failed connection is left
    // unchecked.
    EXPECT_NE(bed.Outcome("3").find("Couldn't reach Brenvik's feedback service ("), std::string::npos);
    // Messages 2 and 3 have both ended since the last poll. Each has to be logged once over these
    // two calls.
    bed.sender.PollResults();
    bed.sender.PollResults();
    EXPECT_EQ(Occurrences(bed.log.Text(),
                          "feedback: message 2 from 127.0.0.2 NOT sent - Brenvik's feedback service refused it: "
                          "HTTP 500 (Signature mismatch)."),
              1u)
        << bed.log.Text();
    EXPECT_EQ(Occurrences(bed.log.Text(), "feedback: message 3 from 127.0.0.3 NOT sent - Couldn't reach"), 1u);
    EXPECT_EQ(bed.log.Text().find(kKey), std::string::npos);
}

TEST(FeedbackSender, LimitsMessagesPerComputerAndInTotalAndOneAtATime) {
    TestHttpsService service;
    SenderBed bed(true);
    bed.Endpoint(service.Url("/feedback"));
    // Waits for the outcome of an accepted message, since the next one would otherwise get 409 for
    // the one in flight. The id lies between the 5 characters of its name and the closing brace:
    // {"ok":true,"id":12} gives 12.
    const auto send = [&bed](const std::string& from) {
        const ZyrSc::HttpResponse response = bed.Submit(Post(R"({"message":"hi"})", from));
        if (response.status == 202) {
            const std::size_t id = response.body.find("\"id\":") + 5;
            bed.Outcome(response.body.substr(id, response.body.size() - id - 1));
        }
        return response;
    };

    // While a message is in flight a second one is refused, and leaves no time behind.
    service.Hold(true);
    ASSERT_EQ(bed.Submit(Post(R"({"message":"slow"})", "10.0.0.1")).status, 202);
    // Makes sure the first message has reached the service, which holds back its answer, before
    // the second is tried.
    ASSERT_TRUE(service.WaitForRequests(1));
    const ZyrSc::HttpResponse busy = bed.Submit(Post(R"({"message":"hi"})", "10.0.0.1"));
    EXPECT_EQ(busy.status, 409);
    EXPECT_NE(busy.body.find("another message is being sent"), std::string::npos);
    service.Hold(false);
    bed.Outcome("1");

    // The slow message was the first of the three allowed and the refused one did not count, so
    // two more pass and the next is one too many.
    EXPECT_EQ(send("10.0.0.1").status, 202);
    EXPECT_EQ(send("10.0.0.1").status, 202);
    const ZyrSc::HttpResponse limited = send("10.0.0.1");
    EXPECT_EQ(limited.status, 429);
    EXPECT_NE(limited.body.find("At most 3 messages every 10 minutes from one computer"), std::string::npos);
    EXPECT_EQ(Occurrences(bed.log.Text(), "feedback: REFUSED from 10.0.0.1 - too many messages (rate limit)"), 1u);
    // The clock has stood still so far, so all three messages are now exactly ten minutes old and
    // still count. One nanosecond more lets them drop out.
    bed.clock.Advance(10min);
    EXPECT_EQ(send("10.0.0.1").status, 429) << "a time exactly at the limit still counts";
    bed.clock.Advance(1ns);
    EXPECT_EQ(send("10.0.0.1").status, 202);

    // Four within the hour so far; six more from other computers, then anyone is refused.
    for (int i = 2; i <= 7; ++i) {
        EXPECT_EQ(send("10.0.0." + std::to_string(i)).status, 202) << i;
    }
    // This computer has sent nothing yet, so it is the total that refuses it: 4 + 6 = 10 messages
    // within the hour.
    EXPECT_EQ(send("10.0.0.99").status, 429);
    // Together with the steps above this makes one hour and a nanosecond since the first three
    // messages. They leave the hourly count, which falls to 7.
    bed.clock.Advance(50min);
    EXPECT_EQ(send("10.0.0.99").status, 202);
}

TEST(FeedbackSender, KeepsTheLastTwentyOutcomes) {
    SenderBed bed;
    for (int i = 1; i <= 21; ++i) {
        ASSERT_EQ(bed.Submit(Post(R"({"message":"hi"})", "10.0.0." + std::to_string(i))).status, 202) << i;
        bed.Outcome(std::to_string(i));
        // Seven minutes apart, at most 9 messages fall within one hour (ages 0, 7 and so on up to
        // 56 minutes), which stays below the total limit. The different senders stay below the
        // limit per computer.
        bed.clock.Advance(7min);
    }
    // With 21 messages and room for twenty, the first has been dropped and the second is the
    // oldest left. The others were not given out as ids; the last is too large for 64 bits, and it
    // too has to end in a plain 404.
    for (const char* gone : {"1", "0", "abc", "", "99999999999999999999"}) {
        const ZyrSc::HttpResponse response = bed.Status(gone);
        EXPECT_EQ(response.status, 404) << gone;
        EXPECT_NE(response.body.find(R"("error":"no such message")"), std::string::npos);
    }
    EXPECT_EQ(bed.Status("2").body, R"({"id":2,"state":"sent","message":"Brenvik has your message."})");
    bed.sender.PollResults();
    // The first poll comes only now, after message 1 was dropped, so its outcome is missing from
    // the log and twenty lines remain.
    EXPECT_EQ(Occurrences(bed.log.Text(), "sent to Brenvik"), 20u);
}

TEST(FeedbackSender, StopLeavesASlowSendToFinishOnItsOwn) {
    TestHttpsService service;
    SenderBed bed(true);
    bed.Endpoint(service.Url("/feedback"));
    bed.sender.Stop();  // nothing in flight: at once
    service.Hold(true);
    ASSERT_EQ(bed.Submit(Post(R"({"message":"slow"})")).status, 202);
    ASSERT_TRUE(service.WaitForRequests(1));
    // Has to return although the service is still holding its answer; the status checked next
    // shows that the send is still running.
    bed.sender.Stop();
    EXPECT_NE(bed.Status("1").body.find("\"state\":\"sending\""), std::string::npos);
    service.Hold(false);
    // The send left behind still records its outcome, so the status has to stay readable after
    // Stop.
    EXPECT_NE(bed.Outcome("1").find("\"state\":\"sent\""), std::string::npos);
}

}  // namespace
}  // namespace ZyrTest
