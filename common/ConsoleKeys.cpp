/*
 * Turns one key press into a command: special keys are decided by their kind, and only character
 * keys reach the second switch, which ignores case.
 */
#include "common/ConsoleKeys.h"

#include <cctype>

namespace ZyrCommon {

ConsoleKey ReadConsoleKey(ZyrPlatform::Console& console) {
    const std::optional<ZyrPlatform::KeyPress> key = console.ReadKey();
    if (!key) {
        return kConsoleKeyNone;
    }
    using Kind = ZyrPlatform::KeyPress::Kind;
    switch (key->kind) {
        case Kind::ArrowUp:
            return kConsoleKeyUp;
        case Kind::ArrowDown:
            return kConsoleKeyDown;
        case Kind::OtherSpecial:
            return kConsoleKeyNone;
        case Kind::Character:
            break;
    }
    // toupper is undefined for negative values other than EOF, which a signed char can hold, hence
    // the cast. Both 'q' and 'Q' arrive here as 'Q'.
    switch (std::toupper(static_cast<unsigned char>(key->character))) {
        case 'H':
            return kConsoleKeyHelp;
        case 'Q':
            return kConsoleKeyQuit;
        case 'S':
            return kConsoleKeyS;
        case 'W':
            return kConsoleKeyW;
        case 'D':
            return kConsoleKeyD;
        case 'R':
            return kConsoleKeyR;
        case 'M':
            return kConsoleKeyMetrics;
        default:
            return kConsoleKeyNone;
    }
}

}  // namespace ZyrCommon
