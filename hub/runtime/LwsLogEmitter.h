#pragma once

namespace ZyrSc {

// The log emitter for libwebsockets: passes its lines into the process's
// console log with the prefix "lws: ".
void OnLwsLog(int level, const char* line);

// Sets the libwebsockets log level to errors, warnings and notices and
// installs OnLwsLog as its emitter.
void RegisterLwsLogEmitter();

}  // namespace ZyrSc
