#pragma once

namespace ZyrSc {

// The log emitter for libwebsockets: passes its lines into the process's
// console log as DEBUG lines of the library's, which are not written by
// default; control bytes in them are written as \xNN. What matters of the
// library's work (a listener that cannot bind, a connection it refused)
// has a line of the hub's own, in the operator's words.
void OnLwsLog(int level, const char* line);

// Sets the libwebsockets log level to errors and warnings (its notices tell
// of its own workings) and installs OnLwsLog as its emitter.
void RegisterLwsLogEmitter();

}  // namespace ZyrSc
