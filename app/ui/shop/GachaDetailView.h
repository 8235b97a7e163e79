#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/post/UiEvent.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Template.h"
#include "engine/tasks/Task.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class Transform;
}  // namespace Engine

namespace Tamsine {
class IToggleModel;
class UserItemData;
namespace ItemShop {
class DetailData;
}
namespace Post {
class PostThumbInfo;
}
}  // namespace Tamsine

namespace Tamsine::UI {

class CurrencyItem;
class ExButton;
class ExImage;
class ExRawImage;
class ExTmpText;
class PostRenderItem;
class PostSideMenuItem;
class ShopBadgeItem;
class ShopBonusGauge;
class ShopDetailBonusInfo;
class ShopItemListContent;

// The detail screen of one gacha or lucky-bag shop: its name and sales period, the strip of model
// posts over a large picture of the chosen one, the like and comment buttons, the spin gauge, the
// badge, the draw and rental buttons and the items by rarity. It only shows and emits; its
// presenter sets it up once, listens to its streams and closes it. Every stream is hot.
class GachaDetailView final : public AbstractSubLayer {
public:
    using WishHandler = std::function<void(const std::string& itemId, bool isOn)>;
    using ThumbList = std::vector<std::shared_ptr<Post::PostThumbInfo>>;

    static constexpr const char* TermPrefix = "販売期間 :  ";
    static constexpr const char* TermSeparator = " - ";
    static constexpr const char* TwinPrefix = "ツイン";
    static constexpr const char* SpinText = "ガチャを回す";
    static constexpr const char* GaugeNote =
        "※ガチャの回数に応じてプレゼントゲージが増加します。上限まで到達するとガチャ内のアイテムを1つプレゼントします";
    // The child of a thumbnail copy that marks the chosen one.
    static constexpr const char* SelectMarkerName = "Select";
    // More model posts than this make no more thumbnails.
    static constexpr std::size_t MaxThumbs = 20;

    // Set by the template.
    // Title
    Engine::ObjectRef<Engine::GameObject> closedLabel;
    Engine::ObjectRef<Engine::GameObject> bonusGaugeRoot;
    Engine::ObjectRef<ShopBonusGauge> bonusGauge;
    Engine::ObjectRef<ShopDetailBonusInfo> bonusInfo;
    Engine::ObjectRef<ExTmpText> gachaTitleText;
    Engine::ObjectRef<ExTmpText> gachaTermText;
    // Thumb: a thumbnail copy holds an optional raw image and button, and an optional "Select"
    // child; thumbListParent holds nothing else.
    Engine::ObjectRef<ExButton> bgButton;
    Engine::ObjectRef<PostRenderItem> mainThumb;
    Engine::ObjectRef<Engine::Transform> thumbListParent;
    Engine::Template<Engine::GameObject> thumbTemplate;
    // Side menu
    Engine::ObjectRef<PostSideMenuItem> sideMenuItem;
    // Item list
    Engine::ObjectRef<ShopItemListContent> itemListContent;
    // Header
    Engine::ObjectRef<UI::CurrencyItem> currencyItem;
    // Footer
    Engine::ObjectRef<Engine::GameObject> footerRoot;
    Engine::ObjectRef<ShopBadgeItem> shopBadgeItem;
    Engine::ObjectRef<ExTmpText> spinButtonText;
    // Buttons
    Engine::ObjectRef<ExButton> backButton;
    Engine::ObjectRef<ExButton> spinButton;
    Engine::ObjectRef<ExButton> rentalButton;
    Engine::ObjectRef<ExButton> allRentedButton;
    // Grad: tinted with the chosen picture's header colour.
    std::vector<Engine::ObjectRef<Engine::Image>> gradImages;
    // Tutorial
    Engine::ObjectRef<ExButton> bonusGaugeButton;
    Engine::ObjectRef<Engine::RectTransform> bonusGaugeTutorialPopRect;
    // Texts
    Engine::ObjectRef<ExTmpText> defaultGachaText;
    Engine::ObjectRef<ExTmpText> gachaWText;
    Engine::ObjectRef<ExTmpText> ticketText;

