// Linked into every test, fuzz and benchmark program: the object factory
// has its classes before main, as the stack's initialisation leaves it, so
// a test of values needs no device.
#include "stack/encoding/BACnetObjectFactoryClasses.h"

namespace {

const bool kFactoryClassesRegistered = ZyrBACnetStack::BACnetObjectFactoryClasses::RegisterAll();

}  // namespace
