/*
 * Keeps three process-wide flags as lock-free atomics; the stop and service flags are only ever
 * raised, while reading the reopen flag also lowers it.
 */
#include "hub/runtime/StopRequest.h"

#include <atomic>

namespace ZyrSc {

namespace {

// A signal handler may only touch lock-free atomics.
static_assert(std::atomic<bool>::is_always_lock_free);

std::atomic<bool> g_stopRequested{false};
std::atomic<bool> g_runningAsService{false};
std::atomic<bool> g_logReopenRequested{false};

}  // namespace

void RequestStop() { g_stopRequested.exchange(true); }

bool StopRequested() { return g_stopRequested.load(); }

void RequestLogReopen() {
    g_logReopenRequested.store(true);
}

bool TakeLogReopenRequest() {
    // Reads and clears in one step, so a request landing in between is not lost; several before
    // one call count once.
    return g_logReopenRequested.exchange(false);
}

bool IsRunningAsService() { return g_runningAsService.load(); }

void SetRunningAsService() { g_runningAsService.store(true); }

}  // namespace ZyrSc
