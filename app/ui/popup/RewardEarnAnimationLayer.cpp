/*
 * Shows earned items as rows that slide in and out, then shows the coin and ticket strip changing
 * to its new amounts. Setup stores the items and the starting amounts and has to come before
 * StartAnimation, which brings the new amounts. Run does the work in sequence: CreateRows,
 * MoveRows in, a pause, MoveRows out, and then, if either amount has grown, the Show state, the
 * count and the Hide state. Its result is true when the count was reached and held to the end.
 * Subjects announce the rows, the states and the count along the way.
 */
#include "app/ui/popup/RewardEarnAnimationLayer.h"

#include <utility>

#include "app/define/SubLayerTypeExtension.h"
#include "app/ui/layer/TransitionType.h"
#include "app/ui/parts/CurrencyItem.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/UserItemData.h"
#include "app/utility/animation/AnimatorExtension.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Exceptions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Templates.h"
#include "engine/tasks/Tasks.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UITweens.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/core/RectTransformExtension.h"

namespace Tamsine::UI {

namespace {

using Brivel::RectTransformExtension;

constexpr float StateSecondsOfReward = 0.3f;
// The clips find the strip by this node name, and the layer builder gives the strip the same name;
// if the two differed, the scale curves would have no target.
constexpr const char* CurrencyNodeOfReward = "Currency";

std::shared_ptr<Engine::AnimationClip> ScaleClipOfReward(const char* name, float from, float to) {
    auto clip = Engine::AnimationClip::Create(name);
    for (const char* axis : {"m_LocalScale.x", "m_LocalScale.y"})
        clip->SetCurve<Engine::Transform>(CurrencyNodeOfReward, axis,
                                          Engine::AnimationCurve::Linear(0, from, StateSecondsOfReward, to));
    return clip;
}

Engine::RectTransform* RectOfReward(Engine::GameObject* go) { return static_cast<Engine::RectTransform*>(go->transform()); }

RewardEarnItem* BuildRewardRow(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("RewardEarnItem", parent);
    RectOfReward(root)->SetSizeDelta({300, 100});
    // The column sets the height of its children and does not stretch them to fill, so this
    // preferred height is what keeps a row 100 high.
    root->AddComponent<Engine::LayoutElement>()->SetPreferredHeight(100);
    auto* row = root->AddComponent<RewardEarnItem>();
    // MoveRows fades the row through this group; a row without one would slide but not fade.
    row->canvasGroup = root->AddComponent<Engine::CanvasGroup>();
    root->AddComponent<Engine::Image>()->SetColor({0.2f, 0.2f, 0.25f, 0.85f});
    Engine::GameObject* thumb = Engine::GameObject::CreateUI("thumb", root->transform());
    RectTransformExtension::LeftStretch(RectOfReward(thumb), 100);
    row->thumbImage = thumb->AddComponent<ExImage>();
    Engine::GameObject* count = Engine::GameObject::CreateUI("count", root->transform());
    RectTransformExtension::Stretch(RectOfReward(count));
    // Starts the text 10 units to the right of the 100 wide thumbnail.
    RectOfReward(count)->SetOffsetMin({110, 0});
    auto* text = count->AddComponent<ExTmpText>();
    text->SetFontSize(32);
    text->SetColor({1, 1, 1, 1});
    text->SetAlignment(Engine::TextAnchor::MiddleLeft);
    text->SetRaycastTarget(false);
    row->countText = text;
    return row;
}

Engine::GameObject* BuildRewardLayer(Engine::Transform* parent) {
    Engine::GameObject* root = Engine::GameObject::CreateUI("RewardEarnAnimationLayer", parent);
    RectTransformExtension::Stretch(RectOfReward(root));
    auto* layer = root->AddComponent<RewardEarnAnimationLayer>();
    layer->isParts = true;
    Engine::GameObject* currency = CurrencyItem::BuildParts(root->transform());
    currency->SetName(CurrencyNodeOfReward);
    RectTransformExtension::TopStretch(RectOfReward(currency), 100);
    // The strip starts at the scale where the Show clip begins, so it stays invisible until that
    // state plays.
    currency->transform()->SetLocalScale({0, 0, 1});
    layer->currencyItem = currency->GetComponent<CurrencyItem>();

    Engine::GameObject* rows = Engine::GameObject::CreateUI("itemRoot", root->transform());
    RectTransformExtension::TopStretch(RectOfReward(rows), 600);
    // Puts the rows 160 below the top, which leaves 60 units under the 100 high strip.
    RectOfReward(rows)->SetAnchoredPosition({0, -160});
    auto* column = rows->AddComponent<Engine::VerticalLayoutGroup>();
    column->SetSpacing(10);
    column->SetChildControlHeight(true);
    column->SetChildForceExpandHeight(false);
    column->SetChildAlignment(Engine::TextAnchor::UpperRight);
    layer->verticalLayoutGroup = column;
    layer->itemRoot = RectOfReward(rows);
    layer->rowTemplate = Engine::Template<RewardEarnItem>(&BuildRewardRow);

    auto* animator = root->AddComponent<Engine::Animator>();
    animator->SetRuntimeAnimatorController(RewardEarnAnimationLayer::CreateController());
    layer->animator = animator;
    return root;
}

}  // namespace

RewardEarnAnimationLayer::RewardEarnAnimationLayer() = default;
RewardEarnAnimationLayer::~RewardEarnAnimationLayer() = default;

void RewardEarnAnimationLayer::RegisterTemplate() {
    const std::string& path = SubLayerTypeExtension::ToResourcePath(SubLayerType::RewardEarnAnimationLayer);
    if (!Engine::Templates::IsRegistered(path)) Engine::Templates::Register(path, &BuildRewardLayer);
}

std::shared_ptr<Engine::RuntimeAnimatorController> RewardEarnAnimationLayer::CreateController() {
    auto controller = Engine::AnimatorController::Create("RewardEarnAnimationLayer");
    auto& machine = controller->AddLayer("Base Layer").stateMachine();
    // Idle has no clip, so it leaves the strip's scale as it is.
    machine.AddState("Idle");
    machine.AddState("Show", ScaleClipOfReward("Show", 0, 1));
    machine.AddState("Hide", ScaleClipOfReward("Hide", 1, 0));
    return controller;
}

Engine::Task<void> RewardEarnAnimationLayer::OnOpen() {
    if (currencyItem) {
        currencyItem->SetOption(CurrencyItem::Option::PrimaryCoin | CurrencyItem::Option::Ticket);
        // Passes the value objects themselves rather than plain numbers; Run later sets the new
        // amounts on these same objects.
        currencyItem->Setup(primaryCoinCount, ticketCount);
    }
    Engine::Task<void> opening = AbstractSubLayer::OnOpen();
    co_await opening;
}

void RewardEarnAnimationLayer::Setup(Items items, const Engine::Decimal& primaryCoin, std::int32_t ticket) {
    userItemDataArray = std::move(items);
    // The fraction is dropped: 120.7 is stored as 120. Run compares the new amounts with the two
    // values stored here.
    primaryCoinCount.SetValue(Engine::Decimal::Truncate(primaryCoin));
    ticketCount.SetValue(ticket);
}

// Moves the row area down by index rows, each counted with its spacing. With index 2, a row height
// of 100 and a spacing of 10, y goes from -160 to -380. The shift starts from the current
// position, so repeated calls add up.
void RewardEarnAnimationLayer::ToLowerRewardRoot(int index) {
    if (!itemRoot || rowTemplate.IsEmpty()) return;
    // The row height is the template's own.
    RewardEarnItem* probe = rowTemplate.Instantiate(nullptr);
    const float rowHeight = probe ? probe->RootRect()->rect().height() : 0;
    // The probe serves only to measure the height. It has no parent and is destroyed at once, so
    // it never takes a place in the column.
    if (probe) Engine::Object::DestroyImmediate(probe->gameObject());
    const float spacing = verticalLayoutGroup ? verticalLayoutGroup->spacing() : 0;
    const Engine::Vector2 at = itemRoot->anchoredPosition();
    itemRoot->SetAnchoredPosition({at.x, at.y - static_cast<float>(index) * (rowHeight + spacing)});
}

void RewardEarnAnimationLayer::CreateRows() {
    for (const auto& item : userItemDataArray) {
        // Items without master data get no row, so the number announced below can be smaller than
        // the number of items.
        if (!item || !item->Master || rowTemplate.IsEmpty()) continue;
        RewardEarnItem* row = rowTemplate.Instantiate(itemRoot ? itemRoot.Get() : transform());
        if (!row) continue;
        row->Setup(item->Master->Category(), item->Master->ItemId(), item->Count.Value());
        // The row is filled before it is activated, so it does not appear with empty content.
        row->gameObject()->SetActive(true);
        rewardEarnItems.push_back(row);
    }
    rowsCreatedSubject.OnNext(static_cast<int>(rewardEarnItems.size()));
}

// Slides and fades the rows one after another and completes when the last tween has ended. Moving
// in takes x to 0 and alpha to 1; moving out takes x to the row's own LastAnchorPosX and alpha to
// 0. The current y is kept both ways, since the column decides it.
Engine::Task<void> RewardEarnAnimationLayer::MoveRows(bool in, Engine::CancellationToken token) {
    std::vector<Engine::Tween> tweens;
    for (std::size_t i = 0; i < rewardEarnItems.size(); ++i) {
        RewardEarnItem* row = rewardEarnItems[i].Get();
        if (!row) continue;
        // Row 0 starts at once and row 3 after three staggers. A destroyed row is skipped but
        // keeps its slot, so the later rows do not start sooner.
        const float delay = static_cast<float>(i) * RowStagger;
        Engine::RectTransform* rect = row->RootRect();
        const Engine::Vector2 at = rect->anchoredPosition();
        tweens.push_back(Engine::DOAnchorPos(rect, in ? Engine::Vector2{0, at.y} : Engine::Vector2{at.x, row->LastAnchorPosX},
                                             RowMove)
                             .SetDelay(delay)
                             .SetLink(row));
        if (row->CanvasGroup())
            tweens.push_back(Engine::DOFade(row->CanvasGroup(), in ? 1.0f : 0.0f, RowMove).SetDelay(delay).SetLink(row));
    }
    std::vector<Engine::Task<void>> ends;
    for (const Engine::Tween& tween : tweens) ends.push_back(tween.ToTask());
    // Cancelling kills the running tweens, so the rows stop where they are.
    Engine::CancellationTokenRegistration stop = token.Register([tweens]() mutable {
        for (Engine::Tween& tween : tweens) tween.Kill();
    });
    Engine::Task<void> all = Engine::Tasks::WhenAll(std::move(ends));
    co_await all;
    // Turns a cancelled slide into an exception, so that Run does not take it for a finished one.
    token.ThrowIfCancellationRequested();
}

Engine::Task<bool> RewardEarnAnimationLayer::StartAnimation(Engine::Decimal primaryCoin, std::int32_t ticket,
                                                            Engine::CancellationToken token) {
    // Run is static and holds a tested reference, because the layer can be destroyed while the
    // coroutine is waiting.
    return Run(Engine::ObjectRef<RewardEarnAnimationLayer>(this), primaryCoin, ticket, std::move(token));
}

Engine::Task<bool> RewardEarnAnimationLayer::Run(Engine::ObjectRef<RewardEarnAnimationLayer> self,
                                                 Engine::Decimal primaryCoin, std::int32_t ticket,
                                                 Engine::CancellationToken token) {
    // Either the caller's token or the destruction of the layer stops the run at its next
    // cancellable step.
    Engine::CancellationTokenSource linked =
        Engine::CancellationTokenSource::CreateLinkedTokenSource({token, self->GetCancellationTokenOnDestroy()});
    const Engine::CancellationToken cancel = linked.Token();
    try {
        // A token that is already cancelled leads to the catch before any row is created.
        cancel.ThrowIfCancellationRequested();
        self->CreateRows();
        Engine::Task<void> rowsIn = self->MoveRows(true, cancel);
        co_await rowsIn;
        Engine::Task<void> pause = Engine::Tasks::Delay(RowPause, cancel);
        co_await pause;
        Engine::Task<void> rowsOut = self->MoveRows(false, cancel);
        co_await rowsOut;
        // Nothing to count up. With 100 coins and 5 tickets stored, new amounts of 100 and 5 end
        // here, while 100 and 6 go on to the strip.
        if (primaryCoin <= self->primaryCoinCount.Value() && self->ticketCount.Value() >= ticket) {
            self->Close(false);
            co_return false;
        }
        self->stateStartedSubject.OnNext("Show");
        Engine::Task<void> show = AnimatorExtension::PlayAsync(self->animator.Get(), "Show", 1, 0, 0, 1, cancel);
        co_await show;
        cancel.ThrowIfCancellationRequested();
        Engine::Task<void> beforeCount = Engine::Tasks::Delay(CountDelay, cancel);
        co_await beforeCount;
        self->primaryCoinCount.SetValue(primaryCoin);
        self->ticketCount.SetValue(ticket);
        // Sent after both values are set, so a listener reads the new coins and the new tickets
        // together.
        self->countedSubject.OnNext(Engine::Rx::Unit{});
        Engine::Task<void> hold = Engine::Tasks::Delay(CountHold, cancel);
        co_await hold;
        self->stateStartedSubject.OnNext("Hide");
        // Hide is neither awaited nor tied to the token: the close request follows immediately,
        // and the result does not wait for the clip.
        Engine::Task<void> hide = AnimatorExtension::PlayAsync(self->animator.Get(), "Hide");
        hide.Forget();
        self->Close(false);
        co_return true;
    } catch (const Engine::OperationCanceledException&) {
    }
    // Reached by cancellation only; other exceptions pass to the caller. The layer's destruction
    // may be the cause, so the reference is tested first. The false returned here is the same as
    // for amounts that did not grow.
    if (self && !self->Closed()) self->Close(true);
    co_return false;
}

}  // namespace Tamsine::UI
