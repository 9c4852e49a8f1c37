#pragma once

// Marks a function whose argument `formatIndex` is a printf format checked
// against the arguments from `firstArgument` on (0 for a va_list). With
// mingw-w64's C99 printf (__USE_MINGW_ANSI_STDIO) the format is the GNU
// one, which "%zu" and "%lld" belong to, not the old system runtime's.
#if defined(__MINGW32__) && !defined(__clang__)
#define ZYR_PRINTF_FORMAT(formatIndex, firstArgument) __attribute__((format(gnu_printf, formatIndex, firstArgument)))
#else
#define ZYR_PRINTF_FORMAT(formatIndex, firstArgument) __attribute__((format(printf, formatIndex, firstArgument)))
#endif
