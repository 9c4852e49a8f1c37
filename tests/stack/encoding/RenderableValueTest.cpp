/*
 * Checks the tree that a value offers for display: nodes with a name, text, attributes and
 * children, gathered in lists of elements. AddElement places an element by its context tag,
 * AddRenderableChild makes a new node and places it the same way, and GetElements adds a node's
 * children to a list the caller passes in. The tests read the lists back to check order,
 * annotations and which value an element points to.
 */
#include "stack/encoding/RenderableElementList.h"
#include "stack/encoding/RenderableValue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZyrBACnetStack {
namespace {

constexpr std::uint16_t kNone = RenderableElement::kNoContextTag;

// The element names of a list, in order.
std::vector<std::string> Names(const RenderableElementList& list) {
    std::vector<std::string> names;
    for (const auto& element : list.GetElements()) {
        names.push_back(element.name);
    }
    return names;
}

TEST(RenderableValue, AddElementOrdersTaggedPartsAndKeepsUntaggedOnesInPlace) {
    using Step = std::pair<const char*, std::uint16_t>;
    // A new tagged element goes ahead of those with a higher tag and behind those with an equal
    // one. In the third row 1 comes last and moves ahead of 2, while the untagged B stays between
    // 2 and 5.
    struct Case {
        std::vector<Step> steps;
        std::vector<std::string> order;
    } cases[] = {
        {{{"2", 2}, {"0", 0}, {"1", 1}}, {"0", "1", "2"}},
        {{{"A", kNone}, {"3", 3}, {"1", 1}}, {"A", "1", "3"}},
        {{{"2", 2}, {"B", kNone}, {"5", 5}, {"1", 1}}, {"1", "2", "B", "5"}},
        {{{"first", 4}, {"second", 4}, {"zero", 0}}, {"zero", "first", "second"}},
    };
    // One value on the stack serves all elements of all lists; an element refers to it by address.
    const RenderableValue value("v");
    for (const auto& c : cases) {
        RenderableElementList list;
        for (const auto& [name, tag] : c.steps) {
            RenderableValue::AddElement(list, &value, name, tag, "context");
        }
        EXPECT_EQ(Names(list), c.order);
    }
}

TEST(RenderableValue, AnnotationIsDroppedWithoutAContextTag) {
    const RenderableValue value("v");
    RenderableElementList list;
    RenderableValue::AddElement(list, &value, "untagged", kNone, "context");
    RenderableValue::AddElement(list, &value, "tagged", 1, "context");
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(list.GetElements()[0].name, "untagged");
    EXPECT_EQ(list.GetElements()[0].annotation, "");
    EXPECT_EQ(list.GetElements()[0].value, &value);
    EXPECT_EQ(list.GetElements()[1].annotation, "context");
}

TEST(RenderableValue, NodeRendersItsAttributesAndChildren) {
    RenderableValue node("Header");
    RenderableAttributes attributes{{"kept", "1"}, {"version", "old"}};
    // With no attributes of its own the node returns false and leaves the caller's entries alone.
    EXPECT_FALSE(node.GetAttributes(attributes));
    EXPECT_EQ(attributes.size(), 2u);

    node.SetAttribute("version", "1");
    node.SetValueText("text");
    EXPECT_TRUE(node.GetAttributes(attributes));
    // An attribute of the same name is overwritten, others are kept, so the caller's "kept" entry
    // survives.
    EXPECT_EQ(attributes, (RenderableAttributes{{"kept", "1"}, {"version", "1"}}));
    EXPECT_EQ(node.GetValueText(), "text");

    RenderableElementList none;
    EXPECT_FALSE(node.GetElements(none));
    // The pointer is compared further down, after a second child was added, so adding children
    // must not move earlier ones.
    RenderableValue* first = node.AddChild("first");
    node.AddChild("second")->SetValueText("2");
    RenderableElementList list;
    // An element already in the list shows that GetElements appends and does not start afresh.
    RenderableValue::AddElement(list, &node, "tagged", 0, "context");
    EXPECT_TRUE(node.GetElements(list));
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.GetElements()[1].value, first);
    EXPECT_EQ(list.GetElements()[2].value->GetName(), "second");
    EXPECT_EQ(list.GetElements()[2].value->GetValueText(), "2");
    // Index 0 is the element put in beforehand. Children carry neither element name nor tag; their
    // name sits on the node itself.
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(list.GetElements()[i].name, "");
        EXPECT_EQ(list.GetElements()[i].contextTag, kNone);
    }
}

TEST(RenderableValue, AddRenderableChildGivesANodeOwnedByTheList) {
    RenderableElementList list;
    // A null value is accepted as an element. Its tag 5 makes the node with tag 2, added later,
    // land at index 0.
    RenderableValue::AddElement(list, nullptr, "later", 5, "context");
    RenderableValue* node = RenderableValue::AddRenderableChild(list, "Control", 2, "context");
    // The node is filled in after it was placed, through the returned pointer, which is the same
    // one the list holds.
    node->SetValueText("0x08");
    node->AddChild("bit");
    ASSERT_EQ(list.GetCount(), 2u);
    const RenderableElement& element = list.GetElements()[0];
    EXPECT_EQ(element.name, "");
    EXPECT_EQ(element.contextTag, 2);
    EXPECT_EQ(element.annotation, "context");
    EXPECT_EQ(element.value, node);
    EXPECT_EQ(element.value->GetName(), "Control");
}

}  // namespace
}  // namespace ZyrBACnetStack
