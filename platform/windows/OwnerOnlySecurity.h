#pragma once

#include <windows.h>

#include <vector>

namespace ZyrPlatform {

// A security descriptor whose protected access list grants the current user
// alone full control, nothing inherited from the folder above: for files
// that hold private keys and for the folders they live in.
class OwnerOnlySecurity {
public:
    OwnerOnlySecurity();
    OwnerOnlySecurity(const OwnerOnlySecurity&) = delete;
    OwnerOnlySecurity& operator=(const OwnerOnlySecurity&) = delete;

    // False when the current user's identity could not be read.
    bool Valid() const { return valid_; }
    // Attributes for CreateFileW and CreateDirectoryW; null when not Valid.
    SECURITY_ATTRIBUTES* Attributes() { return valid_ ? &attributes_ : nullptr; }
    // Puts the access list on an open object (a file that already existed);
    // the system's error code, 0 when done.
    DWORD ApplyTo(HANDLE object);

private:
    std::vector<unsigned char> user_;
    std::vector<unsigned char> list_;
    SECURITY_DESCRIPTOR descriptor_{};
    SECURITY_ATTRIBUTES attributes_{};
    bool valid_ = false;
};

// True when the access list of the file at `path` grants anyone other than
// the current user, the system account and the administrators any access;
// true as well when the list cannot be read.
bool IsExposedBeyondOwner(const wchar_t* path);

}  // namespace ZyrPlatform
