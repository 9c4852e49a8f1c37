#pragma once

#include "stack/objects/BACnetStackLogBuffer.h"
#include "stack/objects/BACnetStackLogBufferReadRange.h"
#include "stack/objects/BACnetStackTrendLogBase.h"

#include <cstdint>

namespace ZyrBACnetStack {

// A kind of trend log whose Log_Buffer is a ring of `Record`: the buffer's
// size, count and ReadRange for the shared log state.
template <typename Record>
class BACnetStackTrendLogOf : public BACnetStackTrendLogBase {
public:
    ~BACnetStackTrendLogOf() override = default;

    std::uint64_t GetRecordCount() const override { return buffer_.GetCount(); }
    std::uint64_t GetBufferSize() const override { return buffer_.GetCapacity(); }
    bool HandleReadRangeRequest(std::uint8_t rangeType, std::uint32_t reference, const BACnetDateTime* referenceTime,
                                std::int16_t count, BACnetStackErrorContainer* errorContainer,
                                BACnetReadRangeACK* ack) const override {
        return BACnetStackLogBufferReadRange<Record>::Answer(buffer_, GetTotalRecordCount(), rangeType, reference,
                                                             referenceTime, count, errorContainer, ack);
    }
    const BACnetStackLogBuffer<Record>& GetLogBuffer() const { return buffer_; }

protected:
    explicit BACnetStackTrendLogOf(const Settings& settings)
        : BACnetStackTrendLogBase(settings), buffer_(settings.bufferSize) {}
    void ClearBuffer() override { buffer_.Clear(); }
    // Puts a valid record into the ring; false when it is not valid, or when
    // memory ran out while the ring copied it (the slot then holds less than
    // the record, which its encoded length shows).
    bool Place(const Record& record) {
        return record.IsValid() && buffer_.Insert(record) &&
               buffer_.At(buffer_.GetCount() - 1).GetEncodedLength() == record.GetEncodedLength();
    }

    BACnetStackLogBuffer<Record> buffer_;
};

}  // namespace ZyrBACnetStack
