#include "stack/network/BACnetNetworkNumberListMessages.h"

#include "stack/encoding/BACnetPrimitiveBase.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableElementList.h"
#include "stack/encoding/RenderableValue.h"
#include "stack/network/BACnetNetworkOctets.h"

#include <new>

namespace ZyrBACnetStack {

std::uint16_t BACnetNetworkNumberListMessage::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                                     BACnetStackErrorContainer* errorContainer) {
    const BACnetLogSite site = BACNET_LOG_SITE_OF(logScope_);
    if (buffer == nullptr) {
        return Refuse(site, "buffer is null", errorContainer);
    }
    if (length == 0 && !emptyMeansAll_) {
        return Refuse(site, "buffer is empty", errorContainer);
    }
    if (length % 2 != 0) {
        return Refuse(site, "invalid buffer contents. Must be a series of uint16_t values", errorContainer);
    }
    networkNumbers_.clear();
    for (std::uint32_t offset = 0; offset < length; offset += 2) {
        networkNumbers_.push_back(ReadNetworkU16(buffer + offset));
    }
    return length;
}

std::uint16_t BACnetNetworkNumberListMessage::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                                     BACnetStackErrorContainer* errorContainer) const {
    const BACnetLogSite site = BACNET_LOG_SITE_OF(logScope_);
    if (buffer == nullptr || capacity == 0) {
        return Refuse(site, "invalid buffer, cannot encode", errorContainer);
    }
    if (networkNumbers_.empty()) {
        if (emptyMeansAll_) {
            return 0;
        }
        return Refuse(site,
                      "empty network numbers, there must be at least one network number in the IAmRouterToNetwork",
                      errorContainer);
    }
    const std::size_t needed = networkNumbers_.size() * 2;
    if (capacity < needed) {
        const std::string text = "not enough space to encode " + GetName();
        return Refuse(site, text.c_str(), errorContainer);
    }
    std::uint8_t* out = buffer;
    for (const std::uint16_t networkNumber : networkNumbers_) {
        WriteNetworkU16(out, networkNumber);
        out += 2;
    }
    return static_cast<std::uint16_t>(needed);
}

bool BACnetNetworkNumberListMessage::GetElements(RenderableElementList& elements) const {
    RenderableValue* list =
        RenderableValue::AddRenderableChild(elements, "NetworkNumbers", RenderableElement::kNoContextTag, {});
    list->SetAttribute("count", UIntToString(static_cast<std::uint32_t>(networkNumbers_.size())));
    for (const std::uint16_t networkNumber : networkNumbers_) {
        list->AddChild("NetworkNumber")->SetValueText(UIntToString(networkNumber));
    }
    return true;
}

bool BACnetNetworkNumberListMessage::AddNetworkNumber(std::uint16_t networkNumber) {
    networkNumbers_.push_back(networkNumber);
    return true;
}

bool BACnetNetworkNumberListMessage::AddNetworkNumbers(const std::vector<std::uint16_t>& networkNumbers) {
    networkNumbers_.insert(networkNumbers_.end(), networkNumbers.begin(), networkNumbers.end());
    return true;
}

bool BACnetNetworkNumberListMessage::GetNetworkNumber(std::size_t index, std::uint16_t* networkNumber) const {
    const BACnetLogSite site = BACNET_LOG_SITE_OF(logScope_);
    if (index >= networkNumbers_.size()) {
        BACNET_LOG_ERROR_AT(site, "Invalid offset");
        return false;
    }
    if (networkNumber == nullptr) {
        BACNET_LOG_ERROR_AT(site, "NetworkNumber is null, no place to store the result");
        return false;
    }
    *networkNumber = networkNumbers_[index];
    return true;
}

BACnetIAmRouterToNetwork::BACnetIAmRouterToNetwork(const std::uint16_t* networkNumbers, std::uint16_t count)
    : BACnetIAmRouterToNetwork() {
    if (networkNumbers == nullptr && count > 0) {
        BACNET_LOG_ERROR("Invalid parameters - networkNumbers is NULL");
        return;
    }
    for (std::uint16_t i = 0; i < count; ++i) {
        AddNetworkNumber(networkNumbers[i]);
    }
}

BACnetRouterBusyToNetwork::BACnetRouterBusyToNetwork(const std::vector<std::uint16_t>& networkNumbers)
    : BACnetRouterBusyToNetwork() {
    AddNetworkNumbers(networkNumbers);
}

BACnetRouterAvailableToNetwork::BACnetRouterAvailableToNetwork(const std::vector<std::uint16_t>& networkNumbers)
    : BACnetRouterAvailableToNetwork() {
    AddNetworkNumbers(networkNumbers);
}

}  // namespace ZyrBACnetStack
