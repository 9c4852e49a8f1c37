#pragma once

#include "stack/encoding/IRenderable.h"
#include "stack/encoding/RenderableElementList.h"

#include <string>
#include <vector>

namespace ZyrTest {

// The names of the elements `value` renders, in order.
inline std::vector<std::string> ElementNames(const ZyrBACnetStack::IRenderable& value) {
    ZyrBACnetStack::RenderableElementList elements;
    value.GetElements(elements);
    std::vector<std::string> names;
    for (const auto& element : elements.GetElements()) {
        names.push_back(element.name);
    }
    return names;
}

// Each element `value` renders as "name=value text", one per line.
inline std::string RenderedElements(const ZyrBACnetStack::IRenderable& value) {
    ZyrBACnetStack::RenderableElementList elements;
    value.GetElements(elements);
    std::string text;
    for (const auto& element : elements.GetElements()) {
        text += element.name + "=" + element.value->GetValueText() + "\n";
    }
    return text;
}

}  // namespace ZyrTest
