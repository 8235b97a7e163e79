/*
 * Binds a recycled row to the shop its getter returns for an index, and emits that shop's id on a
 * tap. Initialize has to come first, since UpdateData binds nothing without a getter. UpdateData
 * and Release both cancel the running load and empty currentShopId before anything else, and an
 * empty id is what silences taps.
 */
#include "app/ui/shop/ShopThumbRowItem.h"

#include <utility>

#include "app/itemshop/ListData.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/widget/ExRawImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Tamsine::UI {

ShopThumbRowItem::ShopThumbRowItem() = default;
ShopThumbRowItem::~ShopThumbRowItem() = default;

// Later calls replace the getter without subscribing again. If the button is unset the flag stays
// false, so a later call can still subscribe.
void ShopThumbRowItem::Initialize(GetSource source) {
    getSource = std::move(source);
    ExButton* tap = button.Get();
    if (tapFollowed || !tap) return;
    tapFollowed = true;
    const Engine::ObjectRef<ShopThumbRowItem> self(this);
    OnClickAsObservable(tap)
        .Subscribe([self](Engine::Rx::Unit) {
            // The id is read at the tap and not captured, so a reused row emits its present shop.
            ShopThumbRowItem* row = self.Get();
            // An unbound row stands for no shop.
            if (row && !row->currentShopId.empty()) row->selectSubject.OnNext(row->currentShopId);
        })
        .AddTo(disposables);
}

// The lookup is repeated only while the cached reference is empty.
Engine::RectTransform* ShopThumbRowItem::RectTransform() {
    if (!rectCache) rectCache = Engine::ObjectRef<Engine::RectTransform>(gameObject()->GetComponent<Engine::RectTransform>());
    return rectCache.Get();
}

// False means no shop is bound, and the name and picture are then left untouched. With a startTime
// of 5000, a clock of 4999 returns false and 5000 binds.
bool ShopThumbRowItem::UpdateData(int index) {
    CancelLoad();
    loadCts = std::make_unique<Engine::CancellationTokenSource>();
    currentShopId.clear();

    const std::shared_ptr<ItemShop::ListData> data = getSource ? getSource(index) : nullptr;
    if (!data) return false;
    // Judged on the server clock: a shop not started yet keeps its place but shows nothing.
    if (TimeUtility::GetCurrentUnixTimestampMillis() < data->startTime) return false;
    currentShopId = data->shopId;

    if (ExRawImage* image = shopThumbImage.Get()) {
        // A cancelled load completes without a value; nothing waits on it.
        loadSubscription.SetDisposable(image->SetUrlObservable(data->thumbUrl, false, loadCts->Token()).Subscribe());
    }
    if (ExTmpText* name = shopNameText.Get()) name->SetText(data->shopName);
    // Comes last, so an override finds the id and the name already set.
    ShowMarks(*data);
    return true;
}

void ShopThumbRowItem::Release() {
    CancelLoad();
    currentShopId.clear();
    // The loading picture in place of the last shop's.
    if (ExRawImage* image = shopThumbImage.Get()) image->SetUrlObservable(std::string(), false).Subscribe();
}

bool ShopThumbRowItem::DataEquals(int) { return false; }

void ShopThumbRowItem::OnDestroy() {
    CancelLoad();
    disposables.Dispose();
    selectSubject.OnCompleted();
}

// Does no harm when nothing is loading. The source is dropped after cancelling because a cancelled
// one cannot serve the next load.
void ShopThumbRowItem::CancelLoad() {
    if (loadCts && !loadCts->IsCancellationRequested()) loadCts->Cancel();
    loadCts.reset();
    loadSubscription.SetDisposable({});
}

}  // namespace Tamsine::UI
