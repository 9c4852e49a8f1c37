/*
 * Keeps the running counts of one inspection and turns the first refusal into a lasting stop. Take
 * and TakeDerivation both test stop_ first, so a refusal of either kind ends the other as well.
 * The reason recorded first is the one AppendNotice reports.
 */
#include "hub/certs/InspectionBudget.h"

#include <string>

namespace ZyrSc::CertInspect {

InspectionBudget::InspectionBudget(const ZyrPlatform::Clock& clock, std::chrono::nanoseconds timeLimit,
                                   std::size_t objects, std::uint64_t rounds, std::uint64_t roundsPerFile)
    : clock_(clock),
      deadline_(clock.SteadyNanoseconds() + timeLimit.count()),
      timeLimit_(timeLimit),
      objects_(objects),
      roundLimit_(rounds),
      fileRoundLimit_(roundsPerFile) {}

bool InspectionBudget::PastDeadline() {
    // Reaching the deadline exactly already counts as past it.
    if (clock_.SteadyNanoseconds() < deadline_) {
        return false;
    }
    stop_ = Stop::Time;
    return true;
}

bool InspectionBudget::Take() {
    if (stop_ != Stop::None) {
        return false;
    }
    // Tested before the clock, so when both limits are reached the reason given is the objects.
    // With a limit of 128, the 129th call is refused.
    if (taken_ == objects_) {
        stop_ = Stop::Objects;
        return false;
    }
    if (PastDeadline()) {
        return false;
    }
    ++taken_;
    return true;
}

bool InspectionBudget::Holds(std::uint64_t rounds) const {
    // Subtracting keeps a huge `rounds` from wrapping round in a sum. The differences can't go
    // below zero, because TakeDerivation adds only what passed this test. With the default limits,
    // a file that has used 400,000 rounds has 100,000 left, so 150,000 is refused even if the
    // upload has room.
    return rounds <= roundLimit_ - rounds_ && rounds <= fileRoundLimit_ - fileRounds_;
}

bool InspectionBudget::TakeDerivation(std::uint64_t rounds) {
    if (stop_ != Stop::None) {
        return false;
    }
    if (!Holds(rounds)) {
        stop_ = Stop::Derivations;
        return false;
    }
    if (PastDeadline()) {
        return false;
    }
    // Counted only after both tests have passed, so a refused derivation uses up no rounds.
    rounds_ += rounds;
    fileRounds_ += rounds;
    ++derivations_;
    return true;
}

void InspectionBudget::RefuseDerivations() {
    // An earlier stop keeps its reason.
    if (stop_ == Stop::None) {
        stop_ = Stop::Derivations;
    }
}

void InspectionBudget::AppendNotice(InspectionItems& items, std::string_view label) const {
    if (stop_ == Stop::None) {
        return;
    }
    const std::string read = "only the first " + std::to_string(taken_) + " objects were inspected";
    const char* smaller = "Inspect the rest in smaller uploads: a file or a zip of its own for each device.";
    InspectionItem item;
    item.kind = "unknown";
    item.label = std::string(label);
    if (stop_ == Stop::Objects) {
        AddCheck(item, "Objects", "warn", read + " (the limit for one upload); the rest was not read", smaller);
    } else if (stop_ == Stop::Derivations) {
        AddCheck(item, "Key derivations", "warn",
                 "a .pfx file asks for more key derivations than one inspection runs (" +
                     std::to_string(fileRoundLimit_) + " rounds for a file, " + std::to_string(roundLimit_) +
                     " for an upload): " + read + "; the rest was not read",
                 "Export the certificate and key as PEM, or as a .pfx of one certificate part and one key.");
    } else {
        // This is the configured limit, not the time measured, cut to whole milliseconds: 2000 by
        // default.
        const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(timeLimit_).count();
        AddCheck(
            item, "Time", "warn",
            "the inspection stopped after " + std::to_string(milliseconds) + " ms: " + read + "; the rest was not read",
            smaller);
    }
    items.push_back(std::move(item));
}

}  // namespace ZyrSc::CertInspect
