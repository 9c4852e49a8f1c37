/*
 * Converts one header option between its octets and a marker plus a data list, and compares the
 * must-understand options of two lists. The marker decides the layout: with bit 5 clear an option
 * is one octet on the wire, otherwise the marker, a two-octet big-endian length and the data
 * follow each other. Decode and Encode return the octets used, with 0 for failure, so a caller can
 * step through a buffer by adding the results. Storing data does not touch bit 5, so marker and
 * data have to be kept in step by whoever sets them.
 */
#include "stack/network/BACnetSCHeaderOption.h"

#include "stack/encoding/BACnetBigEndian.h"
#include "stack/encoding/DebugMessage.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace ZyrBACnetStack {

namespace {

// Marker and the two octets of Header Length.
constexpr std::uint16_t kDataHeaderLength = 3;

// The must-understand options of a list as (type, data) pairs, in order.
using OptionKey = std::pair<std::uint8_t, std::span<const std::uint8_t>>;

// The keys hold spans into the options' own data, not copies, so the options must outlive the
// returned vector and stay unchanged while it is used.
std::vector<OptionKey> MustUnderstandOptions(std::span<const BACnetSCHeaderOption> options) {
    std::vector<OptionKey> keys;
    for (const BACnetSCHeaderOption& option : options) {
        if (option.HasMustUnderstand()) {
            keys.emplace_back(option.GetHeaderOptionType(),
                              std::span<const std::uint8_t>(option.GetHeaderData(), option.GetHeaderDataLength()));
        }
    }
    // Sorting gives both sides of a comparison one common order. Keys (2, 05), (1, 09), (2, 03)
    // become (1, 09), (2, 03), (2, 05), however they were listed.
    std::sort(keys.begin(), keys.end(), [](const OptionKey& a, const OptionKey& b) {
        if (a.first != b.first) {
            return a.first < b.first;
        }
        return std::lexicographical_compare(a.second.begin(), a.second.end(), b.second.begin(), b.second.end());
    });
    return keys;
}

}  // namespace

BACnetSCHeaderOption::BACnetSCHeaderOption(std::uint8_t marker, const std::uint8_t* data, std::uint16_t length)
    : marker_(marker) {
    // The marker is taken as given. Data passed with a marker whose bit 5 is clear is stored, but
    // Encode leaves it out. After a failed store the option keeps its marker and has no data.
    if (length > 0 && !SetHeaderData(data, length)) {
        BACNET_LOG_ERROR("Failed to store the header data");
    }
}

BACnetSCHeaderOption::BACnetSCHeaderOption(const BACnetSCHeaderOption& other) : marker_(other.marker_) {
    if (!data_.Assign(other.data_)) {
        BACNET_LOG_ERROR("Out of memory when copying a header option");
    }
}

BACnetSCHeaderOption& BACnetSCHeaderOption::operator=(const BACnetSCHeaderOption& other) {
    if (this != &other) {
        marker_ = other.marker_;
        if (!data_.Assign(other.data_)) {
            BACNET_LOG_ERROR_IN("operator=",
                                "Out of memory when copying a header option");
        }
    }
    return *this;
}

void BACnetSCHeaderOption::Clear() {
    marker_ = 0;
    data_.Clear();
}

std::uint16_t BACnetSCHeaderOption::Decode(const std::uint8_t* buffer, std::uint16_t remaining,
                                           BACnetStackErrorContainer* /*errorContainer*/) {
    if (buffer == nullptr || remaining == 0) {
        BACNET_LOG_ERROR("Buffer does not exist");
        return 0;
    }
    // Old content goes only after the argument check, so a null or empty buffer leaves the option
    // as it was. A later failure leaves the new marker without data.
    Clear();
    marker_ = buffer[0];
    if (!HasHeaderData()) {
        return 1;
    }
    if (remaining < kDataHeaderLength) {
        BACNET_LOG_ERROR("Invalid bufferLength for header option with header data");
        return 0;
    }
    // For the octets 22 00 01 05 the length is 1, one octet lies behind the three leading ones,
    // and the result is 4.
    const auto headerLength = static_cast<std::uint16_t>(ReadBigEndian(buffer + 1, 2));
    // Cannot wrap, as at least three octets are known to remain.
    const auto behind = static_cast<std::uint16_t>(remaining - kDataHeaderLength);
    if (behind < headerLength) {
        BACNET_LOG_ERROR("Remaining number of bytes=[%u] is smaller than the expected headerLength=[%u]",
                         static_cast<unsigned>(behind), static_cast<unsigned>(headerLength));
        return 0;
    }
    if (!data_.Assign(buffer + kDataHeaderLength, headerLength)) {
        BACNET_LOG_ERROR("Out of memory for the header data");
        return 0;
    }
    // `remaining` holds the whole option, so its length fits 16 bits.
    return static_cast<std::uint16_t>(headerLength + kDataHeaderLength);
}

