#pragma once

#include "stack/app/BACnetAppDatabase.h"
#include "stack/app/BACnetStackCertificateManagementClient.h"
#include "stack/app/BACnetStackInvokeIds.h"
#include "stack/app/BACnetStackReceivedSegmentedResponses.h"
#include "stack/db/BACnetStackDeviceOptions.h"
#include "stack/encoding/DebugMessage.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ZyrBACnetStack {

class BACnetDBDevice;
class BACnetDBPropertyAccess;
class BACnetDataLinkLayer;
class BACnetObjectTypeTable;
struct BACnetChangedLog;
struct BACnetStackCallbackTable;
class BACnetStackNetworkKey;
class BACnetStackSentConfirmedRequests;
class SentConfirmedRequestKey;

// The devices the stack hosts, in the order they were added; the first is
// the main device, the node's own. Its operations find the device by
// instance, check what the device does not and forward to it. It also keeps
// what the confirmed requests the stack sends need whatever device sends
// them: the invoke ids and the table of requests awaiting an answer.
class BACnetDatabase : public BACnetAppDatabase {
    BACNET_LOG_CLASS(BACnetDatabase)
public:
    // The database a lower layer hands up as its application database;
    // null for null. Every database a stack instance hands to its layers is
    // one it made, so the conversion names that contract rather than
    // checking it.
    static BACnetDatabase* Of(BACnetAppDatabase* database) { return static_cast<BACnetDatabase*>(database); }

    // Device and object instances run from 0 to 4194302.
    static constexpr std::uint32_t kMaxInstance = 4194302;

    // The devices it makes read and write their properties through
    // `propertyAccess` and run the objects of the types `objectTypes` has
    // behaviours for; both must outlive it.
    BACnetDatabase(const BACnetDBPropertyAccess& propertyAccess, const BACnetObjectTypeTable& objectTypes);
    ~BACnetDatabase();
    BACnetDatabase(const BACnetDatabase&) = delete;
    BACnetDatabase& operator=(const BACnetDatabase&) = delete;

    // True also when the device is there already; false, logged, while the
    // object type table lacks the behaviour of a type the stack runs. A device lives until it is
    // deleted or the database goes; its address does not change meanwhile.
    bool AddDevice(std::uint32_t deviceInstance);
    BACnetDBDevice* GetDevice(std::uint32_t deviceInstance) const;
    BACnetDBDevice* GetMainDevice() const;
    // Empties `devices`, then appends every device in the order added.
    void GetDevices(std::vector<BACnetDBDevice*>& devices) const;
    BACnetAppDevice* GetMainAppDevice() const override;
    void GetAppDevices(std::vector<BACnetAppDevice*>& devices) const override;
    void GetNetworkDevices(std::vector<BACnetNetworkDevice*>& devices) const override;
    BACnetNetworkDevice* GetMainNetworkDevice() const override;
    BACnetNetworkDevice* GetNetworkDevice(std::uint32_t deviceInstance) const override;
    std::size_t GetDeviceCount() const { return devices_.size(); }
    // The device at `index` in the order added, or null.
    BACnetDBDevice* GetDeviceByIndex(std::size_t index) const;
    bool DeleteDevice(std::uint32_t deviceInstance);
    // Whether a device has a secure-connect Network Port out of service.
    bool IsAnySCNetworkPortOutOfService() const override;
    // One pass of every device's loop, in the order added.
    void LoopAllDevices(std::uint64_t currentTime, BACnetStackCallbackTable* callbacks,
                        std::vector<BACnetChangedLog>* changedLogs, BACnetDataLinkLayer* dataLinkLayer);
    // Gives a device a new instance; false when the old one does not exist
    // or the new one is taken (also by the device itself) or out of range.
    bool UpdateDeviceInstance(std::uint32_t oldInstance, std::uint32_t newInstance);

    // Objects by raw identifier (type << 22 | instance); adding and deleting
    // count in Database_Revision. DeleteObject is false only for a device
    // that does not exist.
    bool AddObject(std::uint32_t deviceInstance, std::uint32_t objectIdentifier);
    bool ObjectExists(std::uint32_t deviceInstance, std::uint32_t objectIdentifier) const;
    bool DeleteObject(std::uint32_t deviceInstance, std::uint32_t objectIdentifier);
    // File object `instance`: File_Read_Only is !writable, File_Size is
    // writable for a writable stream file, Record_Count is kept for record
    // access; a configuration file is listed in Configuration_Files.
    bool AddFileObject(std::uint32_t deviceInstance, std::uint32_t instance, bool writable, bool configurationFile,
                       std::uint8_t fileAccessMethod);
    // Bit `service` of the device's Protocol_Services_Supported, with the
    // properties that go with it.
    bool SetServiceEnabled(std::uint32_t deviceInstance, std::uint32_t service, bool enabled);
    bool SetPropertyEnabled(std::uint32_t deviceInstance, std::uint32_t objectIdentifier,
                            std::uint32_t propertyIdentifier, bool enabled);
    bool SetPropertyByObjectTypeEnabled(std::uint32_t deviceInstance, std::uint16_t objectType,
                                        std::uint32_t propertyIdentifier, bool enabled);
    bool SetPropertyByObjectTypeWritable(std::uint32_t deviceInstance, std::uint16_t objectType,
                                         std::uint32_t propertyIdentifier, bool writable);

