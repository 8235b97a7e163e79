/*
 * Runs the open-shop list: it hands a count and a size to a recycling scroll list, makes cells on
 * demand and passes their taps on. Setup stores the source and starts the list, which calls Create
 * for each cell it needs; a cell then asks the source by index through the view. OnOpen has to run
 * before Setup, because each cell is given the opening time when it is made. Taps leave through
 * two subjects, and OnDestroy ends the subscriptions behind them.
 */
#include "app/ui/shop/ShopListView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/itemshop/ListData.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/CommonHeader.h"
#include "app/ui/parts/CurrencyItem.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/LayoutGroup.h"
#include "framework/ui/LayoutGroupScrollRect.h"
#include "framework/ui/RectTransformExtension.h"

namespace Tamsine::UI {

ShopListView::ShopListView() = default;
ShopListView::~ShopListView() = default;

Brivel::UI::LayoutGroup* ShopListView::Group() const {
    Brivel::UI::LayoutGroupScrollRect* group = scrollGroup.Get();
    return group ? group->LayoutGroup() : nullptr;
}

Engine::Task<void> ShopListView::OnOpen() {
    if (ShopListItem* sample = listItemPrefab.Get()) sample->gameObject()->SetActive(false);
    if (CommonHeader* bar = header.Get()) {
        bar->SetupOption(CommonHeader::OptionType::MainText);
        bar->SetText(TitleText, "");
    }
    openTime = TimeUtility::GetCurrentUnixTimestampMillis();
    if (Engine::GameObject* block = closedShopButtonRoot.Get()) block->SetActive(false);
    if (ExButton* button = closedShopButton.Get()) {
        // The handler keeps its own copy of the subject, which feeds the same observers, and so
        // does not need the view.
        const Engine::Rx::Subject<Engine::Rx::Unit> to = closedShopSubject;
        OnClickAsObservable(button).Subscribe([to](Engine::Rx::Unit) { to.OnNext({}); }).AddTo(disposables);
    }
    return AbstractSubLayer::OnOpen();
}

void ShopListView::Setup(GetSource source, std::int32_t sourceCount) {
    // Stored before the checks and before any cell is made, so cells created by SetupElements can
    // already ask for their entries.
    getSource = std::move(source);
    Brivel::UI::LayoutGroupScrollRect* group = scrollGroup.Get();
    ShopListItem* sample = listItemPrefab.Get();
    if (!group || !sample) return;
    group->SetupElements(std::max(sourceCount, 0), sample->RectTransform(),
                         [this]() -> Brivel::UI::IListItem* { return Create(); });
}

ShopListItem* ShopListView::Create() {
    Brivel::UI::LayoutGroupScrollRect* group = scrollGroup.Get();
    Engine::ScrollRect* scroll = group ? group->ScrollRect() : nullptr;
    Engine::RectTransform* content = scroll ? scroll->content() : nullptr;
    // Without a content or a template there is nothing to build on, and the list gets null for
    // this cell.
    if (!content || !listItemSource) return nullptr;
    ShopListItem* item = listItemSource.Instantiate(content);
    const Engine::ObjectRef<ShopListView> self(this);
    // Cells ask through the screen, so a later Setup reaches the cells made before it.
    item->Initialize(
        [self](int index) -> std::shared_ptr<ItemShop::ListData> {
            const ShopListView* view = self.Get();
            if (!view || !view->getSource) return nullptr;
            return view->getSource(index);
        },
        openTime, hasSelectedAny);
    item->gameObject()->SetActive(true);
    const Engine::Rx::Subject<std::string> to = selectSubject;
    item->SelectObservable()
        .Subscribe([self, to](const std::string& shopId) {
            // The choice goes out before the flag is set, so during the first tap observers still
            // read HasSelectedAny as false. They may also close the screen, which is why the view
            // is looked up again afterwards.
            to.OnNext(shopId);
            if (ShopListView* view = self.Get()) view->hasSelectedAny.SetValue(true);
        })
        .AddTo(disposables);
    return item;
}

void ShopListView::UpdateCount(std::int32_t sourceCount) {
    // Before Setup this does nothing; a negative count is taken as zero.
    if (Brivel::UI::LayoutGroup* layout = Group(); layout && layout->Initialized())
        layout->ForceUpdateElementCount(std::max(sourceCount, 0));
}

void ShopListView::EnableClosedShopButton(bool isEnabled) {
    Engine::GameObject* block = closedShopButtonRoot.Get();
    // The margin is the block's measured height cut to a whole number, so 140.6 gives 140. It
    // stays 0 when the block is hidden or absent.
    int margin = 0;
    if (isEnabled && block)
        margin = static_cast<int>(std::trunc(Brivel::UI::RectTransformExtension::GetActualRectSize(
            static_cast<Engine::RectTransform*>(block->transform())).y));
    if (block) block->SetActive(isEnabled);
    Brivel::UI::LayoutGroup* layout = Group();
    // An unchanged margin ends here and spares the cells a rebuild.
    if (!layout || layout->padding.bottom == margin) return;
    layout->padding.bottom = margin;
    // The content's length takes the new margin at once.
    if (layout->Initialized()) layout->ForceUpdateElementCount(layout->count());
}

void ShopListView::OnDestroy() {
    disposables.Dispose();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI
