/*
 * Shows a list of shops that it reads by index from a getter and does not store. Setup hands the
 * list group a factory, and Create then makes each row, ties it to the getter and passes its taps
 * on to one shared subject. The count and the loading flag together decide whether the empty state
 * shows, so each method that changes one of them ends in UpdateNone. Opening connects the header
 * and starts the sort row.
 */
#include "app/ui/shop/ClosedShopView.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "app/itemshop/ListData.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/shop/ClosedShopSortTab.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/LayoutGroup.h"
#include "framework/ui/LayoutGroupScrollRect.h"

namespace Tamsine::UI {

ClosedShopView::ClosedShopView() = default;
ClosedShopView::~ClosedShopView() = default;

Engine::Rx::Observable<ClosedShopView::SortType> ClosedShopView::SortTypeObs() const {
    if (const ClosedShopSortTab* tab = sortTab.Get()) return tab->SelectTypeObs();
    return Engine::Rx::Never<SortType>();
}

Brivel::UI::LayoutGroup* ClosedShopView::Group() const {
    Brivel::UI::LayoutGroupScrollRect* group = scrollGroup.Get();
    return group ? group->LayoutGroup() : nullptr;
}

void ClosedShopView::Setup(GetSource source, int count) {
    getSource = std::move(source);
    // A negative count becomes 0; UpdateNone tests for exactly 0 and would otherwise leave the
    // empty state hidden.
    sourceCount = std::max(count, 0);
    Brivel::UI::LayoutGroupScrollRect* group = scrollGroup.Get();
    ClosedShopListItem* sample = listItemPrefab.Get();
    if (group && sample)
        group->SetupElements(sourceCount, sample->RectTransform(), [this]() -> Brivel::UI::IListItem* { return Create(); });
    UpdateNone();
}

void ClosedShopView::UpdateCount(int count) {
    sourceCount = std::max(count, 0);
    // Before the group is initialized only the stored count and the empty state change; the
    // elements get their count from Setup.
    if (Brivel::UI::LayoutGroup* layout = Group(); layout && layout->Initialized()) layout->ForceUpdateElementCount(sourceCount);
    UpdateNone();
}

void ClosedShopView::SetFirstPageLoading(bool isLoading) {
    firstPageLoading = isLoading;
    UpdateNone();
}

bool ClosedShopView::IsNoneShown() const {
    const Engine::GameObject* none = noneObject.Get();
    return none && none->activeSelf();
}

void ClosedShopView::UpdateNone() {
    // A count of 0 during the first load means not known yet, so nothing shows; the same 0 after
    // loading means there are no shops.
    if (Engine::GameObject* none = noneObject.Get()) none->SetActive(!firstPageLoading && sourceCount == 0);
}

ClosedShopListItem* ClosedShopView::Create() {
    Brivel::UI::LayoutGroupScrollRect* group = scrollGroup.Get();
    Engine::ScrollRect* scroll = group ? group->ScrollRect() : nullptr;
    Engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    // Without a content to sit in or a template to copy, no row is made and the group's factory
    // call yields null.
    if (!content || !listItemSource) return nullptr;
    ClosedShopListItem* row = listItemSource.Instantiate(content);
    const Engine::ObjectRef<ClosedShopView> self(this);
    // The rows ask through the screen, so they never outlive the getter they were given.
    row->Initialize([self](int index) -> std::shared_ptr<ItemShop::ListData> {
        const ClosedShopView* view = self.Get();
        if (!view || !view->getSource) return nullptr;
        return view->getSource(index);
    });
    row->gameObject()->SetActive(true);
    // Ends with the row, whose stream completes when it is destroyed.
    const Engine::Rx::Subject<std::string> to = selectSubject;
    row->SelectObservable().Subscribe([to](const std::string& shopId) { to.OnNext(shopId); }).AddTo(disposables);
    return row;
}

Engine::Task<void> ClosedShopView::OnOpen() {
    // The sample only lends its size to Setup and would otherwise stand on the screen as an extra
    // row.
    if (ClosedShopListItem* sample = listItemPrefab.Get()) sample->gameObject()->SetActive(false);
    if (CommonHeader* bar = header.Get()) {
        const Engine::ObjectRef<ClosedShopView> self(this);
        bar->BackObservable()
            .Subscribe([self](Engine::Rx::Unit) {
                // A tap on the header's back button is handled exactly like the back key.
                if (ClosedShopView* view = self.Get()) view->OnBack(BackReason::BackKey);
            })
            .AddTo(disposables);
        bar->SetText(Title, "");
        bar->SetupOption(CommonHeader::OptionType::Minimum);
    }
    UpdateNone();
    // The first call emits the opening order before it returns, so SortTypeObs needs its
    // subscriber before the screen opens.
    if (ClosedShopSortTab* tab = sortTab.Get()) tab->Setup();
    return AbstractSubLayer::OnOpen();
}

void ClosedShopView::OnDestroy() {
    // The row and header subscriptions end first, so no tap can follow; then those listening for a
    // selection are told the stream is over.
    disposables.Dispose();
    selectSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
