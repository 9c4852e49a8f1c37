#pragma once

#include "platform/NetworkAdapters.h"

namespace ZyrPlatform {

// The adapters a test sets up; counts how often they were listed.
class FakeNetworkAdapters final : public NetworkAdapters {
public:
    std::vector<AdapterAddress> adapters;
    int lists = 0;

    std::vector<AdapterAddress> ListIPv4() override {
        ++lists;
        return adapters;
    }
};

}  // namespace ZyrPlatform
