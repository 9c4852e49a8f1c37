#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "hub/log/EscapeSequenceFilter.h"

namespace ZyrSc {

// What the reader of the log file's pipe makes of the bytes it reads, for
// the console and for the file. A line that begins with the error-line mark
// (ConsoleLog::kErrorLineMark) was written for standard error; every other
// line for standard output. The console gets each line on its stream, as it
// was written but for the mark; the file gets every line in the order they
// came, without the mark, a journal priority at the line's start ("<0>" to
// "<7>") or escape sequences. A line may end in one chunk and go on in the
// next: the filter keeps its place between chunks. Used by one thread.
class LogPipeFilter {
public:
    // Hands each run of the chunk meant for one stream to `console(toError,
    // bytes)`, in order, and appends the file's copy of the chunk to `file`.
    template <typename Console>
    void Filter(const char* bytes, std::size_t size, Console&& console, std::string& file) {
        bool runToError = errorLine_;
        std::size_t runStart = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const bool kept = Take(bytes[i], file);
            if (kept && errorLine_ == runToError) {
                continue;
            }
            // A line for the other stream begins here: the run before it goes.
            if (i > runStart) {
                console(runToError, std::string_view(bytes + runStart, i - runStart));
            }
            runToError = errorLine_;
            runStart = kept ? i : i + 1;
        }
        if (size > runStart) {
            console(runToError, std::string_view(bytes + runStart, size - runStart));
        }
    }

private:
    // Where a line's journal priority stands in the file's copy.
    enum class Priority { Possible, AfterLess, AfterDigit, Past };

    // One byte: its file copy into `file`; false for the mark, which the
    // console does not get either.
    bool Take(char byte, std::string& file);
    void ToFile(char byte, std::string& file);

    bool atLineStart_ = true;
    bool errorLine_ = false;
    Priority priority_ = Priority::Possible;
    char pending_[2] = {};  // what may be a priority, held back from the file
    EscapeState escape_ = EscapeState::Text;
};

}  // namespace ZyrSc
