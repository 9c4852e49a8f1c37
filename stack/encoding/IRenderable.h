#pragma once

#include <map>
#include <string>

namespace ZyrBACnetStack {

class RenderableElementList;

// Named attributes of a rendered value, ordered by key.
using RenderableAttributes = std::map<std::string, std::string>;

// Something that describes itself for diagnostics: a type name, a scalar
// value text, attributes and a list of parts. Every value object of the
// stack is deleted through this interface.
class IRenderable {
public:
    virtual ~IRenderable() = default;

    virtual std::string GetName() const = 0;
    virtual std::string GetValueText() const { return {}; }
    // Appends the parts to `elements`; returns whether there are any.
    virtual bool GetElements(RenderableElementList& /*elements*/) const { return false; }
    // Adds the attributes to `attributes`; returns whether any were added.
    virtual bool GetAttributes(RenderableAttributes& /*attributes*/) const { return false; }

protected:
    IRenderable() = default;
    IRenderable(const IRenderable&) = default;
    IRenderable& operator=(const IRenderable&) = default;
};

}  // namespace ZyrBACnetStack
