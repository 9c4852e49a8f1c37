#pragma once

namespace ZyrBACnetStack {

class BACnetObjectTypeTable;

// Registers the behaviours of the object types objects/ defines, the rows of
// BACnetObjectTypes.def, into a stack instance's table.
class BACnetObjectTypes {
public:
    BACnetObjectTypes() = delete;

    // False when the table refused a row (each refusal logged).
    static bool RegisterAll(BACnetObjectTypeTable& table);
};

}  // namespace ZyrBACnetStack
