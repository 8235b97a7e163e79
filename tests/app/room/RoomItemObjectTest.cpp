/*
 * Checks what RoomItemObject reports before anything is configured, how it gathers the sprite
 * renderers beneath it, and how the RoomDefine sort orders relate to each other. The object tests
 * build a small GameObject tree, read it through the component and destroy the root at the end.
 * The renderer list is fixed by the first SpriteRenderers call, so the state of the tree at that
 * moment decides the result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/room/RoomDefine.h"
#include "app/room/RoomItemObject.h"
#include "engine/core/TestClock.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace RoomItemObjectTesting {

using Tamsine::RoomDefine;
using Tamsine::RoomItemObject;

// A reference whose renderer was destroyed tests false, so it turns into "(gone)" and keeps its
// slot instead of shortening the list.
std::vector<std::string> NamesOf(const std::vector<Engine::ObjectRef<Engine::SpriteRenderer>>& renderers) {
    std::vector<std::string> names;
    for (const auto& renderer : renderers) names.push_back(renderer ? renderer->name() : "(gone)");
    return names;
}

Engine::GameObject* AddRenderer(const std::string& name, Engine::Transform* parent) {
    auto* go = Engine::GameObject::Create(name, parent);
    go->AddComponent<Engine::SpriteRenderer>();
    return go;
}

TEST(RoomItemObjectTest, AnUnsetTemplateIsNothingWithoutSlotsOrPreviewStart) {
    Engine::TestClock clock;
    auto* root = Engine::GameObject::Create("R00001-R-001-space01");
    auto* item = root->AddComponent<RoomItemObject>();
    EXPECT_EQ(item->RoomItemType(), Tamsine::RoomItemType::None);
    EXPECT_TRUE(item->Position().empty());
    EXPECT_TRUE(item->Scale().empty());
    EXPECT_TRUE(item->Angle().empty());
    EXPECT_EQ(item->SoundAsset(), nullptr);
    EXPECT_EQ(item->PreviewStartAtSeconds(), -1.0f);
    item->SetRoomItemType(Tamsine::RoomItemType::Music);
    EXPECT_EQ(item->RoomItemType(), Tamsine::RoomItemType::Music);
    Engine::Object::DestroyImmediate(root);
}

TEST(RoomItemObjectTest, RenderersAreTheWholeTreeInHierarchyOrderCollectedOnce) {
    Engine::TestClock clock;
    auto* root = Engine::GameObject::Create("R00001-R-001-top01");
    auto* item = root->AddComponent<RoomItemObject>();
    auto* back = Engine::GameObject::Create("back", root->transform());
    AddRenderer("BackTop", back->transform());
    auto* hidden = AddRenderer("BackTopShade", back->transform());
    hidden->SetActive(false);
    AddRenderer("FrontTop", root->transform());
    back->SetActive(false);

    // Inactive objects are collected too: back and BackTopShade are both switched off by now. The
    // children of back come before its later sibling FrontTop, and back itself is absent because
    // it carries no renderer.
    EXPECT_EQ(NamesOf(item->SpriteRenderers()), (std::vector<std::string>{"BackTop", "BackTopShade", "FrontTop"}));

    // Kept from the first look: a later renderer is not added, a destroyed one reads as gone.
    AddRenderer("Late", root->transform());
    Engine::Object::DestroyImmediate(hidden);
    EXPECT_EQ(NamesOf(item->SpriteRenderers()), (std::vector<std::string>{"BackTop", "(gone)", "FrontTop"}));
    Engine::Object::DestroyImmediate(root);
}

TEST(RoomDefineTest, BackPiecesSortBelowTheBackLimitAndFrontPiecesAbove) {
    EXPECT_LT(RoomDefine::BackBottomOrder, RoomDefine::BackTopOrder);
    EXPECT_LT(RoomDefine::BackTopOrder, RoomDefine::BackMaxOrder);
    // Equality is allowed here, unlike in the other three checks: the limit itself already counts
    // as front.
    EXPECT_GE(RoomDefine::FrontBottomOrder, RoomDefine::BackMaxOrder);
    EXPECT_LT(RoomDefine::FrontBottomOrder, RoomDefine::FrontTopOrder);
}

}  // namespace RoomItemObjectTesting
