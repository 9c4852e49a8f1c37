#pragma once

#include "stack/encoding/IRenderable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ZyrBACnetStack {

class RenderableElementList;

// A render node for a part that exists only in rendered form (a header
// field, a synthetic group). Its creator fills the value text and the
// attributes and adds children; the node owns its children.
class RenderableValue : public IRenderable {
public:
    explicit RenderableValue(std::string name);

    std::string GetName() const override { return name_; }
    std::string GetValueText() const override { return valueText_; }
    // One element per child, without name or tag.
    bool GetElements(RenderableElementList& elements) const override;
    // Writes the node's attributes over those already in the map.
    bool GetAttributes(RenderableAttributes& attributes) const override;

    void SetValueText(std::string valueText) { valueText_ = std::move(valueText); }
    void SetAttribute(const std::string& key, std::string value) { attributes_[key] = std::move(value); }
    // Creates a child node with that name, owned by this node.
    RenderableValue* AddChild(std::string name);

    // Adds one element to a list. Without a context tag (0xFFFF) it goes to
    // the end and the annotation is dropped; with tag t it goes before the
    // first element whose tag, read as a signed number, is greater than t.
    // So tagged parts come out in ascending tag order while untagged parts
    // stay where they were added.
    static void AddElement(RenderableElementList& elements, const IRenderable* value, std::string name,
                           std::uint16_t contextTag, std::string annotation);
    // Creates a node owned by the list, adds an element for it (empty
    // element name) and returns it so that the caller can fill it in.
    static RenderableValue* AddRenderableChild(RenderableElementList& elements, std::string name,
                                               std::uint16_t contextTag, std::string annotation);

private:
    std::string name_;
    std::string valueText_;
    RenderableAttributes attributes_;
    std::vector<std::unique_ptr<IRenderable>> children_;
};

}  // namespace ZyrBACnetStack
