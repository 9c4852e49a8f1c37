#include "hub/runtime/LwsLogEmitter.h"

#include <libwebsockets.h>

#include <atomic>
#include <cstdint>
#include <string_view>
#include <thread>

#include "hub/log/ConsoleLog.h"

namespace ZyrSc {
namespace {

LogRepeatLimiter* g_lines = nullptr;
std::thread::id g_linesThread;  // the one thread the limiter may be used on
std::atomic<AcceptFailureLines*> g_acceptFailures{nullptr};

}  // namespace

void SetLwsLogLimiter(LogRepeatLimiter* lines) {
    g_lines = lines;
    g_linesThread = std::this_thread::get_id();
}

void SetLwsAcceptFailureLines(AcceptFailureLines* lines) {
    g_acceptFailures.store(lines);
}

void OnLwsLog(int level, const char* line) {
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
    if (g_lines != nullptr && std::this_thread::get_id() == g_linesThread &&
        !g_lines->Admit(LogLineKind::kLibraryLine, text.substr(0, text.find(':')))) {
        return;
    }
    std::int32_t hubLevel = kLogInfo;
    if ((level & LLL_ERR) != 0) {
        hubLevel = kLogError;
    } else if ((level & LLL_WARN) != 0) {
        hubLevel = kLogWarning;
    }
    ProcessLog().ForeignText(hubLevel, LogSource::Library, text);
}

void RegisterLwsLogEmitter() {
    lws_set_log_level(LLL_ERR | LLL_WARN, OnLwsLog);
}

}  // namespace ZyrSc
