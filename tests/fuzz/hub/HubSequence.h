#pragma once

#include "hub/host/HubDevice.h"
#include "hub/host/HubObjects.h"
#include "hub/log/LogSink.h"
#include "hub/runtime/HubSettings.h"
#include "stack/api/BACnetStackCallbackTable.h"
#include "stack/api/BACnetStackConstants.h"
#include "stack/enums/BACnetErrorEnumerations.h"
#include "stack/enums/BACnetObjectType.h"
#include "stack/enums/BACnetPropertyIdentifier.h"
#include "stack/interface/BACnetInterface.h"
#include "stack/sc/BACnetDataLinkSC.h"
#include "stack/sc/BACnetSCHubFunctionManager.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/hub/InterfaceStackApi.h"
#include "tests/fuzz/hub/SequenceInput.h"
#include "tests/stack/support/ScFakeHost.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ZyrFuzz {

// A stack of its own with the hub's device on it, built by the hub's own
// start-up (CreateHubDevice) with the default settings, listening on the
// hub's accept URI and hosted by ScFakeHost as the hub's transport hosts it:
// each of SequenceInput's connection slots holds at most one open WebSocket
// connection at a time, named as the transport names an accepted one; a
// frame on a slot without one opens a new one; a connection the stack asks
// to close, closes, and the stack hears of every close at the host's next
// pass, as from the transport. Sends to a closed connection fail. The two
// connections of slots 2n and 2n + 1 present one certificate (a device that
// dials twice), the others other ones. The device's own callbacks answer as
// the hub answers a device that has not proved the password (none is
// configured by default): DeviceCommunicationControl and ReinitializeDevice
// fail the password, the certificate files are read but not written, and
// the Network Port takes no writes. Runs one at a time: the host is
// process-wide.
class HubSequence {
public:
    using Vmac = std::array<std::uint8_t, 6>;
    using Uuid = std::array<std::uint8_t, 16>;

    // What the hub function holds of one accepted peer.
    struct Peer {
        std::string connection;
        Vmac vmac{};
        Uuid uuid{};
        std::uint16_t maxBvlcLength = 0;
        std::uint16_t maxNpduLength = 0;
        std::uint8_t helloCapabilities = 0;
    };

    static constexpr std::uint32_t kDevice = ZyrSc::kDefaultDeviceInstance;
    static constexpr std::uint16_t kMaxPeers = ZyrSc::kDefaultMaxHubConnections;
    static constexpr Uuid kHubUuid = {0x5A, 0x11, 0x0C, 0x4E, 0x21, 0x7B, 0x4C, 0x90,
                                      0x8D, 0x3E, 0xA1, 0xB2, 0xC3, 0xD4, 0xE5, 0xF6};

    HubSequence() {
        ZyrTest::ScFakeHost::Clear();
        ZyrTest::ScFakeHost::Install(*stack_.GetCallbacks());
        api_.RegisterCallbacks(DeviceCallbacks());
        settings_.acceptUri = "wss://0.0.0.0:" + std::to_string(settings_.scPort) + "/";
        ZyrSc::DeviceUuid uuid;
        std::copy(kHubUuid.begin(), kHubUuid.end(), uuid.begin());
        FUZZ_EXPECT(ZyrSc::CreateHubDevice(api_, settings_, uuid, log_));
        Settle();
        FUZZ_EXPECT(ZyrTest::ScFakeHost::listenRequests == std::vector<std::string>{settings_.acceptUri});
        ZyrTest::ScFakeHost::sent.clear();
    }
    HubSequence(const HubSequence&) = delete;
    HubSequence& operator=(const HubSequence&) = delete;

    // Runs one operation and every pass of the host it leads to; what the
    // stack sent meanwhile is in Sent().
    void Run(const SequenceOperation& operation) {
        ZyrTest::ScFakeHost::sent.clear();
        Slot& slot = slots_[operation.slot];
        switch (operation.kind) {
            case SequenceOperation::Kind::kFrame:
                if (!slot.open) {
                    Open(slot, operation.slot);
                }
                // An empty frame reaches the stack as no message at all.
                if (operation.octets.empty()) {
                    break;
                }
                ZyrTest::ScFakeHost::Queue(ZyrTest::Octets(operation.octets.begin(), operation.octets.end()),
                                           slot.connection, ZyrSc::kHubScNetworkPort, settings_.acceptUri);
                break;
            case SequenceOperation::Kind::kClose:
                if (slot.open) {
                    Close(slot.connection, operation.closedWithError);
                }
                break;
            case SequenceOperation::Kind::kClock:
                ZyrTest::ScFakeHost::now += operation.seconds;
                break;
        }
        Settle();
        Trace(operation);
    }

