#pragma once

#include "hub/log/LogRepeatLimiter.h"
#include "hub/runtime/AcceptFailureLines.h"

namespace ZyrSc {

// The log emitter for libwebsockets: passes its lines into the process's
// console log as lines of the library's, through the limiter when one is
// set; control bytes in them are written as \xNN.
void OnLwsLog(int level, const char* line);

// The limiter the emitter's lines pass from now on, their source being the
// library function that wrote them (the text before the first ":"); null
// (as at the start) lets every line through. The limiter must outlive its
// use. Only lines of the calling thread pass it (the limiter is not for
// other threads); those of the I/O threads' contexts go through as they are.
void SetLwsLogLimiter(LogRepeatLimiter* lines);

// The lines of failed accepts for want of open files pass `lines` from now
// on, from any thread; null (as at the start) lets them through as they are.
// The lines must outlive every thread's use of the library.
void SetLwsAcceptFailureLines(AcceptFailureLines* lines);

// Sets the libwebsockets log level to errors and warnings (its notices tell
// of its own workings) and installs OnLwsLog as its emitter.
void RegisterLwsLogEmitter();

}  // namespace ZyrSc
