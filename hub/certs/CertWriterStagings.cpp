/*
 * Keeps one separately allocated CertStaging per writer identity, so references handed out by For
 * and Find stay valid while other writers come and go, until ForgetWhenEmpty erases that entry.
 * For alone creates entries; Find and View leave the map unchanged.
 */
#include "hub/certs/CertWriterStagings.h"

namespace ZyrSc {

CertStaging& CertWriterStagings::For(std::string_view writer) {
    auto found = stagings_.find(writer);
    if (found == stagings_.end()) {
        auto staging = std::make_unique<CertStaging>(installed_.TimeSource());
        // A new staging copies nothing from other writers; it starts from the installed
        // configuration.
        staging->Configure(installed_.Config());
        found = stagings_.emplace(std::string(writer), std::move(staging)).first;
    }
    return *found->second;
}

CertStaging* CertWriterStagings::Find(std::string_view writer) {
    const auto found = stagings_.find(writer);
    return found != stagings_.end() ? found->second.get() : nullptr;
}

const CertStaging& CertWriterStagings::View(std::string_view writer) const {
    const auto found = writer.empty() ? stagings_.end() : stagings_.find(writer);
    return found != stagings_.end() ? *found->second : installed_;
}

void CertWriterStagings::ForgetWhenEmpty(std::string_view writer) {
    const auto found = stagings_.find(writer);
    // A writer that uses the pending key keeps its entry even with nothing staged, since erasing
    // it would lose that choice.
    if (found != stagings_.end() && !found->second->HasStagedChanges() && !found->second->UsePendingKey()) {
        stagings_.erase(found);
    }
}

bool CertWriterStagings::AnyStaged() const {
    for (const auto& [writer, staging] : stagings_) {
        if (staging->HasStagedChanges()) {
            return true;
        }
    }
    return false;
}

}  // namespace ZyrSc
