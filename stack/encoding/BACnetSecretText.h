#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ZyrBACnetStack {

// A copy of a secret (a password handed to the host) that overwrites its
// octets with zeros when it goes, so that they do not linger in freed
// memory. Not copyable: every copy would be one more to wipe.
class BACnetSecretText {
public:
    explicit BACnetSecretText(std::string_view text);
    ~BACnetSecretText();
    BACnetSecretText(const BACnetSecretText&) = delete;
    BACnetSecretText& operator=(const BACnetSecretText&) = delete;

    // The octets, or null when there are none.
    const char* Data() const { return text_.empty() ? nullptr : text_.data(); }
    std::size_t Size() const { return text_.size(); }

    // Overwrites every octet of `text`, in a way the compiler keeps, then
    // empties it.
    static void Wipe(std::string& text);

private:
    std::string text_;
};

}  // namespace ZyrBACnetStack
