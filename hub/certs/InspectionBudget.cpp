#include "hub/certs/InspectionBudget.h"

#include <string>

namespace ZyrSc::CertInspect {

InspectionBudget::InspectionBudget(const ZyrPlatform::Clock& clock, std::chrono::nanoseconds timeLimit,
                                   std::size_t objects)
    : clock_(clock),
      deadline_(clock.SteadyNanoseconds() + timeLimit.count()),
      timeLimit_(timeLimit),
      objects_(objects) {}

bool InspectionBudget::Take() {
    if (stop_ != Stop::None) {
        return false;
    }
    if (taken_ == objects_) {
        stop_ = Stop::Objects;
        return false;
    }
    if (clock_.SteadyNanoseconds() >= deadline_) {
        stop_ = Stop::Time;
        return false;
    }
    ++taken_;
    return true;
}

void InspectionBudget::AppendNotice(InspectionItems& items, std::string_view label) const {
    if (stop_ == Stop::None) {
        return;
    }
    const std::string read = "only the first " + std::to_string(taken_) + " objects were inspected";
    InspectionItem item;
    item.kind = "unknown";
    item.label = std::string(label);
    if (stop_ == Stop::Objects) {
        AddCheck(item, "Objects", "warn", read + " (the limit for one upload); the rest was not read",
                 "Inspect the rest in smaller uploads: a file or a zip of its own for each device.");
    } else {
        const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(timeLimit_).count();
        AddCheck(
            item, "Time", "warn",
            "the inspection stopped after " + std::to_string(milliseconds) + " ms: " + read + "; the rest was not read",
            "Inspect the rest in smaller uploads: a file or a zip of its own for each device.");
    }
    items.push_back(std::move(item));
}

}  // namespace ZyrSc::CertInspect
