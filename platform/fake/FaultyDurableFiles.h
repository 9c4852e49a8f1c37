#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DurableFiles.h"

namespace ZyrPlatform {

// The real file system with failures a test chooses: a write to a listed
// path, or a move onto a listed path, fails without touching anything. Every
// call is recorded in order ("write <path>", "move <from> -> <to>",
// "remove <path>", "folders <path>").
class FaultyDurableFiles final : public DurableFiles {
public:
    std::set<std::string> failWritesTo;
    std::set<std::string> failMovesTo;
    std::vector<std::string> calls;

    bool WriteFlushed(const std::string& path, std::string_view contents, FileAccess access,
                      std::string& error) override {
        calls.push_back("write " + path);
        if (failWritesTo.count(path) != 0) {
            error = "injected write failure";
            return false;
        }
        return ProcessDurableFiles().WriteFlushed(path, contents, access, error);
    }

    bool MoveReplacing(const std::string& from, const std::string& to, std::string& error) override {
        calls.push_back("move " + from + " -> " + to);
        if (failMovesTo.count(to) != 0) {
            error = "injected move failure";
            return false;
        }
        return ProcessDurableFiles().MoveReplacing(from, to, error);
    }

    bool Remove(const std::string& path) override {
        calls.push_back("remove " + path);
        return ProcessDurableFiles().Remove(path);
    }

    bool MakeFolders(const std::string& path, std::string& error) override {
        calls.push_back("folders " + path);
        return ProcessDurableFiles().MakeFolders(path, error);
    }
};

}  // namespace ZyrPlatform
