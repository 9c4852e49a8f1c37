#include "platform/windows/OwnerOnlySecurity.h"

#include <aclapi.h>

namespace ZyrPlatform {
namespace {

// The current user's SID, copied out of the process token.
std::vector<unsigned char> CurrentUser() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return {};
    }
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> info(size);
    std::vector<unsigned char> sid;
    if (size != 0 && GetTokenInformation(token, TokenUser, info.data(), size, &size)) {
        const PSID user = reinterpret_cast<TOKEN_USER*>(info.data())->User.Sid;
        sid.resize(GetLengthSid(user));
        if (!CopySid(static_cast<DWORD>(sid.size()), sid.data(), user)) {
            sid.clear();
        }
    }
    CloseHandle(token);
    return sid;
}

bool IsWellKnown(PSID sid, WELL_KNOWN_SID_TYPE type) {
    return IsWellKnownSid(sid, type) != 0;
}

}  // namespace

OwnerOnlySecurity::OwnerOnlySecurity() {
    user_ = CurrentUser();
    if (user_.empty()) {
        return;
    }
    const DWORD listSize = static_cast<DWORD>(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + user_.size());
    list_.resize(listSize);
    auto* list = reinterpret_cast<ACL*>(list_.data());
    valid_ = InitializeAcl(list, listSize, ACL_REVISION) &&
             AddAccessAllowedAceEx(list, ACL_REVISION, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE, GENERIC_ALL,
                                   user_.data()) &&
             InitializeSecurityDescriptor(&descriptor_, SECURITY_DESCRIPTOR_REVISION) &&
             SetSecurityDescriptorOwner(&descriptor_, user_.data(), FALSE) &&
             SetSecurityDescriptorDacl(&descriptor_, TRUE, list, FALSE) &&
             SetSecurityDescriptorControl(&descriptor_, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    attributes_.nLength = sizeof attributes_;
    attributes_.lpSecurityDescriptor = &descriptor_;
    attributes_.bInheritHandle = FALSE;
}

DWORD OwnerOnlySecurity::ApplyTo(HANDLE object) {
    if (!valid_) {
        return ERROR_INVALID_SID;
    }
    return SetSecurityInfo(object, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                           nullptr, nullptr, reinterpret_cast<ACL*>(list_.data()), nullptr);
}

bool IsExposedBeyondOwner(const wchar_t* path) {
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(path, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &list, nullptr,
                              &descriptor) != ERROR_SUCCESS) {
        return true;
    }
    const std::vector<unsigned char> user = CurrentUser();
    // No list at all grants everyone everything.
    bool exposed = list == nullptr || user.empty();
    for (DWORD i = 0; !exposed && i < list->AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(list, i, &entry)) {
            exposed = true;
            break;
        }
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) {
            continue;  // denials narrow access; other kinds grant none to files
        }
        const PSID sid = &static_cast<ACCESS_ALLOWED_ACE*>(entry)->SidStart;
        const bool trusted = EqualSid(sid, const_cast<unsigned char*>(user.data())) ||
                             IsWellKnown(sid, WinLocalSystemSid) || IsWellKnown(sid, WinBuiltinAdministratorsSid) ||
                             IsWellKnown(sid, WinCreatorOwnerSid);
        exposed = !trusted;
    }
    LocalFree(descriptor);
    return exposed;
}

}  // namespace ZyrPlatform
