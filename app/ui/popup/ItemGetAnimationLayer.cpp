#include "app/ui/popup/ItemGetAnimationLayer.h"

#include <string>
#include <utility>

#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/parts/Item.h"
#include "app/ui/parts/PartsTemplates.h"
#include "app/ui/popup/GachaOneResultAnimation.h"
#include "app/user/UserItemData.h"
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Template.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Image.h"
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
    Item* tile = Engine::Template<Item>::Load(PartsTemplates::PathOf("Item")).Instantiate(stage->transform());
    if (tile) {
        tile->gameObject()->SetName("ResultItem");
        RectOfItemGet(tile->gameObject())->SetSizeDelta({256, 256});
        result->resultItem = tile;
        Engine::GameObject* mark = Engine::GameObject::CreateUI("wishMark", tile->transform());
        RectOfItemGet(mark)->SetSizeDelta({48, 48});
        mark->AddComponent<Engine::Image>()->SetColor({0.95f, 0.4f, 0.55f, 1});
        mark->SetActive(false);
        result->wishMark = mark;
    }
    auto* animator = stage->AddComponent<Engine::Animator>();
    animator->SetRuntimeAnimatorController(GachaOneResultAnimation::CreateController());
    result->animator = animator;
    layer->gachaOneResultAnimation = result;
    return root;
}

}  // namespace

void ItemGetAnimationLayer::RegisterTemplate() {
    const std::string& path = SubLayerTypeExtension::ToResourcePath(SubLayerType::ItemGetAnimLayer);
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, &BuildItemGetLayer);
}

Engine::Task<void> ItemGetAnimationLayer::SetupAndPlay(std::shared_ptr<UserItemData> userItemData, bool isWish) {
    if (gachaOneResultAnimation) gachaOneResultAnimation->Setup(std::move(userItemData), isWish);
    return Play(Engine::ObjectRef<ItemGetAnimationLayer>(this));
}

Engine::Task<void> ItemGetAnimationLayer::Play(Engine::ObjectRef<ItemGetAnimationLayer> self) {
    if (self->gachaOneResultAnimation) {
        Engine::Task<void> playing = self->gachaOneResultAnimation->StartAnimation();
        co_await playing;
    }
    if (self && !self->Closed()) self->Close(false);
}

}  // namespace Tamsine::UI
