#pragma once

namespace ZyrBACnetStack {

class BACnetObjectTypeTable;

// Registers the behaviours of the object types services/ defines, the rows of
// BACnetServiceObjectTypes.def, into a stack instance's table.
class BACnetServiceObjectTypes {
public:
    BACnetServiceObjectTypes() = delete;

    // False when the table refused a row (each refusal logged).
    static bool RegisterAll(BACnetObjectTypeTable& table);
};

}  // namespace ZyrBACnetStack
