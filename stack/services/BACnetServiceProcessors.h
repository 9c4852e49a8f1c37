#pragma once

#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

// The registration of every service processor of the stack with the
// processor tables (BACnetConfirmedServiceProcessorTable,
// BACnetUnconfirmedServiceProcessorTable). It is called, not left to globals
// of the processors' files, so that a program linking the stack's archives
// the ordinary way, which leaves out an object file nothing refers to, still
// has every processor.
class BACnetServiceProcessors {
    BACNET_LOG_CLASS(BACnetServiceProcessors)
public:
    BACnetServiceProcessors() = delete;

    // Registers every processor of BACnetServiceProcessors.def; the first
    // call does the work, later ones answer what it found. False (logged)
    // when a registration was refused or the confirmed table is left empty.
    static bool RegisterAll();

#define BACNET_SERVICE_PROCESSORS(name) static bool Register##name();
#include "stack/services/BACnetServiceProcessors.def"
#undef BACNET_SERVICE_PROCESSORS
};

}  // namespace ZyrBACnetStack
