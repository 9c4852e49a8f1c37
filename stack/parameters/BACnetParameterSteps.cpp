#include "stack/parameters/BACnetParameterSteps.h"

#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/DebugMessage.h"

#include <string_view>

namespace ZyrBACnetStack {

const char* ClassNameOfScope(const char* logScope) {
    static constexpr std::string_view kNamespace = "ZyrBACnetStack::";
    const std::string_view scope(logScope);
    return scope.substr(0, kNamespace.size()) == kNamespace ? logScope + kNamespace.size() : logScope;
}

bool CheckValueToEncode(BACnetMemberEncoder& encoder, bool valid, const char* className) {
    if (!encoder.CheckArguments(true, nullptr)) {
        return false;
    }
    if (!valid) {
        BACNET_LOG_ERROR_AT(encoder.Site(), "Invalid %s object", className);
        encoder.Errors()->SetAbort(BACnetAbortReasonCode::kOther);
        return false;
    }
    return true;
}

}  // namespace ZyrBACnetStack
