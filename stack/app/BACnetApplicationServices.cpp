#include "stack/app/BACnetApplicationServices.h"

#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

namespace {

class RefusingApplicationServices final : public BACnetApplicationServices {
    BACNET_LOG_CLASS(RefusingApplicationServices)
public:
    constexpr RefusingApplicationServices() = default;

    void ProcessMessage(BACnetStackCallbackTable*, BACnetAppDevice*, BACnetPacket*, BACnetDataLink*,
                        BACnetNetworkParameters*, BACnetPacket*) const override {
        Refuse();
    }
    BACnetPDU* CreateErrorPDU(const BACnetStackErrorContainer*, std::uint32_t, std::uint8_t) const override {
        Refuse();
        return nullptr;
    }
    bool GetPropertyUInt(BACnetStackCallbackTable*, BACnetAppDevice*, std::uint32_t, std::uint32_t,
                         std::uint32_t*) const override {
        Refuse();
        return false;
    }
    std::uint32_t GetMaxAPDULength(BACnetAppDevice*, BACnetStackCallbackTable*, std::uint8_t,
                                   std::uint8_t) const override {
        Refuse();
        return 0;
    }

private:
    static void Refuse() { BACNET_LOG_ERROR("no application services are handed in: the call is refused"); }
};

constinit const RefusingApplicationServices refusing;

}  // namespace

const BACnetApplicationServices& BACnetApplicationServices::Refusing() {
    return refusing;
}

}  // namespace ZyrBACnetStack
