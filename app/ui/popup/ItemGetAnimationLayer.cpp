/*
 * Builds a stretched layer holding one result animation and plays that animation for a single
 * item. SetupAndPlay fills the animation first, then passes a reference to the layer to Play, a
 * static coroutine that waits for the animation and closes the layer. The task handed to the
 * caller is the one from Play.
 */
#include "app/ui/popup/ItemGetAnimationLayer.h"

#include <string>
#include <utility>

#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/parts/Item.h"
#include "app/ui/popup/GachaOneResultAnimation.h"
#include "app/ui/popup/GachaResultItem.h"
#include "app/user/UserItemData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::UI {

namespace {

Engine::RectTransform* RectOfItemGet(Engine::GameObject* go) { return static_cast<Engine::RectTransform*>(go->transform()); }

Engine::GameObject* BuildItemGetLayer(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("ItemGetAnimLayer", parent);
    Brivel::RectTransformExtension::Stretch(RectOfItemGet(root));
    auto* layer = root->AddComponent<ItemGetAnimationLayer>();
    layer->useCurtain = true;
    Engine::GameObject* stage = Engine::GameObject::CreateUI("GachaOneResult", root->transform());
    Brivel::RectTransformExtension::Stretch(RectOfItemGet(stage));
    auto* result = stage->AddComponent<GachaOneResultAnimation>();
    GachaResultItem* item = GachaResultItem::Build(stage->transform(), Size::X350);
    item->gameObject()->SetName("ResultItem");
    result->resultItem = item;
    // SetupAndPlay and Play reach the animation through this reference; were it empty, both would
    // skip their step and the layer would go straight to closing.
    layer->gachaOneResultAnimation = result;
    return root;
}

}  // namespace

void ItemGetAnimationLayer::RegisterTemplate() {
    const std::string& path = SubLayerTypeExtension::ToResourcePath(SubLayerType::ItemGetAnimLayer);
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, &BuildItemGetLayer);
}

Engine::Task<void> ItemGetAnimationLayer::SetupAndPlay(std::shared_ptr<UserItemData> userItemData, bool isWish) {
    // Without item data the animation is not filled, yet Play still starts it.
    if (gachaOneResultAnimation && userItemData) gachaOneResultAnimation->Setup(*userItemData, isWish);
    return Play(Engine::ObjectRef<ItemGetAnimationLayer>(this));
}

Engine::Task<void> ItemGetAnimationLayer::Play(Engine::ObjectRef<ItemGetAnimationLayer> self) {
    if (self->gachaOneResultAnimation) {
        Engine::Task<void> playing = self->gachaOneResultAnimation->StartAnimation();
        co_await playing;
    }
    // The layer may have been destroyed or closed during the wait, so the reference is tested
    // before it is used again.
    if (self && !self->Closed()) self->Close(false);
}

}  // namespace Tamsine::UI
