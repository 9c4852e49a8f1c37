#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DurableFiles.h"

namespace ZyrPlatform {

// The real file system with failures a test chooses: a write to a listed
// path, or a move onto a listed path, fails without touching anything; and
// the step `faultAt` (an index into `calls`) fails in the way `fault` says.
// Every call that changes the disk is a step and is recorded in order
// ("write <path>", "move <from> -> <to>", "remove <path>", "flush <folder>",
// "folders <path>"); reads are no steps. A test may look at the disk before
// each step (beforeStep).
class FaultyDurableFiles final : public DurableFiles {
public:
    enum class Fault {
        // The step takes effect, then reports a failure: a file written or a
        // move made whose flush failed, a file removed, a folder flushed.
        MovedThenFailed,
        // The step and every call after it do nothing and fail, reads too, as
        // when the power is lost there: the disk keeps what came before.
        StoppedHere,
    };

    std::set<std::string> failWritesTo;
    std::set<std::string> failMovesTo;
    std::optional<std::size_t> faultAt;
    Fault fault = Fault::MovedThenFailed;
    std::vector<std::string> calls;
    // Called with each step as it begins, before it is recorded or made, on
    // the thread that makes it; none: nothing is called.
    std::function<void(const std::string& step)> beforeStep;

    bool Stopped() const { return stopped_; }
    // No fault chosen, nothing recorded, running again.
    void Reset() {
        failWritesTo.clear();
        failMovesTo.clear();
        faultAt.reset();
        calls.clear();
        stopped_ = false;
    }

    bool WriteFlushed(const std::string& path, std::string_view contents, FileAccess access,
                      std::string& error) override {
        const Step step = Begin("write " + path, error);
        if (step == Step::Skip || failWritesTo.count(path) != 0) {
            error = "injected write failure";
            return false;
        }
        const bool written = ProcessDurableFiles().WriteFlushed(path, contents, access, error);
        return written && !Injected(step, error);
    }

    MoveOutcome MoveReplacing(const std::string& from, const std::string& to, std::string& error) override {
        const Step step = Begin("move " + from + " -> " + to, error);
        if (step == Step::Skip || failMovesTo.count(to) != 0) {
            error = "injected move failure";
            return MoveOutcome::NotMoved;
        }
        const MoveOutcome moved = ProcessDurableFiles().MoveReplacing(from, to, error);
        return moved == MoveOutcome::Done && Injected(step, error) ? MoveOutcome::NotFlushed : moved;
    }

    bool Remove(const std::string& path) override {
        std::string error;
        const Step step = Begin("remove " + path, error);
        return step != Step::Skip && ProcessDurableFiles().Remove(path) && !Injected(step, error);
    }

    bool FlushFolder(const std::string& folder, std::string& error) override {
        const Step step = Begin("flush " + folder, error);
        return step != Step::Skip && ProcessDurableFiles().FlushFolder(folder, error) && !Injected(step, error);
    }

    ReadOutcome ReadWhole(const std::string& path, std::string& contents, std::string& error) override {
        if (stopped_) {
            error = "stopped";
            return ReadOutcome::Failed;
        }
        return ProcessDurableFiles().ReadWhole(path, contents, error);
    }

    bool MakeFolders(const std::string& path, std::string& error) override {
        const Step step = Begin("folders " + path, error);
        return step != Step::Skip && ProcessDurableFiles().MakeFolders(path, error) && !Injected(step, error);
    }

private:
    enum class Step { Run, RunThenFail, Skip };

    Step Begin(std::string call, std::string& error) {
        if (beforeStep) {
            beforeStep(call);
        }
        const bool chosen = faultAt && *faultAt == calls.size();
        calls.push_back(std::move(call));
        if (chosen && fault == Fault::StoppedHere) {
            stopped_ = true;
        }
        if (stopped_) {
            error = "stopped";
            return Step::Skip;
        }
        return chosen ? Step::RunThenFail : Step::Run;
    }

    static bool Injected(Step step, std::string& error) {
        if (step != Step::RunThenFail) {
            return false;
        }
        error = "injected failure after the step";
        return true;
    }

    bool stopped_ = false;
};

}  // namespace ZyrPlatform
