#pragma once

#include <cstdint>
#include <string>

namespace ZyrBACnetStack {

class IRenderable;

// One part of a rendered value: its name, the context tag it is encoded
// under (0xFFFF for none), the part itself (not owned) and a note on the tag.
struct RenderableElement {
    static constexpr std::uint16_t kNoContextTag = 0xFFFF;

    std::string name;
    std::uint16_t contextTag = kNoContextTag;
    const IRenderable* value = nullptr;
    std::string annotation;
};

}  // namespace ZyrBACnetStack
