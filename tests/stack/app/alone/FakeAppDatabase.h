/*
 * Gives application-layer tests one device and a database around it whose answers are fixed in
 * advance. The device takes its segmentation support and its send limit from two fields a test may
 * change between calls, and answers the other segmentation questions with constants. The database
 * hands out that device and refuses to allot an invoke ID or to record, match or remove a
 * confirmed request. The segmented-response store and the certificate management client are held
 * by value, so they live exactly as long as the database.
 */
#pragma once

#include "stack/app/BACnetAppDatabase.h"
#include "stack/app/BACnetAppDevice.h"
#include "stack/app/BACnetStackCertificateManagementClient.h"
#include "stack/app/BACnetStackReceivedSegmentedResponses.h"
#include "stack/enums/BACnetDeviceEnumerations.h"
#include "tests/stack/network/alone/FakeNetworkDatabase.h"

#include <cstdint>
#include <vector>

namespace ZyrBACnetStack::AppAlone {

// One device as the application layer sees it: the network layer's fake
// device with the segmentation settings a test sets.
class FakeAppDevice final : public NetworkAlone::FakeDeviceOf<BACnetAppDevice> {
public:
    std::uint8_t segmentation = BACnetSegmentation::kSegmentedBoth;
    // The getter reads this field afresh, so a change made in the middle of a test counts from the
    // next call.
    std::uint8_t maxSegmentsToSend = 64;

    std::uint8_t GetSegmentationSupported() const override { return segmentation; }
    std::uint32_t GetMaxSegmentsAccepted() const override { return 64; }
    std::uint32_t GetApduSegmentTimeout() const override { return 5000; }
    // With a window of 1 a sender waits for an acknowledgement after one segment.
    std::uint8_t GetProposedWindowSize() const override { return 1; }
    std::uint8_t GetActualWindowSize() const override { return 1; }
    std::uint8_t GetMaxSegmentsToSend() const override { return maxSegmentsToSend; }
};

// A database of that one device, the main one, with no confirmed request
// sent: the client side finds no transaction to match.
class FakeAppDatabase final : public NetworkAlone::FakeDatabaseOf<BACnetAppDatabase, FakeAppDevice> {
public:
    BACnetAppDevice* GetMainAppDevice() const override { return Main(); }
    // `assign` replaces whatever the caller's vector held, so the result has one entry even when
    // the vector is reused.
    void GetAppDevices(std::vector<BACnetAppDevice*>& devices) const override { devices.assign(1, Main()); }
    // The invoke ID is left unwritten, so a caller must look at the result before it reads it.
    bool GetInvokeId(const BACnetStackNetworkKey&, std::uint8_t*, std::uint64_t) override { return false; }
    bool AddSentConfirmedRequest(std::uint8_t, const BACnetStackNetworkKey&, const std::uint8_t*, std::uint16_t,
                                 std::uint64_t, std::uint32_t, std::uint8_t, std::uint32_t, std::uint32_t*,
                                 std::uint64_t, const BACnetStackCallbackTable*) override {
        return false;
    }
    bool RemoveSentConfirmedRequest(std::uint8_t, const BACnetStackNetworkKey&) override { return false; }
    bool MatchAnswerToSentConfirmedRequest(std::uint8_t, const BACnetStackNetworkKey&,
                                           const BACnetStackCallbackTable*) override {
        return false;
    }
    BACnetStackSentConfirmedRequests* GetSentConfirmedRequests() const override { return nullptr; }
    BACnetStackReceivedSegmentedResponses& GetReceivedSegmentedResponses() override { return responses_; }
    BACnetStackCertificateManagementClient& GetCertificateManagementClient() override { return client_; }

private:
    BACnetStackReceivedSegmentedResponses responses_;
    BACnetStackCertificateManagementClient client_;
};

}  // namespace ZyrBACnetStack::AppAlone
