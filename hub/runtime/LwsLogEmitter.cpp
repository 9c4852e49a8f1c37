#include "hub/runtime/LwsLogEmitter.h"

#include <libwebsockets.h>

#include <atomic>
#include <string_view>

#include "hub/log/ConsoleLog.h"

namespace ZyrSc {
namespace {

std::atomic<AcceptFailureLines*> g_acceptFailures{nullptr};

}  // namespace

void SetLwsAcceptFailureLines(AcceptFailureLines* lines) {
    g_acceptFailures.store(lines);
}

void OnLwsLog(int /*level*/, const char* line) {
    std::string_view text = line != nullptr ? line : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    if (text.empty()) {
        return;
    }
    if (AcceptFailureLines* failures = g_acceptFailures.load(); failures != nullptr && failures->Take(text)) {
        return;
    }
    ProcessLog().ForeignText(kLogDebug, LogSource::Library, text);
}

void RegisterLwsLogEmitter() {
    lws_set_log_level(LLL_ERR | LLL_WARN, OnLwsLog);
}

}  // namespace ZyrSc
