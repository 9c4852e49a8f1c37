/*
 * Holds the process-wide business logic that the database reaches through Get, together with the
 * fallback that answers until Register has accepted one. The fallback overrides every operation
 * with the same refusal, so a caller can use Get's reference without testing whether
 * initialisation has run. A refusal is one logged error and a false result, and no argument is
 * read or written.
 */
#include "stack/db/BACnetDBBusinessLogic.h"

#include "stack/encoding/BACnetRegisteredImplementation.h"

namespace ZyrBACnetStack {

namespace {

// What answers before the business logic is registered: every call refused.
class RefusingBusinessLogic final : public BACnetDBBusinessLogic {
    BACNET_LOG_CLASS(RefusingBusinessLogic)
public:
    // Being constexpr, the constructor allows the constinit definition below, so the object exists
    // before any dynamic initialisation runs.
    constexpr RefusingBusinessLogic() = default;

    bool GetProperty(BACnetDBDevice*, std::uint16_t, std::uint32_t, std::uint32_t, bool, std::uint32_t,
                     BACnetStackCallbackTable*, BACnetStackErrorContainer*, BACnetAbstractSyntaxType*,
                     BACnetDataLink*) const override {
        return Refuse();
    }
    bool GetPropertyBool(BACnetStackCallbackTable*, BACnetDBDevice*, std::uint32_t, std::uint32_t,
                         bool*) const override {
        return Refuse();
    }
    bool GetPropertyEnum(BACnetStackCallbackTable*, BACnetDBDevice*, std::uint32_t, std::uint32_t,
                         std::uint32_t*) const override {
        return Refuse();
    }
    bool GetPropertyInt(BACnetStackCallbackTable*, BACnetDBDevice*, std::uint32_t, std::uint32_t,
                        std::int32_t*) const override {
        return Refuse();
    }
    // The listFailed, refused and errorCode outputs keep whatever the caller put in them, so the
    // result has to be checked before they are read.
    bool GetValueUsingCallbacks(const BACnetDBDevice*, std::uint32_t, std::uint32_t, bool, std::uint32_t,
                                const BACnetDBPropertyProfile&, const BACnetStackCallbackTable*,
                                BACnetAbstractSyntaxType*, bool*, bool*, std::uint32_t*) const override {
        return Refuse();
    }
    bool GetPriorityArray(BACnetDBDevice*, std::uint32_t, bool, std::uint32_t, BACnetStackCallbackTable*,
                          BACnetAbstractSyntaxType*) const override {
        return Refuse();
    }
    bool GetStatusFlags(BACnetDBDevice*, std::uint32_t, BACnetStackCallbackTable*, BACnetAbstractSyntaxType*,
                        BACnetStackErrorContainer*) const override {
        return Refuse();
    }
    bool SetProperty(BACnetDBDevice*, std::uint16_t, std::uint32_t, std::uint32_t, bool, std::uint32_t, std::uint8_t,
                     BACnetAbstractSyntaxType*, BACnetStackCallbackTable*, BACnetStackErrorContainer*, bool,
                     BACnetValueSource*, BACnetDataLink*) const override {
        return Refuse();
    }
    bool SetValueUsingCallbacks(std::uint32_t, std::uint32_t, std::uint32_t, bool, std::uint32_t, std::uint8_t,
                                const BACnetDBPropertyProfile&, const BACnetAbstractSyntaxType*,
                                const BACnetStackCallbackTable*, std::uint32_t*) const override {
        return Refuse();
    }
    // For the yes-or-no questions a refusal cannot be told from a plain "no" except by the log
    // line.
    bool IsPropertyCommandable(const BACnetDBDevice*, std::uint32_t, std::uint32_t) const override { return Refuse(); }
    bool IsObjectTypeCompiled(std::uint16_t) const override { return Refuse(); }
    // The result is a number here, so the false from Refuse converts to error class 0.
    std::uint32_t ErrorClassForCallbackErrorCode(std::uint32_t) const override { return Refuse(); }
    // False is also the answer for a success code; in both cases nothing was recorded.
    bool RecordCallbackRefusal(BACnetStackErrorContainer*, std::uint32_t) const override { return Refuse(); }
    bool SendExternalWriteProperty(BACnetDeviceStackInterface*, BACnetDBDevice*, std::uint32_t, std::uint32_t,
                                   std::uint32_t, bool, std::uint32_t, std::uint8_t, std::uint8_t, double,
                                   bool) const override {
        return Refuse();
    }
    bool DeliverEventNotificationToRecipient(BACnetDBDevice*, BACnetDataLinkLayer*, const BACnetDestination*,
                                             const BACnetStackEventNotificationParameters*, std::uint8_t, bool, bool,
                                             std::uint32_t) const override {
        return Refuse();
    }

private:
    // Returning the false lets each override log and answer in one statement.
    static bool Refuse() {
        BACNET_LOG_ERROR("no business logic is registered: the call is refused");
        return false;
    }
};

// Defined ahead of the holder that is constructed from it. With constinit on both, a static
// initialiser in another translation unit can already call Get.
constinit const RefusingBusinessLogic refusing;
constinit BACnetRegisteredImplementation<BACnetDBBusinessLogic> registered(refusing);

}  // namespace

bool BACnetDBBusinessLogic::Register(const BACnetDBBusinessLogic* logic) { return registered.Register(logic); }

const BACnetDBBusinessLogic& BACnetDBBusinessLogic::Get() { return registered.Get(); }

}  // namespace ZyrBACnetStack
