#include "platform/windows/WindowsConsole.h"

#include <atomic>
#include <cstdio>

#include "platform/windows/InputBytes.h"
#include "platform/windows/WideText.h"

namespace ZyrPlatform {
namespace {

// The input console's mode before this process changed it.
std::atomic<bool> g_inputModeSaved{false};
std::atomic<DWORD> g_inputMode{0};
std::atomic<HANDLE> g_inputConsole{nullptr};

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

void SaveInputMode(HANDLE input) {
    DWORD mode = 0;
    if (!g_inputModeSaved.load() && GetConsoleMode(input, &mode)) {
        g_inputMode = mode;
        g_inputConsole = input;
        g_inputModeSaved = true;
    }
}

// The reader of this process's input; it lives as long as the process.
InputBytes& InputOf(HANDLE input) {
    static InputBytes* bytes = new InputBytes(input);
    return *bytes;
}

}  // namespace

void RestoreConsoleModes() {
    if (g_inputModeSaved.load()) {
        SetConsoleMode(g_inputConsole.load(), g_inputMode.load());
    }
}

WindowsConsole::WindowsConsole(HANDLE input, HANDLE output, HANDLE error)
    : input_(input), output_(output), error_(error) {}

WindowsConsole::~WindowsConsole() {
    RestoreConsoleModes();
}

HANDLE WindowsConsole::HandleOf(ConsoleStream stream) const {
    switch (stream) {
        case ConsoleStream::Input:
            return input_;
        case ConsoleStream::Output:
            return output_;
        case ConsoleStream::Error:
            return error_;
    }
    return nullptr;
}

bool WindowsConsole::IsTerminal(ConsoleStream stream) {
    return IsConsole(HandleOf(stream));
}

// The service manager gives a service no streams at all.
bool WindowsConsole::IsJournal(ConsoleStream) {
    return false;
}

bool WindowsConsole::HasControllingTerminal() {
    return GetConsoleWindow() != nullptr;
}

bool WindowsConsole::EnableVtProcessing(ConsoleStream stream) {
    const HANDLE handle = HandleOf(stream);
    DWORD mode = 0;
    if (!GetConsoleMode(handle, &mode)) {
        return false;
    }
    if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) {
        return true;
    }
    return SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

std::optional<KeyPress> WindowsConsole::ReadKey() {
    if (IsConsole(input_)) {
        return ReadConsoleKey();
    }
    return ReadPipeKey();
}

std::optional<KeyPress> WindowsConsole::ReadConsoleKey() {
    for (;;) {
        DWORD waiting = 0;
        if (!GetNumberOfConsoleInputEvents(input_, &waiting) || waiting == 0) {
            return std::nullopt;
        }
        INPUT_RECORD record{};
        DWORD read = 0;
        if (!ReadConsoleInputW(input_, &record, 1, &read) || read == 0) {
            return std::nullopt;
        }
        if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) {
            continue;
        }
        const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
        KeyPress press;
        if (key.wVirtualKeyCode == VK_UP) {
            press.kind = KeyPress::Kind::ArrowUp;
        } else if (key.wVirtualKeyCode == VK_DOWN) {
            press.kind = KeyPress::Kind::ArrowDown;
        } else if (key.uChar.UnicodeChar == 0) {
            // A modifier alone (Shift, Ctrl) is no key press; other keys
            // without a character are special keys.
            const WORD code = key.wVirtualKeyCode;
            if (code == VK_SHIFT || code == VK_CONTROL || code == VK_MENU || code == VK_CAPITAL || code == VK_LWIN ||
                code == VK_RWIN) {
                continue;
            }
            press.kind = KeyPress::Kind::OtherSpecial;
        } else if (key.uChar.UnicodeChar < 0x80) {
            press.character = static_cast<char>(key.uChar.UnicodeChar);
        } else {
            continue;  // the keys the hub answers are ASCII
        }
        return press;
    }
}

std::optional<KeyPress> WindowsConsole::ReadPipeKey() {
    if (input_ == nullptr || input_ == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    const std::optional<char> byte = InputOf(input_).Take();
    if (!byte) {
        return std::nullopt;
    }
    KeyPress press;
    press.character = *byte;
    return press;
}

bool WindowsConsole::ReadLineWithoutEcho(std::string& line) {
    std::fflush(stdout);
    line.clear();
    if (IsConsole(input_)) {
        SaveInputMode(input_);
        DWORD mode = 0;
        GetConsoleMode(input_, &mode);
        SetConsoleMode(input_, (mode | ENABLE_LINE_INPUT | ENABLE_PROCESSED_INPUT) & ~DWORD{ENABLE_ECHO_INPUT});
        std::wstring typed;
        bool ended = false;
        for (;;) {
            wchar_t chunk[256];
            DWORD read = 0;
            if (!ReadConsoleW(input_, chunk, static_cast<DWORD>(std::size(chunk)), &read, nullptr) || read == 0) {
                break;  // the end of the input, or Ctrl+C
            }
            typed.append(chunk, read);
            if (typed.find(L'\n') != std::wstring::npos) {
                ended = true;
                break;
            }
        }
        SetConsoleMode(input_, mode);
        // The line end was not echoed either.
        std::fputs("\n", stdout);
        std::fflush(stdout);
        const std::size_t end = typed.find_first_of(L"\r\n");
        line = Utf8Text(std::wstring_view(typed).substr(0, end));
        return ended;
    }
    if (input_ == nullptr || input_ == INVALID_HANDLE_VALUE) {
        return false;
    }
    for (;;) {
        const std::optional<char> byte = InputOf(input_).Wait();
        if (!byte) {
            return false;
        }
        if (*byte == '\n') {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            return true;
        }
        line += *byte;
    }
}

Console& ProcessConsole() {
    static WindowsConsole console(GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE),
                                  GetStdHandle(STD_ERROR_HANDLE));
    return console;
}

}  // namespace ZyrPlatform
