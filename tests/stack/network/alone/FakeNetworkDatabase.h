/*
 * Stands in for the device database below the network layer, with one device whose answers are
 * fixed apart from two communication flags. A test sets those flags directly on the database's
 * public `device` member, and code under test sees them through the virtual getters. The
 * database's lookups lead to that same object, so a change is visible at once. Both classes are
 * templates over the interface they implement, so that a wider view can reuse the same answers.
 */
#pragma once

#include "stack/network/BACnetNetworkDatabase.h"
#include "stack/network/BACnetNetworkDevice.h"

#include <cstdint>
#include <vector>

namespace ZyrBACnetStack::NetworkAlone {

// One device as the network layer sees it: an instance and its
// DeviceCommunicationControl state, nothing else. `Base` is the view of a
// device it implements (the layers above the network extend it).
template <class Base = BACnetNetworkDevice>
class FakeDeviceOf : public Base {
public:
    static constexpr std::uint32_t kInstance = 17;
    // The BACnet object type of a Device object, used for its identifier below.
    static constexpr std::uint16_t kDeviceType = 8;

    bool communicationDisabled = false;
    bool initiationDisabled = false;

    std::uint32_t GetDeviceInstance() const override { return kInstance; }
    bool IsDeviceCommunicationDisabled() const override { return communicationDisabled; }
    bool IsDeviceCommunicationInitiationDisabled() const override { return initiationDisabled; }
    std::uint64_t GetDeviceCommunicationControlEndTime() const override { return 0; }
    // Refuses the change, so the state moves only when a test sets the two flags.
    bool SetDeviceCommunicationControl(std::uint8_t, std::uint64_t) override { return false; }
    // Reports success with an empty list: the device has no objects of the type, which is not the
    // same as a failed query.
    bool GetObjectInstancesOfObjectType(std::uint16_t, std::vector<std::uint32_t>& instances) const override {
        instances.clear();
        return true;
    }
    BACnetStackNetworkPortBase* GetNetworkPort(std::uint32_t) const override { return nullptr; }
    bool GetNetworkPortObjectInstanceFromNetworkParameters(const BACnetNetworkParameters*,
                                                           const BACnetStackCallbackTable*,
                                                           std::uint32_t*) const override {
        return false;
    }
    bool EnableNetworkPortForeignDeviceProperties(const BACnetStackCallbackTable*) override { return false; }
    bool ResetNetworkPortForeignDeviceProperties() override { return false; }
    bool IsConfirmedServiceSupported(std::uint32_t) const override { return true; }
    bool IsUnconfirmedServiceSupported(std::uint32_t) const override { return true; }
    std::uint32_t GetDeviceObjectIdentifier() const override {
        // Type 8 sits above the 22 instance bits, so instance 17 gives 0x02000011. The qualifier
        // is needed because names from the dependent `Base` are not found unqualified.
        return BACnetNetworkDevice::MakeObjectIdentifier(kDeviceType, kInstance);
    }
    bool SetPropertyEnabled(std::uint32_t, std::uint32_t, bool) override { return false; }
    const BACnetAbstractSyntaxType* GetStoredDBValue(std::uint32_t, std::uint32_t) const override { return nullptr; }
    bool SetStoredDBValueAndTakeOwnership(std::uint32_t, std::uint32_t, BACnetAbstractSyntaxType*) override {
        return false;
    }
};

using FakeNetworkDevice = FakeDeviceOf<>;

// A database of that one device, the main one. `Base` is the view of a
// database it implements, `Device` its device.
template <class Base = BACnetNetworkDatabase, class Device = FakeNetworkDevice>
class FakeDatabaseOf : public Base {
public:
    Device device;

    void GetNetworkDevices(std::vector<BACnetNetworkDevice*>& devices) const override { devices.assign(1, Main()); }
    BACnetNetworkDevice* GetMainNetworkDevice() const override { return Main(); }
    // Instances other than 17 give null, so a lookup can miss.
    BACnetNetworkDevice* GetNetworkDevice(std::uint32_t instance) const override {
        return instance == Device::kInstance ? Main() : nullptr;
    }
    bool IsAnySCNetworkPortOutOfService() const override { return false; }

protected:
    // The getters are const but hand out a mutable device. Changing it through this pointer is
    // defined only while the database object itself is not const.
    Device* Main() const { return const_cast<Device*>(&device); }
};

using FakeNetworkDatabase = FakeDatabaseOf<>;

}  // namespace ZyrBACnetStack::NetworkAlone
