#include "hub/runtime/LwsLogEmitter.h"

#include <libwebsockets.h>

#include <string_view>

#include "hub/log/ConsoleLog.h"

namespace ZyrSc {

void OnLwsLog(int /*level*/, const char* line) {
    std::string_view text = line != nullptr ? line : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    if (!text.empty()) {
        ProcessLog().ForeignText(kLogDebug, LogSource::Library, text);
    }
}

void RegisterLwsLogEmitter() {
    lws_set_log_level(LLL_ERR | LLL_WARN, OnLwsLog);
}

}  // namespace ZyrSc
