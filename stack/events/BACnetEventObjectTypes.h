#pragma once

namespace ZyrBACnetStack {

class BACnetObjectTypeTable;

// Registers the behaviours of the object types events/ defines, the rows of
// BACnetEventObjectTypes.def, into a stack instance's table.
class BACnetEventObjectTypes {
public:
    BACnetEventObjectTypes() = delete;

    // False when the table refused a row (each refusal logged).
    static bool RegisterAll(BACnetObjectTypeTable& table);
};

}  // namespace ZyrBACnetStack
