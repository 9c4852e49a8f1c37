#pragma once

#include "hub/host/StackApi.h"
#include "hub/host/StackLogLineSink.h"
#include "hub/host/StackRequestSource.h"
#include "hub/log/LogRepeatLimiter.h"
#include "hub/log/LogSink.h"

namespace ZyrSc {

// The stack's log lines in the running hub's log: for the object's lifetime
// the stack hands every line to WriteStackLogLineInContext, which knows the
// peer whose frame the stack works on from `requests` and counts the lines
// in `lines`; afterwards to WriteStackLogLine on `log`, as before. All must
// outlive it. Main thread, where the stack runs.
class CountedStackLogLines {
public:
    CountedStackLogLines(StackApi& stack, LogSink& log, LogRepeatLimiter& lines, const StackRequestSource& requests);
    ~CountedStackLogLines();
    CountedStackLogLines(const CountedStackLogLines&) = delete;
    CountedStackLogLines& operator=(const CountedStackLogLines&) = delete;

private:
    StackApi& stack_;
    LogSink& log_;
    StackLogLineContext context_;
};

}  // namespace ZyrSc
