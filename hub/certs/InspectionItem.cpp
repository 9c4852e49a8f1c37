/*
 * Appends a field or a check to an item, copying the texts, so callers may pass temporaries and
 * the lists keep the order of the calls.
 */
#include "hub/certs/InspectionItem.h"

namespace ZyrSc::CertInspect {

void AddField(InspectionItem& item, std::string_view name, std::string_view value) {
    item.fields.push_back({std::string(name), std::string(value)});
}

void AddCheck(InspectionItem& item, std::string_view name, std::string_view status, std::string_view detail,
              std::string_view fix) {
    item.checks.push_back({std::string(name), std::string(status), std::string(detail), std::string(fix)});
}

}  // namespace ZyrSc::CertInspect