    GachaDetailView();
    ~GachaDetailView() override;

    // Shows the shop. thumbDataList: the model posts' pictures in the shop's order (nulls are
    // skipped); countUpdateObs: the number of the shop's items owned; onWish: the tiles' wish
    // switches; onWishFailedObs: item ids whose wish change failed. A second call replaces the first.
    void Setup(std::shared_ptr<ItemShop::DetailData> detailData, ThumbList thumbDataList,
               Engine::Rx::Observable<std::int32_t> countUpdateObs, WishHandler onWish,
               Engine::Rx::Observable<std::string> onWishFailedObs);
    void SetupThumbs(ThumbList thumbDataList);
    void SetupSideMenu(Engine::Rx::ReadOnlyReactiveProperty<std::int64_t> likeCount,
                       std::shared_ptr<IToggleModel> likeModel,
                       Engine::Rx::ReadOnlyReactiveProperty<std::int64_t> commentCount);
    // The drawn items' tiles get the owned mark.
    void UpdateGetBadge(const std::vector<std::shared_ptr<UserItemData>>& items);

    Engine::Rx::Observable<Engine::Rx::Unit> SpinObservable() const;
    Engine::Rx::Observable<Engine::Rx::Unit> RentalObservable() const;
    Engine::Rx::Observable<Engine::Rx::Unit> AllRentedObservable() const;
    Engine::Rx::Observable<Engine::Rx::Unit> BonusGaugeClickObservable() const;
    Engine::Rx::Observable<Engine::Rx::Unit> OpenShopModelThumbObservable() const;
    // The back key and the back button.
    Engine::Rx::Observable<Engine::Rx::Unit> OnBackObservable() const;
    Engine::Rx::Observable<std::string> OnSelectItemObservable() const { return itemTapSubject; }
    Engine::Rx::Observable<Post::UiEvent> PostUiEventObservable() const;
    // Once per set-up, on the first frame after it on which the gauge block shows on screen.
    Engine::Rx::Observable<Engine::Rx::Unit> BonusGaugeShownObservable() const { return bonusGaugeShownSubject; }

    Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> ThumbIndex() const { return thumbIndex; }
    // Chooses a model post as a tap on its thumbnail does; an index outside the strip is ignored.
    void SelectThumb(std::int32_t index);
    // The thumbnail copies made by the last set-up, in order.
    const std::vector<Engine::ObjectRef<Engine::GameObject>>& Thumbs() const { return thumbs; }
    UI::CurrencyItem* CurrencyItem() const;
    Engine::RectTransform* BonusGaugeTutorialPopRect() const;
    const std::shared_ptr<ItemShop::DetailData>& Detail() const { return detail; }

    static void RegisterTemplate();

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnBack(BackReason reason) override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetupTitle();
    void SetupRental();
    void SetupFooter();
    void ShowThumb(std::int32_t index);
    bool GaugeOnScreen() const;
    void DropSetup();

    std::shared_ptr<ItemShop::DetailData> detail;
    ThumbList thumbInfos;
    std::vector<Engine::ObjectRef<Engine::GameObject>> thumbs;
    Engine::Rx::ReactiveProperty<std::int32_t> thumbIndex{0};
    Engine::Rx::Subject<Engine::Rx::Unit> backSubject;
    Engine::Rx::Subject<std::string> itemTapSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> bonusGaugeShownSubject;
    // Waiting for the gauge to show after the last set-up, made on setupFrame.
    bool gaugeShownPending = false;
    int setupFrame = 0;
    std::string defaultGachaBase;
    bool defaultGachaBaseKept = false;
    // The set-up's subscriptions, the thumbnail copies' and the screen's own.
    Engine::CompositeDisposable disposables;
    Engine::CompositeDisposable thumbDisposables;
    Engine::CompositeDisposable lifetime;
    // What follows the chosen picture (its header colour); replaced on each choice.
    Engine::SerialDisposable selectedDisposable;
};

}  // namespace Tamsine::UI
