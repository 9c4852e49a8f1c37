#pragma once

#include <cstdint>

#include "platform/Console.h"

namespace ZyrCommon {

// What a key press on the console means.
enum ConsoleKey : std::uint8_t {
    kConsoleKeyNone = 0,  // no key waiting, or a key without meaning
    kConsoleKeyHelp = 1,  // h
    kConsoleKeyQuit = 2,  // q
    kConsoleKeyUp = 3,    // arrow up
    kConsoleKeyDown = 4,  // arrow down
    kConsoleKeyS = 5,
    kConsoleKeyW = 6,
    kConsoleKeyD = 7,
    kConsoleKeyR = 8,
    kConsoleKeyMetrics = 9,  // m
};

// The meaning of the next key press on the console; never waits.
ConsoleKey ReadConsoleKey(ZyrPlatform::Console& console);

}  // namespace ZyrCommon
