/*
 * Runs the list a new user picks a shop from: it supplies cells to the scroll group, relays their
 * taps as shop ids and drives the scroll effects. The presenter's Setup stores the getter and
 * count, then the group calls Create for its cells, and each cell reads its data through the
 * view's getter by index. OnOpen starts the hint and the reveal and listens for scrolling;
 * OnScroll hides the hint and advances the reveal. OnDestroy undoes what is still attached.
 */
#include "app/ui/initialtrial/InitialShopView.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "app/itemshop/ListData.h"
#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/LayoutGroup.h"
#include "framework/ui/LayoutGroupScrollRect.h"

namespace Tamsine::UI::InitialTrial {

InitialShopView::InitialShopView() = default;
InitialShopView::~InitialShopView() = default;

Brivel::UI::LayoutGroup* InitialShopView::Group() const {
    Brivel::UI::LayoutGroupScrollRect* group = scrollGroup.Get();
    return group ? group->LayoutGroup() : nullptr;
}

void InitialShopView::Setup(GetSource source, int count) {
    getSource = std::move(source);
    // A negative count is treated as an empty list. The count is stored even when the group or the
    // sample is gone and no elements are set up.
    sourceCount = std::max(count, 0);
    Brivel::UI::LayoutGroupScrollRect* group = scrollGroup.Get();
    InitialShopListItem* sample = itemTemplate.Get();
    if (group && sample)
        group->SetupElements(sourceCount, sample->RectTransform(), [this]() -> Brivel::UI::IListItem* { return Create(); });
}

void InitialShopView::UpdateCount(int count) {
    sourceCount = std::max(count, 0);
    // Until the layout is initialized there are no elements to rebind, so only the stored count
    // changes.
    if (Brivel::UI::LayoutGroup* layout = Group(); layout && layout->Initialized()) layout->ForceUpdateElementCount(sourceCount);
}

InitialShopListItem* InitialShopView::Create() {
    Brivel::UI::LayoutGroupScrollRect* group = scrollGroup.Get();
    Engine::ScrollRect* scroll = group ? group->ScrollRect() : nullptr;
    Engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    // Checked before anything is instantiated, so a missing part gives the group a null and leaves
    // no stray cell behind.
    if (!content || !itemSource) return nullptr;
    InitialShopListItem* cell = itemSource.Instantiate(content);
    const Engine::ObjectRef<InitialShopView> self(this);
    // The cells ask through the screen, so they never outlive the getter they were given.
    cell->Initialize([self](int index) -> std::shared_ptr<ItemShop::ListData> {
        const InitialShopView* view = self.Get();
        if (!view || !view->getSource) return nullptr;
        return view->getSource(index);
    });
    cell->gameObject()->SetActive(true);
    // Ends with the cell, whose stream completes when it is destroyed.
    const Engine::Rx::Subject<std::string> to = selectSubject;
    cell->SelectObservable().Subscribe([to](const std::string& shopId) { to.OnNext(shopId); }).AddTo(disposables);
    return cell;
}

Engine::Task<void> InitialShopView::OnOpen() {
    if (InitialShopListItem* sample = itemTemplate.Get()) sample->gameObject()->SetActive(false);
    if (Engine::Animator* hint = scroller.Get()) {
        // OnScroll switches the hint off, so it is switched on again before it plays from the
        // start.
        hint->gameObject()->SetActive(true);
        hint->Play(ScrollHintState, 0, 0);
    }
    Brivel::UI::LayoutGroupScrollRect* group = scrollGroup.Get();
    if (Engine::RectTransform* area = group ? group->Rect() : nullptr) reveal.Open(scrollEffectItems, *area);
    if (Engine::ScrollRect* scroll = group ? group->ScrollRect() : nullptr) {
        // Records where the content rests, so that a first callback without movement is not taken
        // for a scroll.
        if (Engine::RectTransform* content = scroll->content()) lastContentY = content->anchoredPosition().y;
        const Engine::ObjectRef<InitialShopView> self(this);
        scrollListener = scroll->onValueChanged().AddListener([self](Engine::Vector2) {
            if (InitialShopView* view = self.Get()) view->OnScroll();
        });
    }
    return AbstractSubLayer::OnOpen();
}

void InitialShopView::OnScroll() {
    Brivel::UI::LayoutGroupScrollRect* group = scrollGroup.Get();
    Engine::ScrollRect* scroll = group ? group->ScrollRect() : nullptr;
    Engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    Engine::RectTransform* area = group ? group->Rect() : nullptr;
    if (!content || !area) return;
    const float contentY = content->anchoredPosition().y;
    // The scroll event can come without the content having moved. Any change in y counts, however
    // small, and from then on the hint is hidden and the overlay stays in front.
    if (contentY == lastContentY) return;
    lastContentY = contentY;
    if (Engine::Animator* hint = scroller.Get()) hint->gameObject()->SetActive(false);
    if (Engine::GameObject* overlay = grad.Get()) overlay->transform()->SetAsLastSibling();
    reveal.OnScroll(scrollEffectItems, contentY, area->rect().height());
}

Engine::Task<void> InitialShopView::OnClose(bool force) {
    reveal.Close(scrollEffectItems);
    return AbstractSubLayer::OnClose(force);
}

void InitialShopView::OnDestroy() {
    // Repeated here for a screen that is destroyed without having been closed.
    reveal.Close(scrollEffectItems);
    // Zero means that no listener was added, as when the screen never opened or had no scroll
    // rect.
    if (scrollListener != 0) {
        Brivel::UI::LayoutGroupScrollRect* group = scrollGroup.Get();
        if (Engine::ScrollRect* scroll = group ? group->ScrollRect() : nullptr) scroll->onValueChanged().RemoveListener(scrollListener);
        scrollListener = 0;
    }
    disposables.Dispose();
    selectSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI::InitialTrial
