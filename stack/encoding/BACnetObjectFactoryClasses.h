#pragma once

#include "stack/encoding/DebugMessage.h"

namespace ZyrBACnetStack {

// The registration of every class that the object factory builds with
// BACnetObjectFactoryRegistry. Each layer's list stays in the folder of its
// classes (the value library's in stack/parameters, registered by
// RegisterValueClasses there; the core's in stack/sc), and RegisterAll, in
// the stack's top folder (stack/interface), registers them all. It is
// called, not left to globals of the classes' files, so that a program
// linking the stack's archives the ordinary way still has every class.
class BACnetObjectFactoryClasses {
    BACNET_LOG_CLASS(BACnetObjectFactoryClasses)
public:
    BACnetObjectFactoryClasses() = delete;

    // Registers every class of the lists; the first call does the work,
    // later ones answer what it found. False (logged) when a registration
    // was refused or a number that BACnetStackDatatype.def marks for the
    // factory is left without a class. Called by the stack's initialisation.
    static bool RegisterAll();

    // The value library's classes (stack/parameters/BACnetValueFactoryClasses.def
    // and stack/datatypes/BACnetOptionalValues.def), with the enumeration
    // factory (stack/enums/BACnetEnumerationFactory.h) and the lookup of the
    // built-in property profiles (stack/datatypes/BACnetPropertyProfileTable.h)
    // that the value classes below them call. False (logged) when one of
    // them was refused.
    static bool RegisterValueClasses();
};

}  // namespace ZyrBACnetStack
