#include "hub/host/CountedStackLogLines.h"

namespace ZyrSc {

CountedStackLogLines::CountedStackLogLines(StackApi& stack, LogSink& log, LogRepeatLimiter& lines,
                                           const StackRequestSource& requests)
    : stack_(stack), log_(log), context_{log, lines, [&requests] { return requests.FramePeer(); }} {
    // Every line reaches the sink, which judges it by its words.
    stack_.SetLogLineGate(nullptr, nullptr);
    stack_.SetLogLineSink(&WriteStackLogLineInContext, &context_);
}

CountedStackLogLines::~CountedStackLogLines() {
    stack_.SetLogLineSink(&WriteStackLogLine, &log_);
}

}  // namespace ZyrSc
