#pragma once

#include "stack/encoding/RenderableElement.h"
#include "stack/encoding/RenderableValue.h"

#include <memory>
#include <vector>

namespace ZyrBACnetStack {

// What GetElements appends to: the elements in order, and the render nodes
// made for this list (RenderableValue::AddRenderableChild), which the list
// keeps alive for as long as it lives. The values the other elements point
// to belong to the rendered object.
class RenderableElementList {
public:
    const std::vector<RenderableElement>& GetElements() const { return elements_; }
    std::size_t GetCount() const { return elements_.size(); }

private:
    friend class RenderableValue;

    std::vector<RenderableElement> elements_;
    std::vector<std::unique_ptr<RenderableValue>> nodes_;
};

}  // namespace ZyrBACnetStack
