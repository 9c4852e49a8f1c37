#pragma once

#include <cstdint>

namespace ZyrBACnetStack {

// Levels of a stack log line.
enum : std::uint8_t {
    kDebugLevelError = 0,
    kDebugLevelFyi = 1,
    kDebugLevelDebug = 2,
};

// Where a log line comes from: the qualified name of the class (or
// namespace) and the name of the method. Both are string constants.
struct BACnetLogSite {
    const char* scope;
    const char* method;
};

// The format check of DebugMessage follows the vsnprintf that formats the
// message: mingw-w64's C++ runtime formats with its own C99 printf (%zu,
// %lld, ...), not with the Windows C runtime's, which "printf" names there.
#if defined(__MINGW32__)
#define BACNET_LOG_FORMAT_ARCHETYPE gnu_printf
#else
#define BACNET_LOG_FORMAT_ARCHETYPE printf
#endif

// Decides, before a line is formatted, whether it is written: the host's
// way to summarise lines that repeat. It is given the line's level and site
// and the line number in its file; true writes the line.
using DebugMessageGate = bool (*)(void* context, std::uint8_t level, const char* scope, const char* method,
                                  std::int32_t line);

// The gate every line passes from now on, with the context it is called
// with; null (as at the start) writes every line. Set by the thread that
// runs the stack, while no line is being written.
void SetDebugMessageGate(DebugMessageGate gate, void* context);

// Where the lines that pass the gate go instead of standard output: the
// host's way to write them into its own log. It is given the line's level
// and the whole line without its line end (`length` octets, zero-terminated).
using DebugMessageSink = void (*)(void* context, std::uint8_t level, const char* line, std::uint32_t length);

// The sink every line goes to from now on, with the context it is called
// with; null (as at the start) writes to standard output. Set by the thread
// that runs the stack, while no line is being written.
void SetDebugMessageSink(DebugMessageSink sink, void* context);

// Writes one diagnostic line to standard output, or hands it to the sink,
// unless the gate holds it back:
//   ::<scope>::<method>() in file: <file>(<line>) - <level text><message>\n
// The message is cut to 255 characters, a line for the sink to 1023. Never
// fails towards the caller.
void DebugMessage(std::uint8_t level, BACnetLogSite site, const char* file, std::int32_t line, const char* format,
                  ...) __attribute__((format(BACNET_LOG_FORMAT_ARCHETYPE, 5, 6)));

// The scope of the log lines of the free functions of the namespace.
inline constexpr char kLogScope[] = "ZyrBACnetStack";

}  // namespace ZyrBACnetStack

// The scope of the log lines of a class's methods: "ZyrBACnetStack::<Class>".
// Written first in the class body; it leaves the access private. Every class
// whose methods log declares its own: the base's is private, so a derived
// class that logs without one does not compile.
#define BACNET_LOG_CLASS(Class) \
private:                        \
    static constexpr char kLogScope[] = "ZyrBACnetStack::" #Class;

// The scope of the log lines of the free functions of a nested namespace
// "ZyrBACnetStack::<Namespace>", written inside that namespace.
#define BACNET_LOG_NAMESPACE(Namespace) inline constexpr char kLogScope[] = "ZyrBACnetStack::" #Namespace

// The site of the calling method, under the class (or namespace) it is in;
// for a helper that logs on behalf of its caller.
#define BACNET_LOG_SITE (::ZyrBACnetStack::BACnetLogSite{kLogScope, __func__})
// The site of another method of the calling class, named by hand. An
// operator names itself so too, so that its name reads the same whatever
// the compiler's __func__ for it.
#define BACNET_LOG_SITE_IN(method) (::ZyrBACnetStack::BACnetLogSite{kLogScope, method})
// The calling method under another scope: for a base or a member that logs
// under the name of the class it works for.
#define BACNET_LOG_SITE_OF(scope) (::ZyrBACnetStack::BACnetLogSite{scope, __func__})

// Log lines of the calling method, of another method of its class (named by
// hand) and of a given site; they fill in the caller's file and line.
#define BACNET_LOG_ERROR(...) BACNET_LOG_ERROR_AT(BACNET_LOG_SITE, __VA_ARGS__)
#define BACNET_LOG_FYI(...) BACNET_LOG_FYI_AT(BACNET_LOG_SITE, __VA_ARGS__)
#define BACNET_LOG_ERROR_IN(method, ...) BACNET_LOG_ERROR_AT(BACNET_LOG_SITE_IN(method), __VA_ARGS__)
#define BACNET_LOG_FYI_IN(method, ...) BACNET_LOG_FYI_AT(BACNET_LOG_SITE_IN(method), __VA_ARGS__)
#define BACNET_LOG_ERROR_AT(site, ...) \
    ::ZyrBACnetStack::DebugMessage(::ZyrBACnetStack::kDebugLevelError, site, __FILE__, __LINE__, __VA_ARGS__)
#define BACNET_LOG_FYI_AT(site, ...) \
    ::ZyrBACnetStack::DebugMessage(::ZyrBACnetStack::kDebugLevelFyi, site, __FILE__, __LINE__, __VA_ARGS__)
// A line for the stack's developers alone: what the stack does by design
// (a fallback it takes, say) and a host's operator has no use for.
#define BACNET_LOG_DEBUG(...) \
    ::ZyrBACnetStack::DebugMessage(::ZyrBACnetStack::kDebugLevelDebug, BACNET_LOG_SITE, __FILE__, __LINE__, __VA_ARGS__)