    // What the stack asked the host to send during the last operation, in
    // order, to open and closed connections alike.
    static const std::vector<ZyrTest::ScFakeHost::Frame>& Sent() { return ZyrTest::ScFakeHost::sent; }
    // The connection the slot holds or last held; empty before its first.
    const std::string& ConnectionOf(unsigned slot) const { return slots_[slot].connection; }
    // The connection a frame of the operation is to come on: the slot's, or
    // the one it is to open.
    std::string ConnectionFor(const SequenceOperation& operation) const {
        const Slot& slot = slots_[operation.slot];
        return slot.open ? slot.connection : ConnectionNamed(connections_ + 1);
    }
    static std::uint64_t Now() { return ZyrTest::ScFakeHost::now; }
    bool IsOpen(std::string_view connection) const {
        return std::any_of(slots_.begin(), slots_.end(),
                           [&](const Slot& slot) { return slot.open && slot.connection == connection; });
    }

    // The hub function's peers, in the order it keeps them.
    std::vector<Peer> Peers() {
        std::vector<Peer> peers;
        for (const auto& held : Link().GetHubFunctionPeers().GetPeers()) {
            peers.push_back({held->connectionString, held->vmac, held->uuid, held->maxBvlcLength, held->maxNpduLength,
                             held->helloCapabilities});
        }
        return peers;
    }
    // The hub's own VMAC: the last six octets of its UUID.
    static Vmac HubVmac() {
        Vmac vmac;
        std::copy(kHubUuid.end() - vmac.size(), kHubUuid.end(), vmac.begin());
        return vmac;
    }
    // The longest message the hub takes, as its Connect-Accept announces.
    std::uint16_t AcceptedBvlcLength() {
        return ZyrBACnetStack::BACnetSCHubFunctionManager::GetAcceptedBvlcLength(Link());
    }

private:
    struct Slot {
        std::string connection;
        bool open = false;
    };

    // The log lines of the start-up go nowhere.
    class QuietLog final : public ZyrSc::LogSink {
    protected:
        void WriteLine(std::int32_t, ZyrSc::LogSource, std::string_view) override {}
        void WritePlain(ZyrSc::LogStream, std::string_view) override {}
    };

    // The certificate files' contents as every reader sees them.
    static std::string_view FileContents(std::uint32_t file) {
        static const std::string kCertificate = [] {
            std::string pem = "-----BEGIN CERTIFICATE-----\n";
            for (int line = 0; line < 24; ++line) {
                pem.append(64, static_cast<char>('A' + line)).append("\n");
            }
            return pem.append("-----END CERTIFICATE-----\n");
        }();
        return file >= 1 && file <= 4 ? std::string_view(kCertificate).substr(0, kCertificate.size() / file)
                                      : std::string_view();
    }

    static bool Refuse(std::uint32_t* errorCode, std::uint32_t code) {
        *errorCode = code;
        return false;
    }

    static ZyrBACnetStack::BACnetStackCallbackTable DeviceCallbacks() {
        using ZyrBACnetStack::BACnetErrorCode;
        ZyrBACnetStack::BACnetStackCallbackTable table;
        table.CallbackDeviceCommunicationControl = [](std::uint32_t, std::uint8_t, const char*, std::uint32_t, bool,
                                                      std::uint16_t, std::uint32_t* errorCode) {
            return Refuse(errorCode, BACnetErrorCode::kPasswordFailure);
        };
        table.CallbackReinitializeDevice = [](std::uint32_t, std::uint32_t, const char*, std::uint32_t,
                                              std::uint32_t* errorCode) {
            return Refuse(errorCode, BACnetErrorCode::kPasswordFailure);
        };
        table.CallbackReadFile = [](std::uint32_t device, std::uint32_t file, std::int32_t start, std::uint32_t count,
                                    std::uint8_t* buffer, std::uint32_t* returned, std::uint32_t capacity,
                                    bool* endOfFile, std::uint32_t*) {
            const std::string_view contents = FileContents(file);
            if (device != kDevice || contents.empty() || start < 0 ||
                static_cast<std::size_t>(start) > contents.size()) {
                return false;
            }
            const std::string_view read =
                contents.substr(static_cast<std::size_t>(start), std::min<std::size_t>(count, capacity));
            std::copy(read.begin(), read.end(), buffer);
            *returned = static_cast<std::uint32_t>(read.size());
            *endOfFile = static_cast<std::size_t>(start) + read.size() == contents.size();
            return true;
        };
        table.CallbackGetPropertyUInt = [](std::uint32_t device, std::uint16_t objectType, std::uint32_t file,
                                           std::uint32_t property, std::uint32_t* value, bool, std::uint32_t,
                                           std::uint32_t*) {
            const std::string_view contents = FileContents(file);
            if (device != kDevice || objectType != ZyrBACnetStack::BACnetObjectType::kFile ||
                property != ZyrBACnetStack::BACnetPropertyIdentifier::kFileSize || contents.empty()) {
                return false;
            }
            *value = static_cast<std::uint32_t>(contents.size());
            return true;
        };
        table.CallbackWriteFile = [](std::uint32_t, std::uint32_t, std::int32_t, const std::uint8_t*, std::uint32_t,
                                     std::int32_t*, std::uint32_t* errorCode) {
            return Refuse(errorCode, BACnetErrorCode::kFileAccessDenied);
        };
        table.CallbackNetworkPortCommand = [](std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t* errorCode) {
            return Refuse(errorCode, BACnetErrorCode::kWriteAccessDenied);
        };
        table.CallbackNetworkPortWrite = [](std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t* errorCode) {
            return Refuse(errorCode, BACnetErrorCode::kWriteAccessDenied);
        };
        return table;
    }

