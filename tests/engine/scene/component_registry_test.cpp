/*
 * Checks the table that maps type names to component types: creation by name, lookup by name or
 * type_info, and search on a node. A base and a derived component are registered first, since the
 * later checks need both entries.
 */
#include "engine/scene/component_registry.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/node.h"

namespace engine {
namespace {

class RegistryBase : public Component {
    ENGINE_COMPONENT(RegistryBase)
};
// The registered name is "Leaf", not the class name, and TypeName reports it too.
class RegistryLeaf : public RegistryBase {
    ENGINE_COMPONENT_NAMED(RegistryLeaf, "Leaf")
};

TEST(ComponentRegistryTest, CreatesByNameAndMatchesSubclasses) {
    auto& registry = ComponentRegistry::Instance();
    registry.RegisterAbstract<RegistryBase>();
    registry.Register<RegistryLeaf>();
    auto leaf = registry.Create("Leaf");
    ASSERT_TRUE(leaf);
    EXPECT_EQ(leaf->TypeName(), "Leaf");
    EXPECT_NE(dynamic_cast<RegistryLeaf*>(leaf.get()), nullptr);
    // Abstract entries, transforms and unknown names cannot be created.
    EXPECT_FALSE(registry.Create("RegistryBase"));
    EXPECT_FALSE(registry.Create("RectTransform"));
    // An unknown name gives a null pointer instead of an exception.
    EXPECT_FALSE(registry.Create("NoSuchThing"));
    EXPECT_TRUE(registry.Find("Transform")->madeWithNode);
    EXPECT_EQ(registry.Find(typeid(RegistryLeaf))->name, "Leaf");

    auto names = registry.Names();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_NE(std::find(names.begin(), names.end(), "RegistryBase"), names.end());

    Node node("N");
    auto* first = node.AddComponent<RegistryLeaf>();
    auto* second = node.AddComponent<RegistryLeaf>();
    EXPECT_EQ(registry.FindOn(node, "Leaf"), first);
    // The index counts matches from 0, and a search by base name also matches subclasses. With two
    // leaves on the node, index 1 is the second and index 2 is past the end, which gives null.
    EXPECT_EQ(registry.FindOn(node, "RegistryBase", 1), second);
    EXPECT_EQ(registry.FindOn(node, "Leaf", 2), nullptr);
    // Both names lead to the node's one transform, because a RectTransform is also a Transform.
    EXPECT_EQ(registry.FindOn(node, "RectTransform"), &node.GetTransform());
    EXPECT_EQ(registry.FindOn(node, "Transform"), &node.GetTransform());
}

}  // namespace
}  // namespace engine
