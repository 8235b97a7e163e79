#include "app/ui/popup/GachaOneResultAnimation.h"

#include <utility>

#include "app/ui/parts/Item.h"
#include "app/user/UserItemData.h"
#include "app/utility/animation/AnimatorExtension.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {

namespace {

constexpr float StateSecondsOfGacha = 0.3f;
constexpr const char* ResultNodeOfGacha = "ResultItem";

}  // namespace

std::string GachaOneResultAnimation::StateName(pb::ItemRarity::Enum rarity) {
    switch (rarity) {
        case pb::ItemRarity::R: return "singleRare1Start";
        case pb::ItemRarity::SR: return "singleSRare1Start";
        case pb::ItemRarity::SSR: return "singleSSR1Start";
        default: return "singleNormal1Start";
    }
}

std::shared_ptr<Engine::RuntimeAnimatorController> GachaOneResultAnimation::CreateController() {
    auto controller = Engine::AnimatorController::Create("GachaOneResultAnimation");
    auto& machine = controller->AddLayer("Base Layer").stateMachine();
    machine.AddState("Idle");
    for (auto rarity : {pb::ItemRarity::N, pb::ItemRarity::R, pb::ItemRarity::SR, pb::ItemRarity::SSR}) {
        const std::string name = StateName(rarity);
        auto clip = Engine::AnimationClip::Create(name);
        for (const char* axis : {"m_LocalScale.x", "m_LocalScale.y"})
            clip->SetCurve<Engine::Transform>(ResultNodeOfGacha, axis,
                                              Engine::AnimationCurve::Linear(0, 0, StateSecondsOfGacha, 1));
        machine.AddState(name, clip);
    }
    return controller;
}

void GachaOneResultAnimation::Setup(std::shared_ptr<UserItemData> itemData, bool isWish) {
    item = std::move(itemData);
    if (wishMark) wishMark->SetActive(isWish);
    if (!resultItem || !item || !item->Master) return;
    resultItem->Setup(item->Master->ItemId(), item->Master->Category(), item->Master->Rarity(),
                      [this](const std::string& itemId) {
                          if (!animating) tapSubject.OnNext(itemId);
                      });
}

Engine::Task<void> GachaOneResultAnimation::StartAnimation() {
    const pb::ItemRarity::Enum rarity = item && item->Master ? item->Master->Rarity() : pb::ItemRarity::NONE;
    return Play(Engine::ObjectRef<GachaOneResultAnimation>(this), StateName(rarity));
}

Engine::Task<void> GachaOneResultAnimation::Play(Engine::ObjectRef<GachaOneResultAnimation> self, std::string state) {
    self->animating = true;
    Engine::Task<void> playing = AnimatorExtension::PlayAsync(self->animator.Get(), state, 1, 0, 0, 1,
                                                             self->GetCancellationTokenOnDestroy());
    co_await playing;
    if (self) self->animating = false;
}

}  // namespace Tamsine::UI
