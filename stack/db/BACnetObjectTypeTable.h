#pragma once

#include "stack/encoding/DebugMessage.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace ZyrBACnetStack {

class BACnetObjectTypeBehaviour;

// The behaviours of the object types a stack instance runs itself, by
// standard object type (0 to 64); the other types are plain, their objects
// what every object of a device is. The folders that define the behaviours
// register them (BACnetObjectTypes::RegisterAll and its kind) into the table
// the stack instance owns and hands to its database and devices; afterwards
// the table is only read.
//
// Where a type's behaviour is asked among the device's own answers is the
// registration's: reads before or after the intrinsic-reporting record's,
// writes before the properties common to every object or after the record's,
// and the rank of a stepped type among the types the loop steps (0: not
// stepped), since a pass steps its due states type by type in rank order.
class BACnetObjectTypeTable {
    BACNET_LOG_CLASS(BACnetObjectTypeTable)
public:
    static constexpr std::uint16_t kTypeCount = 65;

    enum class ReadStage : std::uint8_t { kBeforeIntrinsicReporting, kAfterIntrinsicReporting };
    enum class WriteStage : std::uint8_t { kBeforeCommonProperties, kAfterIntrinsicReporting };
    struct Dispatch {
        ReadStage read = ReadStage::kBeforeIntrinsicReporting;
        WriteStage write = WriteStage::kBeforeCommonProperties;
        std::uint8_t stepRank = 0;
    };

    BACnetObjectTypeTable() = default;
    BACnetObjectTypeTable(const BACnetObjectTypeTable&) = delete;
    BACnetObjectTypeTable& operator=(const BACnetObjectTypeTable&) = delete;

    // One row of a folder's object type table (BACNET_OBJECT_TYPE_ROW).
    struct Row {
        std::uint16_t objectType;
        const BACnetObjectTypeBehaviour* behaviour;
        Dispatch dispatch;
    };

    // Refused (logged, false) for a type above 64, a missing behaviour, a
    // type that has a behaviour already and a step rank another type has.
    bool Register(std::uint16_t objectType, const BACnetObjectTypeBehaviour* behaviour, Dispatch dispatch);
    // Every row, each as Register does; false when one was refused.
    bool Register(std::span<const Row> rows);
    // Null for a plain type.
    const BACnetObjectTypeBehaviour* Find(std::uint16_t objectType) const;
    // The registration of a type that has a behaviour; the default for others.
    Dispatch DispatchOf(std::uint16_t objectType) const;
    // Every registered behaviour once, in the order first registered.
    std::span<const BACnetObjectTypeBehaviour* const> Behaviours() const { return behaviours_; }
    // Whether every type the stack runs itself has its behaviour; each
    // missing one is logged.
    bool IsComplete() const;

private:
    struct Entry {
        const BACnetObjectTypeBehaviour* behaviour = nullptr;
        Dispatch dispatch;
    };
    std::array<Entry, kTypeCount> entries_{};
    std::vector<const BACnetObjectTypeBehaviour*> behaviours_;
};

// The one constant instance of a behaviour class, whatever the number of
// types and tables it is registered for.
template <typename Behaviour>
inline const Behaviour kObjectTypeBehaviour{};

// The Row of a folder's .def row BACNET_OBJECT_TYPE(object type, behaviour
// class, read stage, write stage, step rank); the includer of
// BACnetObjectType.h and the behaviour class defines BACNET_OBJECT_TYPE as it.
#define BACNET_OBJECT_TYPE_ROW(type, Behaviour, read, write, rank) \
    BACnetObjectTypeTable::Row{                                    \
        BACnetObjectType::type,                                    \
        &kObjectTypeBehaviour<Behaviour>,                          \
        {BACnetObjectTypeTable::ReadStage::read, BACnetObjectTypeTable::WriteStage::write, std::uint8_t{rank}}},

}  // namespace ZyrBACnetStack
