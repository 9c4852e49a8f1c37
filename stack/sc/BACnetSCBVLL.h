#pragma once

#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/ICodable.h"
#include "stack/encoding/IRenderable.h"
#include "stack/network/BACnetSCHeaderOption.h"
#include "stack/network/BACnetSCInlineList.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace ZyrBACnetStack {

// The common header of every BVLC-SC message and the base of the thirteen
// message classes, which add their payload behind it:
//
//   function (1) | control flags (1) | message id (2)
//   | originating VMAC (6, flag bit 3) | destination VMAC (6, flag bit 2)
//   | destination options (flag bit 1) | data options (flag bit 0) | payload
//
// A VMAC and its control bit change together; inserting an option sets its
// list's bit. The More Options bits inside a list are the builder's: they
// are written as they stand. Messages are deleted through IRenderable.
//
// Codec failures write one Error line and give 0; no error container is
// filled. After a failed Decode the object holds what was read before the
// failure and is to be discarded.
class BACnetSCBVLL : public ICodable, public IRenderable {
    BACNET_LOG_CLASS(BACnetSCBVLL)
public:
    static constexpr std::uint8_t kBvlcResult = 0;
    static constexpr std::uint8_t kEncapsulatedNpdu = 1;
    static constexpr std::uint8_t kAddressResolution = 2;
    static constexpr std::uint8_t kAddressResolutionAck = 3;
    static constexpr std::uint8_t kAdvertisement = 4;
    static constexpr std::uint8_t kAdvertisementSolicitation = 5;
    static constexpr std::uint8_t kConnectRequest = 6;
    static constexpr std::uint8_t kConnectAccept = 7;
    static constexpr std::uint8_t kDisconnectRequest = 8;
    static constexpr std::uint8_t kDisconnectAck = 9;
    static constexpr std::uint8_t kHeartbeatRequest = 10;
    static constexpr std::uint8_t kHeartbeatAck = 11;
    static constexpr std::uint8_t kProprietaryMessage = 12;
    static constexpr std::uint8_t kMaxBvlcFunction = kProprietaryMessage;

    static constexpr std::uint8_t kFlagOriginatingVmac = 0x08;
    static constexpr std::uint8_t kFlagDestinationVmac = 0x04;
    static constexpr std::uint8_t kFlagDestinationOptions = 0x02;
    static constexpr std::uint8_t kFlagDataOptions = 0x01;

    static constexpr std::uint16_t kMinimumLength = 4;
    static constexpr std::uint8_t kVmacLength = 6;
    using Vmac = std::array<std::uint8_t, kVmacLength>;

    // A bare header (function 0), for reading the header of any message.
    BACnetSCBVLL();
    BACnetSCBVLL(const BACnetSCBVLL& other) = default;
    BACnetSCBVLL& operator=(const BACnetSCBVLL& other) = default;
    ~BACnetSCBVLL() override = default;

    // A new, reset message of the class for `function`; null for a function
    // above 12 ("Invalid bvlcFunction=[%u]") or when memory runs out. The
    // caller owns it.
    static BACnetSCBVLL* BvllFactory(std::uint8_t function);

    // Reads the header (after Reset, so a message class also clears its
    // payload); the header octets, which is where the payload begins. The
    // function octet is kept as received and reserved control bits are kept.
    std::uint16_t Decode(const std::uint8_t* buffer, std::uint16_t length,
                         BACnetStackErrorContainer* errorContainer) override;
    // Writes the header: the octets written.
    std::uint16_t Encode(std::uint8_t* buffer, std::uint16_t capacity,
                         BACnetStackErrorContainer* errorContainer) const override;
    // The class's function number; 0 for the bare header.
    virtual std::uint8_t GetBvlcFunction() const { return kBvlcResult; }
    // Function back to GetBvlcFunction, flags, message id and VMACs zero, no options.
    virtual void Reset();

    // The header at `buffer + offset`; on success `offset` moves behind it.
    bool DecodeBVLLBase(const std::uint8_t* buffer, std::uint16_t length, std::uint16_t& offset,
                        BACnetStackErrorContainer* errorContainer);

