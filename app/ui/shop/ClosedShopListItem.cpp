#include "app/ui/shop/ClosedShopListItem.h"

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

namespace {

void ShowOfClosedShopRow(const Engine::ObjectRef<Engine::GameObject>& mark, bool shown) {
    if (Engine::GameObject* object = mark.Get()) object->SetActive(shown);
}

}  // namespace

ClosedShopListItem::ClosedShopListItem() = default;
ClosedShopListItem::~ClosedShopListItem() = default;

void ClosedShopListItem::Initialize(GetSource source) {
    getSource = std::move(source);
    ExButton* tap = button.Get();
    if (tapFollowed || !tap) return;
    tapFollowed = true;
    const Engine::ObjectRef<ClosedShopListItem> self(this);
    OnClickAsObservable(tap)
        .Subscribe([self](Engine::Rx::Unit) {
            ClosedShopListItem* row = self.Get();
            // An unbound row stands for no shop.
            if (row && !row->currentShopId.empty()) row->selectSubject.OnNext(row->currentShopId);
        })
        .AddTo(disposables);
}

Engine::RectTransform* ClosedShopListItem::RectTransform() {
    if (!rectCache) rectCache = Engine::ObjectRef<Engine::RectTransform>(gameObject()->GetComponent<Engine::RectTransform>());
    return rectCache.Get();
}

bool ClosedShopListItem::UpdateData(int index) {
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
    ShowOfClosedShopRow(completed, data->isCompleted);
    ShowOfClosedShopRow(gachaW, data->isGachaW);
    return true;
}

void ClosedShopListItem::Release() {
    CancelLoad();
    currentShopId.clear();
    // The loading picture in place of the last shop's.
    if (ExRawImage* image = shopThumbImage.Get()) image->SetUrlObservable(std::string(), false).Subscribe();
}

bool ClosedShopListItem::DataEquals(int) { return false; }

void ClosedShopListItem::OnDestroy() {
    CancelLoad();
    disposables.Dispose();
    selectSubject.OnCompleted();
}

void ClosedShopListItem::CancelLoad() {
    if (loadCts && !loadCts->IsCancellationRequested()) loadCts->Cancel();
    loadCts.reset();
    loadSubscription.SetDisposable({});
}

}  // namespace Tamsine::UI
