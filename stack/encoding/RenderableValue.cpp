/*
 * Arranges the parts of a rendered value into a list of elements. Both GetElements and
 * AddRenderableChild place their elements through AddElement, which decides the order. A node
 * belongs either to its parent node or to the list, while an element holds a bare pointer, so the
 * owner must outlive the use of the element.
 */
#include "stack/encoding/RenderableValue.h"

#include "stack/encoding/RenderableElementList.h"

#include <algorithm>
#include <utility>

namespace ZyrBACnetStack {

RenderableValue::RenderableValue(std::string name) : name_(std::move(name)) {}

bool RenderableValue::GetElements(RenderableElementList& elements) const {
    for (const auto& child : children_) {
        AddElement(elements, child.get(), {}, RenderableElement::kNoContextTag, {});
    }
    // Reports on this node's children alone; elements that were already in the list do not count.
    return !children_.empty();
}

bool RenderableValue::GetAttributes(RenderableAttributes& attributes) const {
    for (const auto& [key, value] : attributes_) {
        attributes[key] = value;
    }
    return !attributes_.empty();
}

RenderableValue* RenderableValue::AddChild(std::string name) {
    children_.push_back(std::make_unique<RenderableValue>(std::move(name)));
    return static_cast<RenderableValue*>(children_.back().get());
}

void RenderableValue::AddElement(RenderableElementList& elements, const IRenderable* value, std::string name,
                                 std::uint16_t contextTag, std::string annotation) {
    auto& list = elements.elements_;
    if (contextTag == RenderableElement::kNoContextTag) {
        list.push_back({std::move(name), contextTag, value, {}});
        return;
    }
    // Untagged elements read as -1, so they never hold a tagged one behind them.
    const auto signedTag = [](std::uint16_t tag) { return static_cast<std::int16_t>(tag); };
    // The strict comparison puts an equal tag behind those already there. With tags 0, none and 2
    // in the list, tag 1 passes 0 and the untagged element and lands before 2.
    const auto position = std::find_if(list.begin(), list.end(), [&](const RenderableElement& element) {
        return signedTag(element.contextTag) > signedTag(contextTag);
    });
    list.insert(position, {std::move(name), contextTag, value, std::move(annotation)});
}

RenderableValue* RenderableValue::AddRenderableChild(RenderableElementList& elements, std::string name,
                                                     std::uint16_t contextTag, std::string annotation) {
    elements.nodes_.push_back(std::make_unique<RenderableValue>(std::move(name)));
    // The address stays valid when nodes_ grows, because the vector moves the owning pointers and
    // not the nodes.
    RenderableValue* node = elements.nodes_.back().get();
    AddElement(elements, node, {}, contextTag, std::move(annotation));
    return node;
}

}  // namespace ZyrBACnetStack
