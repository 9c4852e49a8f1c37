#pragma once

#include "hub/runtime/AcceptFailureLines.h"

namespace ZyrSc {

// The log emitter for libwebsockets: passes its lines into the process's
// console log as DEBUG lines of the library's, which are not written by
// default; control bytes in them are written as \xNN. What matters of the
// library's work (a listener that cannot bind, a connection it refused, an
// accept that failed for want of open files) has a line of the hub's own,
// in the operator's words.
void OnLwsLog(int level, const char* line);

// The lines of failed accepts for want of open files pass `lines` from now
// on, from any thread; null (as at the start) lets them through as they are.
// The lines must outlive every thread's use of the library.
void SetLwsAcceptFailureLines(AcceptFailureLines* lines);

// Sets the libwebsockets log level to errors and warnings (its notices tell
// of its own workings) and installs OnLwsLog as its emitter.
void RegisterLwsLogEmitter();

}  // namespace ZyrSc
