#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/shop/ShopListItem.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Task.h"

namespace Engine {
class GameObject;
}

namespace Brivel::UI {
class LayoutGroup;
class LayoutGroupScrollRect;
}  // namespace Brivel::UI

namespace Tamsine::UI {

class CommonHeader;
class CurrencyItem;
class ExButton;

// The list of the open shops: a recycling list of shop cells under the header "ショップ", the
// balance display, and the button to the closed shops at the list's foot while closed shops
// exist. It only shows and emits; the presenter opens the detail or the archive.
class ShopListView final : public AbstractSubLayer {
public:
    using GetSource = ShopListItem::GetSource;

    static constexpr const char* TitleText = "ショップ";

    // Set by the template.
    Engine::ObjectRef<CommonHeader> header;
    Engine::ObjectRef<Brivel::UI::LayoutGroupScrollRect> scrollGroup;
    // The hidden sample cell whose measured size the cells take; `listItemSource` makes the cells.
    Engine::ObjectRef<ShopListItem> listItemPrefab;
    Engine::Template<ShopListItem> listItemSource;
    Engine::ObjectRef<UI::CurrencyItem> currencyItem;
    Engine::ObjectRef<Engine::GameObject> closedShopButtonRoot;
    Engine::ObjectRef<ExButton> closedShopButton;

    ShopListView();
    ~ShopListView() override;

    // getSource maps a list index to its entry (null for none).
    void Setup(GetSource getSource, std::int32_t sourceCount);
    // Rebuilds every visible cell for the new count.
    void UpdateCount(std::int32_t sourceCount);
    // Shows the closed-shop block and keeps the last cells clear of it, or hides both.
    void EnableClosedShopButton(bool isEnabled);

    Engine::Rx::Observable<std::string> SelectObservable() const { return selectSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> ClosedShopButtonObservable() const { return closedShopSubject; }
    UI::CurrencyItem* CurrencyItem() const { return currencyItem.Get(); }
    Engine::Rx::ReadOnlyReactiveProperty<bool> HasSelectedAny() const { return hasSelectedAny; }
    std::int64_t OpenTime() const { return openTime; }
    Brivel::UI::LayoutGroup* Group() const;

    static void RegisterTemplate();

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    ShopListItem* Create();

    GetSource getSource;
    std::int64_t openTime = 0;
    Engine::Rx::ReactiveProperty<bool> hasSelectedAny{false};
    Engine::Rx::Subject<std::string> selectSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> closedShopSubject;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI
