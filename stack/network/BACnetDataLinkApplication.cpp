#include "stack/network/BACnetDataLinkApplication.h"

#include "stack/encoding/BACnetRegisteredImplementation.h"

namespace ZyrBACnetStack {

namespace {

// What answers before the application layer is registered: every call
// refused.
class RefusingDataLinkApplication final : public BACnetDataLinkApplication {
    BACNET_LOG_CLASS(RefusingDataLinkApplication)
public:
    constexpr RefusingDataLinkApplication() = default;

    bool ProcessAPDU(BACnetDataLink&, BACnetPacket*, BACnetNetworkParameters*, BACnetPacket*,
                     std::span<const BACnetSCHeaderOption>, std::uint8_t) const override {
        return Refuse();
    }
    bool ProcessUndecodedAPDU(BACnetDataLink&, BACnetPacket*, const std::uint8_t*, std::uint16_t,
                              BACnetNetworkParameters*, BACnetPacket*, std::span<const BACnetSCHeaderOption>,
                              std::uint8_t) const override {
        return Refuse();
    }
    bool HandleProcessingErrors(BACnetDataLink&, BACnetStackErrorContainer*, BACnetNetworkParameters*, BACnetPacket*,
                                BACnetPacket*) const override {
        return Refuse();
    }
    void TransmitOutgoingPacket(BACnetDataLink&, BACnetDBDevice*, BACnetNetworkParameters*, BACnetPacket*,
                                bool) const override {
        Refuse();
    }
    bool NextInvokeId(BACnetDataLink&, const BACnetNetworkParameters&, std::uint8_t*) const override {
        return Refuse();
    }
    bool CreateConfirmedRequestTransactionBeforeSend(BACnetDataLink&, BACnetDBDevice*, BACnetNetworkParameters*,
                                                     BACnetPacket*, const std::uint8_t*, std::uint16_t,
                                                     bool*) const override {
        return Refuse();
    }
    bool HandleConfirmedRequest(BACnetDataLink&, BACnetStackCallbackTable*, BACnetDBDevice*, BACnetNetworkParameters*,
                                BACnetPacket*, const std::uint8_t*, std::uint16_t, std::uint32_t*) const override {
        return Refuse();
    }
    void DiscardConfirmedRequestTransaction(BACnetDataLink&, BACnetNetworkParameters*, BACnetPacket*) const override {
        Refuse();
    }
    bool HandleUnexpectedPDUForSegmentingClient(BACnetDataLink&, std::uint8_t, BACnetNetworkParameters*, BACnetPacket*,
                                                bool, bool) const override {
        return Refuse();
    }
    void ReportClientAbort(const BACnetDataLink&, std::uint8_t, std::uint8_t,
                           const BACnetNetworkParameters&) const override {
        Refuse();
    }
    BACnetNetworkDevice* NetworkDevice(BACnetDBDevice*) const override {
        Refuse();
        return nullptr;
    }
    BACnetNetworkDatabase* NetworkDatabase(BACnetDatabase*) const override {
        Refuse();
        return nullptr;
    }

private:
    static bool Refuse() {
        BACNET_LOG_ERROR("no application layer is registered: the call is refused");
        return false;
    }
};

constinit const RefusingDataLinkApplication refusing;
constinit BACnetRegisteredImplementation<BACnetDataLinkApplication> registered(refusing);

}  // namespace

bool BACnetDataLinkApplication::Register(const BACnetDataLinkApplication* application) {
    return registered.Register(application);
}

const BACnetDataLinkApplication& BACnetDataLinkApplication::Get() {
    return registered.Get();
}

}  // namespace ZyrBACnetStack