    // Passes of the host after one operation, more than any operation needs.
    static constexpr int kMaxPasses = 64;

    ZyrBACnetStack::BACnetDataLinkSC& Link() { return *stack_.GetDataLinkLayer()->GetSCDataLink(0); }

    // The transport's name of its accepted connection `number`.
    std::string ConnectionNamed(std::uint64_t number) const {
        return settings_.acceptUri + "|client=" + std::to_string(number);
    }

    void Open(Slot& slot, unsigned index) {
        slot.connection = ConnectionNamed(++connections_);
        slot.open = true;
        ZyrTest::ScFakeHost::identities[slot.connection] = {0xCE, static_cast<std::uint8_t>(index / 2)};
    }

    void Close(const std::string& connection, bool withError) {
        for (Slot& slot : slots_) {
            if (slot.open && slot.connection == connection) {
                slot.open = false;
                ZyrTest::ScFakeHost::failSendTo.insert(connection);
                closes_.push_back({connection, withError});
            }
        }
    }

    // Ticks the stack, closes what it asked to close and tells it of every
    // close, until it has nothing left to do.
    void Settle() {
        for (int pass = 0; pass < kMaxPasses; ++pass) {
            const bool worked = api_.Tick();
            std::vector<std::string>& asked = ZyrTest::ScFakeHost::disconnected;
            for (const std::string& connection : asked) {
                Close(connection, false);
            }
            asked.clear();
            const bool told = !closes_.empty();
            for (const auto& [connection, withError] : std::exchange(closes_, {})) {
                namespace Constants = ZyrBACnetStack::BACnetStackConstants;
                api_.SetBACnetSCWebSocketStatus(
                    reinterpret_cast<const std::uint8_t*>(connection.data()),
                    static_cast<std::uint16_t>(connection.size()),
                    withError ? Constants::kWebSocketError : Constants::kWebSocketDisconnected,
                    withError ? kAbnormalClosure : 0);
            }
            if (!worked && !told && ZyrTest::ScFakeHost::inbox.empty()) {
                return;
            }
        }
    }

    // With ZYR_FUZZ_TRACE in the environment, the operation and what the
    // stack sent for it, on standard error, for reading a finding.
    void Trace(const SequenceOperation& operation) const {
        static const bool tracing = std::getenv("ZYR_FUZZ_TRACE") != nullptr;
        if (!tracing) {
            return;
        }
        const Slot& slot = slots_[operation.slot];
        switch (operation.kind) {
            case SequenceOperation::Kind::kFrame:
                std::fprintf(stderr, "frame on %s: %s\n", slot.connection.c_str(),
                             ZyrTest::Hex(operation.octets.data(), operation.octets.size()).c_str());
                break;
            case SequenceOperation::Kind::kClose:
                std::fprintf(stderr, "slot %u closes%s\n", operation.slot,
                             operation.closedWithError ? " with an error" : "");
                break;
            case SequenceOperation::Kind::kClock:
                std::fprintf(stderr, "clock at %llu\n", static_cast<unsigned long long>(ZyrTest::ScFakeHost::now));
                break;
        }
        for (const ZyrTest::ScFakeHost::Frame& frame : Sent()) {
            std::fprintf(stderr, "  sent to %s%s: %s\n", frame.connection.c_str(),
                         IsOpen(frame.connection) ? "" : " (closed)", ZyrTest::Hex(frame.octets).c_str());
        }
    }

    // The WebSocket close code of a connection that broke off.
    static constexpr std::uint32_t kAbnormalClosure = 1006;

    ZyrBACnetStack::BACnetInterface stack_;
    InterfaceStackApi api_{stack_};
    ZyrSc::HubSettings settings_;
    QuietLog log_;
    std::array<Slot, SequenceInput::kSlots> slots_;
    std::uint64_t connections_ = 0;
    std::vector<std::pair<std::string, bool>> closes_;
};

}  // namespace ZyrFuzz
