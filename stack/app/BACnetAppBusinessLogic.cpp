#include "stack/app/BACnetAppBusinessLogic.h"

#include "stack/encoding/BACnetRegisteredImplementation.h"

namespace ZyrBACnetStack {

namespace {

// What answers before the business logic is registered: every call refused.
class RefusingAppBusinessLogic final : public BACnetAppBusinessLogic {
    BACNET_LOG_CLASS(RefusingAppBusinessLogic)
public:
    constexpr RefusingAppBusinessLogic() = default;

    void ProcessMessage(BACnetStackCallbackTable*, BACnetDBDevice*, BACnetPacket*, BACnetDataLink*,
                        BACnetNetworkParameters*, BACnetPacket*) const override {
        Refuse();
    }
    BACnetPDU* CreateErrorPDU(const BACnetStackErrorContainer*, std::uint32_t, std::uint8_t) const override {
        Refuse();
        return nullptr;
    }
    bool GetPropertyUInt(BACnetStackCallbackTable*, BACnetDBDevice*, std::uint32_t, std::uint32_t,
                         std::uint32_t*) const override {
        Refuse();
        return false;
    }
    std::uint32_t GetMaxAPDULength(BACnetDBDevice*, BACnetStackCallbackTable*, std::uint8_t,
                                   std::uint8_t) const override {
        Refuse();
        return 0;
    }
    BACnetAppDevice* AppDevice(BACnetDBDevice*) const override {
        Refuse();
        return nullptr;
    }
    BACnetAppDatabase* AppDatabase(BACnetDatabase*) const override {
        Refuse();
        return nullptr;
    }
    BACnetDBDevice* DBDevice(BACnetNetworkDevice*) const override {
        Refuse();
        return nullptr;
    }

private:
    static void Refuse() { BACNET_LOG_ERROR("no business logic is registered: the call is refused"); }
};

constinit const RefusingAppBusinessLogic refusing;
constinit BACnetRegisteredImplementation<BACnetAppBusinessLogic> registered(refusing);

}  // namespace

bool BACnetAppBusinessLogic::Register(const BACnetAppBusinessLogic* logic) {
    return registered.Register(logic);
}

const BACnetAppBusinessLogic& BACnetAppBusinessLogic::Get() {
    return registered.Get();
}

}  // namespace ZyrBACnetStack
