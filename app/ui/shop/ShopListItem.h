#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/parts/ShopBadgeItem.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/scene/Template.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tween/Tween.h"
#include "framework/ui/IListItem.h"
#include "proto/common.pb.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Transform;
}  // namespace Engine

namespace Tamsine::ItemShop {
class ListData;
}

namespace Tamsine::UI {

class ExButton;
class ExRawImage;
class ExTmpText;

// One shop of the shop list: its picture, name, marks and badges, and the rental-tutorial pop that
// shows on the rental shop for the first seconds after the list opened. A tap only emits the shop
// id.
class ShopListItem final : public Engine::MonoBehaviour, public Brivel::UI::IListItem {
public:
    using GetSource = std::function<std::shared_ptr<ItemShop::ListData>(int)>;

    static constexpr const char* RentalTutorialText = "アイテムをレンタルして\nコーデを作成できます";
    static constexpr float PopFadeSeconds = 0.3f;

    // Set by the template.
    Engine::ObjectRef<ExRawImage> shopThumbImage;
    Engine::ObjectRef<ExTmpText> shopNameText;
    Engine::ObjectRef<Engine::GameObject> completed;
    // The new mark.
    Engine::ObjectRef<Engine::GameObject> badge;
    // The row of badges; it also holds the twin mark.
    Engine::ObjectRef<Engine::Transform> shopBadgeRoot;
    Engine::ObjectRef<Engine::GameObject> gachaW;
    Engine::Template<ShopBadgeItem> badgeTemplate;
    Engine::ObjectRef<ShopBadgeItem> rateBonusBadgeItem;
    Engine::ObjectRef<Engine::GameObject> rentalBadge;
    Engine::ObjectRef<Engine::GameObject> wishBadge;
    Engine::ObjectRef<Engine::GameObject> reproductionIcon;
    Engine::ObjectRef<ExButton> button;
    Engine::ObjectRef<Engine::GameObject> tutorialPopObject;
    Engine::ObjectRef<ExTmpText> tutorialPopText;
    Engine::ObjectRef<Engine::CanvasGroup> tutorialPopCanvasGroup;
    float tutorialPopFadeTime = 6;
    // Room left between two badges of the row.
    float badgeSpacing = 8;

    ShopListItem();
    ~ShopListItem() override;

    void Initialize(GetSource getSource, std::int64_t viewOpenTime,
                    Engine::Rx::ReadOnlyReactiveProperty<bool> hasSelectedAny);

    // The shop id of the cell's tap at that moment.
    Engine::Rx::Observable<std::string> SelectObservable() const { return selectSubject; }
    const std::string& CurrentShopId() const { return currentShopId; }
    // The common badges of the row in order (copies of the badge template).
    std::vector<ShopBadgeItem*> CommonBadges() const;

    // IListItem
    Engine::RectTransform* RectTransform() override;
    bool UpdateData(int index) override;
    void Release() override;
    bool DataEquals(int index) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void CancelLoadAndSubscriptions();
    void ClearBadges();
    void AddCommonBadge(const pb::ShopBadge& info);
    void BindTutorialPop(const ItemShop::ListData& entry);
    void FadePopOut(float delay);
    void KillPopFade();

    GetSource getSource;
    std::int64_t viewOpenTime = 0;
    Engine::Rx::ReadOnlyReactiveProperty<bool> hasSelectedAny;
    std::string currentShopId;
    std::shared_ptr<Engine::CancellationTokenSource> cts;
    std::unique_ptr<Engine::CompositeDisposable> subscriptions;
    std::vector<Engine::ObjectRef<ShopBadgeItem>> commonBadges;
    Engine::Tween popFade;
    Engine::ObjectRef<Engine::RectTransform> rectCache;
    Engine::Rx::Subject<std::string> selectSubject;
    Engine::CompositeDisposable lifetime;
};

}  // namespace Tamsine::UI