    // Adds Network Port `instance` of `networkType` (BACnetNetworkType) to
    // the device with its settings; a port whose settings cannot be made is
    // deleted again. True without change for a port that is there.
    bool AddNetworkPortObject(std::uint32_t deviceInstance, std::uint32_t instance, std::uint8_t networkType,
                              std::uint32_t protocolLevel, std::uint16_t networkNumber,
                              std::uint8_t networkNumberQuality, std::uint32_t referencePort);

    // An invoke id for a new confirmed request to `peer` that none of the
    // requests outstanding to it holds and that does not rest at `now` after
    // its request timed out; false (logged) when all 256 are taken or
    // there is no table of sent requests.
    bool GetInvokeId(const BACnetStackNetworkKey& peer, std::uint8_t* invokeId, std::uint64_t now = 0) override;
    // Keeps a request sent to `peer` until its answer comes, its APDU timer
    // started at `now` (when not 0); false, with the reason in `errorCode`
    // when given (BACnetStackSentConfirmedRequests::ResultCode), when it
    // cannot.
    bool AddSentConfirmedRequest(std::uint8_t invokeId, const BACnetStackNetworkKey& peer, const std::uint8_t* message,
                                 std::uint16_t messageLength, std::uint64_t deadline, std::uint32_t apduTimeout,
                                 std::uint8_t retries, std::uint32_t networkPortInstance, std::uint32_t* errorCode,
                                 std::uint64_t now = 0, const BACnetStackCallbackTable* callbacks = nullptr) override;
    // Ends the request, with the reassembly of its answer when there is one;
    // false when there was no such request.
    bool RemoveSentConfirmedRequest(std::uint8_t invokeId, const BACnetStackNetworkKey& peer) override;
    // An answer from `peer` ends its request: true when there was one; an
    // answer to none may be a late one to a request that timed out, which
    // the table tells of (by the host's clock in `callbacks`).
    bool MatchAnswerToSentConfirmedRequest(std::uint8_t invokeId, const BACnetStackNetworkKey& peer,
                                           const BACnetStackCallbackTable* callbacks) override;
    // Null when it could not be made.
    BACnetStackSentConfirmedRequests* GetSentConfirmedRequests() const override { return sentConfirmedRequests_.get(); }
    BACnetStackReceivedSegmentedResponses& GetReceivedSegmentedResponses() override {
        return receivedSegmentedResponses_;
    }
    BACnetStackCertificateManagementClient& GetCertificateManagementClient() override {
        return certificateManagementClient_;
    }
    // The client's timers, once a tick: every sent request and at most one
    // reassembly whose timer ran out. A request that ends without its
    // answer (here, when a connection closes, or to make room) takes its
    // reassembly with it, and ends the wait of the certificate-management
    // client when the request was its own. True when either did work.
    bool LoopClientTransactions(const BACnetStackCallbackTable* callbacks);
    // The connection named by the connection string has closed for good:
    // the sent requests that go out on it end now. The number ended.
    std::size_t EndSentConfirmedRequestsThrough(const std::uint8_t* connectionString, std::uint8_t length,
                                                const BACnetStackCallbackTable* callbacks);

    // The options every device falls back on.
    const BACnetStackDeviceOptions& GetDefaultOptions() const { return defaultOptions_; }

private:
    // What the stack does with a sent request that ended without its answer.
    std::function<void(const SentConfirmedRequestKey&)> EndedRequestNotifier();

    const BACnetDBPropertyAccess& propertyAccess_;
    BACnetStackInvokeIds invokeIds_;
    const BACnetObjectTypeTable& objectTypes_;
    std::unique_ptr<BACnetStackSentConfirmedRequests> sentConfirmedRequests_;
    BACnetStackReceivedSegmentedResponses receivedSegmentedResponses_;
    BACnetStackCertificateManagementClient certificateManagementClient_;
    BACnetStackDeviceOptions defaultOptions_;
    // Destroyed before the options they refer to.
    std::vector<std::unique_ptr<BACnetDBDevice>> devices_;
};

}  // namespace ZyrBACnetStack
