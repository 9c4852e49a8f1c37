/*
 * Checks a password in a fixed order: the hold first, then the comparison, whose outcome is noted
 * under the same key.
 */
#include "hub/host/ManagementPassword.h"

#include <string>

namespace ZyrSc {

bool ManagementPassword::Accepts(const char* password, std::uint32_t length) const {
    const std::string key = requests_.PasswordKey();
    if (backoff_.IsHeld(key)) {
        return false;
    }
    if (configured_.Accepts(password, length)) {
        backoff_.NoteSuccess(key);
        return true;
    }
    backoff_.NoteFailure(key);
    return false;
}

}  // namespace ZyrSc
