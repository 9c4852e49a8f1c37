// The operator's authorisation of the web calls that matter (HubKeyGuard):
// any Authorization, X-Hub-Setup-Key, Host and Origin header values, with and
// without a key password, answer only with a let-through or a JSON refusal
// of 401, 403 or 429, and let through only the set-up key or, where the key
// has one, the key's password; the key is never logged unless a logged
// header of the request, as the log writes it, spells it. DecodeBase64 gives three octets a group less
// one a trailing "=".
//
// Input: the first octet chooses the key password (bit 0), whether the Host
// is the input's (bit 1) or 127.0.0.1, and whether the set-up key presented
// is the input's (bit 2) or the hub's (bit 3, else none); the rest is split
// at the first newline into the Authorization value and the Origin value.

#include "hub/log/LogText.h"
#include "hub/web/HttpText.h"
#include "hub/web/HubKeyGuard.h"
#include "platform/fake/FakeClock.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/support/FakeLogSink.h"
#include "tests/support/FixedKeyPassword.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const ZyrFuzz::Input input(data, size);
    const std::uint8_t choice = input.Data()[0];
    const std::string_view rest(reinterpret_cast<const char*>(input.Data()) + 1, input.Length() - 1);
    const std::size_t newline = rest.find('\n');
    const std::string_view authorization = rest.substr(0, newline);
    const std::string_view origin = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);

    const std::string octets = ZyrSc::DecodeBase64(authorization);
    if (!octets.empty()) {
        std::size_t padding = 0;
        while (padding < authorization.size() && authorization[authorization.size() - 1 - padding] == '=') {
            ++padding;
        }
        FUZZ_EXPECT(authorization.size() % 4 == 0 && authorization.size() <= 4096);
        FUZZ_EXPECT(octets.size() == authorization.size() / 4 * 3 - padding);
    }

    ZyrTest::FakeLogSink log;
    ZyrPlatform::FakeClock clock;
    ZyrTest::FixedKeyPassword key;
    key.text = (choice & 1) != 0 ? "pw" : "";
    const std::string hubKey = "fuzz-setup-key-0123456789abcdef0123";
    const ZyrSc::SetupKey setupKey(hubKey, "setup-key.txt");
    ZyrSc::WebRefusalLines refusals(log, clock);
    ZyrSc::HubKeyGuard guard(refusals, clock, &key, &setupKey);
    ZyrSc::HttpRequest request;
    request.authorization = std::string(authorization);
    request.setupKey = (choice & 4) != 0 ? std::string(origin) : (choice & 8) != 0 ? hubKey : "";
    request.origin = std::string(origin);
    request.host = (choice & 2) != 0 ? std::string(origin) : "127.0.0.1";
    request.peerAddress = "127.0.0.1";
    request.isLoopback = true;
    ZyrSc::HttpResponse response;
    const bool byKey = request.setupKey == hubKey;
    const bool byPassword = request.setupKey.empty() && !key.text.empty() && authorization.size() >= 8 &&
                            authorization.substr(0, 6) == "HubKey" &&
                            ZyrSc::DecodeBase64(authorization.substr(7)) == "pw";
    const bool ownPage =
        request.origin.empty() || ZyrSc::IsLoopbackOrigin(request.origin) || request.origin == "http://" + request.host;
    if (guard.RequireOperator(request, response, "fuzz")) {
        FUZZ_EXPECT(response.body.empty());
        FUZZ_EXPECT((byKey || byPassword) && ownPage);
    } else {
        FUZZ_EXPECT(response.status == 401 || response.status == 403 || response.status == 429);
        FUZZ_EXPECT(response.contentType == "application/json" && response.body.starts_with("{\"ok\":false,"));
        FUZZ_EXPECT(response.body.find("\"pw\"") == std::string::npos);
        FUZZ_EXPECT(response.body.find(hubKey) == std::string::npos);
    }
    ZyrSc::HttpResponse loopback;
    if (guard.RequireLoopback(request, loopback, "fuzz", "about")) {
        FUZZ_EXPECT(ZyrSc::IsLoopbackHost(request.host) && (byKey || byPassword) && ownPage);
    } else {
        FUZZ_EXPECT(loopback.status == 401 || loopback.status == 403 || loopback.status == 429);
    }
    // The key reaches the log only where a header that is logged (the Host
    // or the Origin), as the log writes it, spells it: a control byte written
    // as \x0f and the text after it can spell a key the raw header does not.
    const auto logsKey = [&](const std::string& header) {
        return ZyrSc::EscapeForLog(header, std::string::npos).find(hubKey) != std::string::npos;
    };
    FUZZ_EXPECT(logsKey(request.origin) || logsKey(request.host) || log.Text().find(hubKey) == std::string::npos);
    return 0;
}