    // Class name (none for the bare header).
    std::string GetName() const override { return {}; }
    // The VMACs present and the header options.
    bool GetElements(RenderableElementList& elements) const override;
    // "bvlcFunction", "controlFlags" (both "0x%02X") and "messageId".
    bool GetAttributes(RenderableAttributes& attributes) const override;

    // The function octet as decoded or built.
    std::uint8_t GetFunction() const { return function_; }
    std::uint8_t GetControlFlags() const { return controlFlags_; }
    std::uint16_t GetMessageId() const { return messageId_; }
    bool SetMessageId(std::uint16_t messageId) {
        messageId_ = messageId;
        return true;
    }

    // The 6 VMAC octets, null while the control bit is clear.
    const std::uint8_t* GetOriginatingVirtualAddress() const;
    const std::uint8_t* GetDestinationVirtualAddress() const;
    // 6 octets set the VMAC and its bit; no octets with length 0 clear both;
    // anything else is refused and changes nothing.
    bool SetOriginatingVirtualAddress(const std::uint8_t* vmac, std::uint8_t length);
    bool SetDestinationVirtualAddress(const std::uint8_t* vmac, std::uint8_t length);

    bool HasDestinationOptions() const { return (controlFlags_ & kFlagDestinationOptions) != 0; }
    bool HasDataOptions() const { return (controlFlags_ & kFlagDataOptions) != 0; }
    std::span<const BACnetSCHeaderOption> GetDestinationOptions() const { return destinationOptions_.View(); }
    std::span<const BACnetSCHeaderOption> GetDataOptions() const { return dataOptions_.View(); }
    // The options themselves, for a builder that re-chains More Options bits.
    std::span<BACnetSCHeaderOption> GetDestinationOptions() { return destinationOptions_.View(); }
    std::span<BACnetSCHeaderOption> GetDataOptions() { return dataOptions_.View(); }
    // Appends a copy and sets the list's control bit; false only when memory runs out.
    bool InsertDestinationOption(const BACnetSCHeaderOption& option);
    bool InsertDataOption(const BACnetSCHeaderOption& option);
    // Removes every data (or destination) option of `type` and re-chains the
    // More Options bits of those kept; the number removed. Nothing removed:
    // nothing changes.
    std::uint16_t RemoveDataOptionsOfType(std::uint8_t type);
    std::uint16_t RemoveDestinationOptionsOfType(std::uint8_t type);

protected:
    using OptionList = BACnetSCInlineList<BACnetSCHeaderOption, 2>;

    explicit BACnetSCBVLL(std::uint8_t function);

    // The first steps of a payload decoder, logged at `site`: a buffer
    // ("Buffer does not exist"), Reset, the header, and at least
    // `payloadLength` octets behind it (else `shortText`). On success
    // `offset` is where the payload begins.
    bool DecodeHeaderBeforePayload(const std::uint8_t* buffer, std::uint16_t length, std::uint16_t& offset,
                                   BACnetLogSite site, std::size_t payloadLength, const char* shortText);
    // The first steps of a payload encoder, logged at `site`: a buffer,
    // the header ("Failed to encode the common parameters of the BVLL
    // packet") and room for `payloadLength` octets behind it (else
    // `shortText`). The header octets, 0 on failure.
    std::uint16_t EncodeHeaderBeforePayload(std::uint8_t* buffer, std::uint16_t capacity,
                                            BACnetStackErrorContainer* errorContainer, BACnetLogSite site,
                                            std::size_t payloadLength, const char* shortText) const;

private:
    static bool SetVirtualAddress(Vmac& field, std::uint8_t& flags, std::uint8_t bit, const std::uint8_t* vmac,
                                  std::uint8_t length);
    void ResetHeader(std::uint8_t function);
    bool InsertOption(OptionList& list, std::uint8_t bit, const BACnetSCHeaderOption& option, BACnetLogSite site);
    std::uint16_t RemoveOptionsOfType(OptionList& list, std::uint8_t bit, std::uint8_t type);

    std::uint8_t function_ = 0;
    std::uint8_t controlFlags_ = 0;
    std::uint16_t messageId_ = 0;
    Vmac originatingVmac_{};
    Vmac destinationVmac_{};
    OptionList destinationOptions_;
    OptionList dataOptions_;
};

}  // namespace ZyrBACnetStack
