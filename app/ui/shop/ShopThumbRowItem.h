#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/tasks/CancellationToken.h"
#include "framework/ui/IListItem.h"

namespace Engine {
class RectTransform;
}

namespace Tamsine::ItemShop {
class ListData;
}

namespace Tamsine::UI {

class ExButton;
class ExRawImage;
class ExTmpText;

// A recycled row of one shop: its picture and its name. A shop that has not started yet keeps its
// place in the list but shows nothing. A tap asks for the shop's detail.
class ShopThumbRowItem : public Engine::MonoBehaviour, public Brivel::UI::IListItem {
public:
    using GetSource = std::function<std::shared_ptr<ItemShop::ListData>(int)>;

    // Set by the template.
    Engine::ObjectRef<ExButton> button;
    Engine::ObjectRef<ExRawImage> shopThumbImage;
    // Shown as plain text: names come from the server.
    Engine::ObjectRef<ExTmpText> shopNameText;

    ShopThumbRowItem();
    ~ShopThumbRowItem() override;

    // The row getter; the first call also starts following the button's taps.
    void Initialize(GetSource source);
    // The bound shop's id at the moment of each tap.
    Engine::Rx::Observable<std::string> SelectObservable() const { return selectSubject; }
    // Empty while no shop is bound.
    const std::string& CurrentShopId() const { return currentShopId; }

    // IListItem
    Engine::RectTransform* RectTransform() override;
    bool UpdateData(int index) override;
    void Release() override;
    // Never: every count update binds the visible rows again.
    bool DataEquals(int index) override;

protected:
    void OnDestroy() override;
    // The row's own marks of a shop being shown.
    virtual void ShowMarks(const ItemShop::ListData&) {}

private:
    void CancelLoad();

    GetSource getSource;
    std::string currentShopId;
    // The running picture load of the bound shop; cancelled when the row is bound again, released
    // or destroyed, so a late picture never lands on another shop.
    std::unique_ptr<Engine::CancellationTokenSource> loadCts;
    Engine::SerialDisposable loadSubscription;
    Engine::CompositeDisposable disposables;
    bool tapFollowed = false;
    Engine::Rx::Subject<std::string> selectSubject;
    Engine::ObjectRef<Engine::RectTransform> rectCache;
};

}  // namespace Tamsine::UI
