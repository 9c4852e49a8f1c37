#include "stack/datatypes/BACnetHostNPort.h"

#include "stack/datatypes/BACnetMemberDecoder.h"
#include "stack/datatypes/BACnetMemberEncoder.h"
#include "stack/encoding/BACnetStackErrorRecording.h"
#include "stack/encoding/BACnetStackReasonCodes.h"
#include "stack/encoding/BACnetVariableLengthTag.h"
#include "stack/encoding/DebugMessage.h"
#include "stack/encoding/RenderableValue.h"

#include <new>

namespace ZyrBACnetStack {

namespace {

constexpr auto kKeepRecord = BACnetMemberEncoder::FailureRecord::kKeepMemberRecord;

}  // namespace

namespace {

constexpr std::uint32_t kMaxPort = 65535;

}  // namespace

BACnetHostNPort::BACnetHostNPort() {
    BACnetHostNPort::Reset();
}

BACnetHostNPort::BACnetHostNPort(std::uint16_t port) {
    BACnetHostNPort::Reset();
    if (!SetHostNone()) {
        BACNET_LOG_ERROR("Failed to set the host to none");
    } else if (!SetPort(port)) {
        BACNET_LOG_ERROR("Failed to set the port");
    }
}

BACnetHostNPort::BACnetHostNPort(std::string_view name, std::uint16_t port) {
    BACnetHostNPort::Reset();
    if (!SetHostName(name)) {
        BACNET_LOG_ERROR("Failed to set the host to name");
    } else if (!SetPort(port)) {
        BACNET_LOG_ERROR("Failed to set the port");
    }
}

BACnetHostNPort::BACnetHostNPort(const std::uint8_t* ipAddress, std::uint8_t length, std::uint16_t port) {
    BACnetHostNPort::Reset();
    if (!SetHostIpAddress(ipAddress, length)) {
        BACNET_LOG_ERROR("Failed to set the host to ipAddress");
    } else if (!SetPort(port)) {
        BACNET_LOG_ERROR("Failed to set the port");
    }
}

BACnetHostNPort::BACnetHostNPort(const BACnetHostNPort& other) : BACnetObjectBase() {
    BACnetHostNPort::Reset();
    *this = other;
}

BACnetHostNPort& BACnetHostNPort::operator=(const BACnetHostNPort& other) {
    if (this != &other) {
        host_ = other.host_;
        port_ = other.port_;
        BACnetObjectBase::operator=(other);
    }
    return *this;
}

BACnetObjectBase* BACnetHostNPort::Clone() const {
    auto* copy = new (std::nothrow) BACnetHostNPort(*this);
    if (copy == nullptr) {
        BACNET_LOG_ERROR("not enough memory to clone a HostNPort");
    }
    return copy;
}

void BACnetHostNPort::Reset() {
    host_.Reset();
    port_.Reset();
    BACnetObjectBase::Reset();
}

bool BACnetHostNPort::SetHostNone() {
    if (!host_.SetNone()) {
        BACNET_LOG_ERROR("failed to set the host to none");
        return false;
    }
    host_.SetContextTag(kHostTag);
    return true;
}

bool BACnetHostNPort::SetHostIpAddress(const std::uint8_t* octets, std::uint8_t length) {
    if (!host_.SetIpAddress(octets, length)) {
        BACNET_LOG_ERROR("failed to set the host ipAddress");
        return false;
    }
    host_.SetContextTag(kHostTag);
    return true;
}

bool BACnetHostNPort::SetHostName(std::string_view name) {
    if (!host_.SetHostAddressName(name)) {
        BACNET_LOG_ERROR("failed to set the host name");
        return false;
    }
    host_.SetContextTag(kHostTag);
    return true;
}

bool BACnetHostNPort::SetPort(std::uint16_t port) {
    if (!port_.SetValue(port)) {
        BACNET_LOG_ERROR("faile dto set the port");
        return false;
    }
    port_.SetContextTag(kPortTag);
    SetValid(true);
    return true;
}

std::uint16_t BACnetHostNPort::Decode(const std::uint8_t* buffer, std::uint16_t length,
                                      BACnetStackErrorContainer* errorContainer) {
    BACnetMemberDecoder members(buffer, length, errorContainer, BACNET_LOG_SITE);
    if (!members.CheckArguments("Invalid parameters")) {
        return 0;
    }
    Reset();
    if (!members.Required(host_, kHostTag, "Failed to decode host")) {
        return 0;
    }
    host_.SetContextTag(kHostTag);
    if (!members.Required(port_, kPortTag, "Failed to decode port")) {
        return 0;
    }
    // The port is an Unsigned16: a larger number would come out as another port.
    if (port_.GetValue() > kMaxPort) {
        BACNET_LOG_ERROR("Invalid port=[%u], must be at most 65535", static_cast<unsigned>(port_.GetValue()));
        RecordReject(errorContainer, BACnetRejectReasonCode::kParameterOutOfRange);
        return 0;
    }
    SetValid(true);
    return members.Consumed();
}

std::uint16_t BACnetHostNPort::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                      BACnetStackErrorContainer* errorContainer) const {
    if (!CheckEncodeArguments(buffer, capacity, errorContainer, BACNET_LOG_SITE, "Invalid BACnetHostNPort object")) {
        return 0;
    }
    BACnetMemberEncoder members(buffer, capacity, errorContainer, BACNET_LOG_SITE);
    if (!members.Context(host_, kHostTag, "Failed to encode host", kKeepRecord) ||
        !members.Context(port_, kPortTag, "Failed to encode port", kKeepRecord)) {
        return 0;
    }
    return members.Written();
}

std::uint16_t BACnetHostNPort::GetEncodedLength() const {
    return static_cast<std::uint16_t>(host_.GetEncodedLength() + port_.GetEncodedLength() + 2);
}

bool BACnetHostNPort::IsEqual(const BACnetObjectBase* other) const {
    const auto* same = AsSameDatatype(*this, other);
    return same != nullptr && host_.IsEqual(&same->host_) && port_.IsEqual(&same->port_);
}

bool BACnetHostNPort::GetElements(RenderableElementList& elements) const {
    RenderableValue::AddElement(elements, &host_, "Host", kHostTag, {});
    RenderableValue::AddElement(elements, &port_, "Port", kPortTag, {});
    return true;
}

}  // namespace ZyrBACnetStack
