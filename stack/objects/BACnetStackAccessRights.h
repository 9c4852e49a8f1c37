#pragma once

#include "stack/datatypes/BACnetAccessRule.h"
#include "stack/db/BACnetStackObjectState.h"
#include "stack/encoding/DebugMessage.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace ZyrBACnetStack {

class BACnetAbstractSyntaxType;
class BACnetStackErrorContainer;

// The run-time state of an Access Rights object: whether it is enabled and
// its negative and positive access rules. A new one is enabled and has no
// rules; the stack's own user sets them through the setters.
class BACnetStackAccessRights : public BACnetStackObjectState {
    BACNET_LOG_CLASS(BACnetStackAccessRights)
public:
    using Rules = std::vector<BACnetAccessRule>;

    BACnetStackAccessRights() = default;
    ~BACnetStackAccessRights() override = default;
    BACnetStackAccessRights(const BACnetStackAccessRights&) = delete;
    BACnetStackAccessRights& operator=(const BACnetStackAccessRights&) = delete;

    // Enable and the two rule arrays: true with the value appended; false
    // with the refusal stored; false with nothing stored for another
    // property.
    bool GetProperty(std::uint32_t propertyIdentifier, bool useArrayIndex, std::uint32_t arrayIndex,
                     BACnetStackErrorContainer* errorContainer, BACnetAbstractSyntaxType* value) const;

    bool IsEnabled() const { return enable_; }
    void SetEnable(bool enable) { enable_ = enable; }
    void SetNegativeAccessRules(Rules rules) { negativeAccessRules_ = std::move(rules); }
    void SetPositiveAccessRules(Rules rules) { positiveAccessRules_ = std::move(rules); }

private:
    bool enable_ = true;
    Rules negativeAccessRules_;
    Rules positiveAccessRules_;
};

}  // namespace ZyrBACnetStack
