/*
 * Builds a compile-time table of the hub's BACnet objects from HubObjects.def and serves it whole,
 * as its file rows, or by a linear search on type and instance. The spans and pointers handed out
 * refer to static storage, so they stay valid for the program's whole run.
 */
#include "hub/host/HubObjects.h"

#include <algorithm>
#include <array>

#include "hub/host/HubBacnetValues.h"
#include "hub/runtime/HubSettings.h"

namespace ZyrSc {
namespace {

using namespace HubBacnet;

constexpr std::uint16_t kFileType = static_cast<std::uint16_t>(BACnetObjectType::kFile);

constexpr HubObject kObjects[] = {
#define HUB_OBJECT(Id, Type, Instance, TypeLabel, Name, Label, Description) \
    {static_cast<std::uint16_t>(BACnetObjectType::Type), Instance, false, false, TypeLabel, Name, Label, Description},
#define HUB_FILE_OBJECT(Id, Instance, Writable, Name, Label, Description) \
    {kFileType, Instance, true, Writable, "File", Name, Label, Description},
#include "hub/host/HubObjects.def"
};

// HubFileObjects returns everything from this index to the end, so the file rows must stand
// together after all others: with files at indexes 2 and 3 of four rows this is 2.
constexpr std::size_t kFirstFile = static_cast<std::size_t>(
    std::find_if(std::begin(kObjects), std::end(kObjects), [](const HubObject& object) { return object.file; }) -
    std::begin(kObjects));

}  // namespace

std::span<const HubObject> HubObjects() {
    return kObjects;
}

std::span<const HubObject> HubFileObjects() {
    return HubObjects().subspan(kFirstFile);
}

const HubObject* FindHubObject(std::uint16_t objectType, std::uint32_t instance) {
    for (const HubObject& object : kObjects) {
        if (object.objectType == objectType && object.instance == instance) {
            return &object;
        }
    }
    return nullptr;
}

std::string DeviceDescription() {
    return std::string(
               "Brenvik BACnet SC Hub: a BACnet/SC hub (B-SCHUB profile), reachable over BACnet/SC only. "
               "Support: ") +
           kSupportAddress;
}

}  // namespace ZyrSc
