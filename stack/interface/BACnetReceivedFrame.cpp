/*
 * Keeps a borrowed view of the frame in progress: a Scope sets the three fields, Get copies them
 * out, and the Scope's end clears them.
 */
#include "stack/interface/BACnetReceivedFrame.h"

#include <cstring>

namespace ZyrBACnetStack {

BACnetReceivedFrame::Scope::Scope(BACnetReceivedFrame& frame, const std::uint8_t* connectionString,
                                  std::uint8_t connectionStringLength, std::uint32_t networkPortInstance)
    : frame_(frame) {
    frame_.connectionString_ = connectionString;
    frame_.connectionStringLength_ = connectionStringLength;
    frame_.networkPortInstance_ = networkPortInstance;
}

BACnetReceivedFrame::Scope::~Scope() {
    // Clears instead of restoring earlier values, so an inner scope would end the outer one's
    // frame too.
    frame_.connectionString_ = nullptr;
    frame_.connectionStringLength_ = 0;
    frame_.networkPortInstance_ = 0;
}

bool BACnetReceivedFrame::Get(std::uint8_t* connectionString, std::uint8_t* connectionStringLength,
                              std::uint8_t capacity, std::uint32_t* networkPortInstance) const {
    // The null pointer marks that no frame is in progress. A 6-octet string with a capacity of 5
    // is refused, not cut short.
    if (connectionString_ == nullptr || connectionString == nullptr || connectionStringLength == nullptr ||
        networkPortInstance == nullptr || connectionStringLength_ > capacity) {
        return false;
    }
    if (connectionStringLength_ != 0) {
        std::memcpy(connectionString, connectionString_, connectionStringLength_);
    }
    *connectionStringLength = connectionStringLength_;
    *networkPortInstance = networkPortInstance_;
    return true;
}

}  // namespace ZyrBACnetStack
