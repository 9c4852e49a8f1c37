/*
 * A state machine fed one byte at a time. Take settles the line's stream at its first byte and
 * swallows the mark; ToFile then holds back what may be a priority and drops escape sequences from
 * the file's copy.
 */
#include "hub/log/LogPipeFilter.h"

#include "hub/log/ConsoleLog.h"

namespace ZyrSc {

bool LogPipeFilter::Take(char byte, std::string& file) {
    if (atLineStart_) {
        atLineStart_ = false;
        priority_ = Priority::Possible;
        errorLine_ = byte == ConsoleLog::kErrorLineMark;
        if (errorLine_) {
            // atLineStart_ is already cleared, so a second mark in a row is ordinary text, and a
            // priority may still follow the first.
            return false;
        }
    }
    ToFile(byte, file);
    if (byte == '\n') {
        atLineStart_ = true;
    }
    return true;
}

void LogPipeFilter::ToFile(char byte, std::string& file) {
    switch (priority_) {
        case Priority::Possible:
            if (byte == '<') {
                pending_[0] = byte;
                priority_ = Priority::AfterLess;
                return;
            }
            break;
        case Priority::AfterLess:
            if (byte >= '0' && byte <= '7') {
                pending_[1] = byte;
                priority_ = Priority::AfterDigit;
                return;
            }
            file.push_back(pending_[0]);
            break;
        case Priority::AfterDigit:
            if (byte == '>') {
                priority_ = Priority::Past;
                return;
            }
            // Not a priority after all: for "<4x" the held "<4" goes out before the x, while "<4>"
            // is dropped whole.
            file.append(pending_, 2);
            break;
        case Priority::Past:
            break;
    }
    priority_ = Priority::Past;
    if (KeepOutsideEscapeSequence(escape_, byte)) {
        file.push_back(byte);
    }
}

}  // namespace ZyrSc