std::uint16_t BACnetSCHeaderOption::Encode(std::uint8_t* buffer, std::uint16_t capacity,
                                           BACnetStackErrorContainer* /*errorContainer*/) const {
    if (buffer == nullptr || capacity == 0) {
        BACNET_LOG_ERROR("Buffer does not exist");
        return 0;
    }
    if (!HasHeaderData()) {
        buffer[0] = marker_;
        return 1;
    }
    // Kept as size_t so that adding 3 cannot wrap: 65535 octets of data need 65538, which no
    // 16-bit capacity reaches, so the check below refuses them. What passes also fits the 16-bit
    // result.
    const std::size_t length = data_.Size();
    if (capacity < length + kDataHeaderLength) {
        BACNET_LOG_ERROR("Not enough space in the buffer to encode the headerOption");
        return 0;
    }
    buffer[0] = marker_;
    WriteBigEndian(buffer + 1, 2, length);
    if (length > 0) {
        std::memcpy(buffer + kDataHeaderLength, data_.Data(), length);
    }
    return static_cast<std::uint16_t>(length + kDataHeaderLength);
}

std::uint16_t BACnetSCHeaderOption::GetEncodedLength() const {
    return HasHeaderData() ? static_cast<std::uint16_t>(data_.Size() + kDataHeaderLength) : 1;
}

void BACnetSCHeaderOption::SetMoreOptions(bool more) {
    // Only bit 7 changes: 0x22 becomes 0xA2 with more options and 0x22 again without.
    marker_ = static_cast<std::uint8_t>(more ? (marker_ | kMoreOptions) : (marker_ & ~kMoreOptions));
}

bool BACnetSCHeaderOption::SetHeaderData(const std::uint8_t* data, std::uint16_t length) {
    return data_.Assign(data, length);
}

std::uint8_t BACnetSCHeaderOption::GetHelloCapabilities() const {
    // The size test also guards the index, since a Hello type in the marker does not mean that
    // data is present.
    return IsHelloOption() && data_.Size() == 1 ? data_[0] : 0;
}

void BACnetSCHeaderOption::SetHelloOption(bool more, std::uint8_t capabilities) {
    // The whole marker is rebuilt, so a Must Understand bit set earlier is lost.
    marker_ = static_cast<std::uint8_t>((more ? kMoreOptions : 0) | kHeaderData | kTypeHello);
    // One octet always fits inline.
    static_cast<void>(data_.Assign(&capabilities, 1));
}

bool BACnetSCHeaderOption::HaveSameMustUnderstandOptions(std::span<const BACnetSCHeaderOption> a,
                                                         std::span<const BACnetSCHeaderOption> b) {
    const std::vector<OptionKey> left = MustUnderstandOptions(a);
    const std::vector<OptionKey> right = MustUnderstandOptions(b);
    // Passing both ends makes lists of different length unequal, so duplicates count: two
    // identical options do not match a single one. Two lists without must-understand options are
    // equal.
    return std::equal(left.begin(), left.end(), right.begin(), right.end(), [](const OptionKey& x, const OptionKey& y) {
        return x.first == y.first && std::equal(x.second.begin(), x.second.end(), y.second.begin(), y.second.end());
    });
}

}  // namespace ZyrBACnetStack
