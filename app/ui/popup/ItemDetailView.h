#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Color.h"
#include "engine/core/DateTime.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/Task.h"

namespace Engine {
class GameObject;
class RectTransform;
class ScrollRect;
class VerticalLayoutGroup;
}  // namespace Engine

namespace Brivel::UI {
class NativeText;
}

namespace Tamsine::Proto {
class IItemMasterData;
}

namespace Tamsine::ClientUser {
class IReadOnlyProfileBasicModel;
}

namespace Tamsine::Present {
struct PresentSendDisplayInfo;
}

namespace Tamsine::UI::Present {
class PresentRestrictionDescPop;
}

namespace Tamsine::UI {

class ExButton;
class ExImage;
class ExTmpText;
class ExToggle;
class ItemInfoContent;
class UserInfoItem;

// The item pop-up: picture, name, rarity and category, where it was sold or its themes, the wish
// toggle, the owned count, and the footer, gift and present sections callers switch on. It only
// shows and reports; the item detail service fills it.
class ItemDetailView : public AbstractSubLayer {
public:
    using BodyColorMethod = std::function<Engine::Color(std::int32_t skinNo)>;
    using WishChange = std::pair<std::string, bool>;

    static constexpr const char* ShopPrefix = "テーマ :  ";
    static constexpr const char* TermPrefix = "販売期間 :  ";
    static constexpr const char* AvatarInUseLabel = "全て着用中のため送れません";

    // The skin swatch colours come from the avatar rig's table; set once at start-up (white without).
    static void SetBodyColorMethod(BodyColorMethod method);
    // Registers the plain built-in template at the kind's path unless one is registered there.
    static void RegisterTemplate();

    // Set by the template.
    Engine::ObjectRef<ExButton> backButton;
    Engine::ObjectRef<Engine::RectTransform> headerRect;
    Engine::ObjectRef<ExTmpText> titleText;
    Engine::ObjectRef<Engine::RectTransform> bodyRect;
    Engine::ObjectRef<Engine::ScrollRect> bodyScroll;
    Engine::ObjectRef<Engine::RectTransform> contentRect;
    Engine::ObjectRef<Engine::VerticalLayoutGroup> contentLayout;
    Engine::ObjectRef<ExImage> thumbnailImage;
    Engine::ObjectRef<ExImage> colorImage;
    Engine::ObjectRef<ItemInfoContent> itemInfoContent;
    Engine::ObjectRef<ExToggle> wishToggle;
    Engine::ObjectRef<Engine::GameObject> detailRoot;
    Engine::ObjectRef<Engine::GameObject> shopRoot;
    Engine::ObjectRef<ExTmpText> shopTitleText;
    Engine::ObjectRef<ExButton> shopTitleCopyButton;
    Engine::ObjectRef<ExTmpText> termText;
    Engine::ObjectRef<Engine::GameObject> endSaleLabel;
    Engine::ObjectRef<ExButton> gotoShopButton;
    Engine::ObjectRef<Engine::GameObject> labelRoot;
    Engine::ObjectRef<ExTmpText> labelText;
    Engine::ObjectRef<ExButton> labelCopyButton;
    Engine::ObjectRef<Engine::GameObject> presentRoot;
    Engine::ObjectRef<ExTmpText> priceText;
    Engine::ObjectRef<Engine::GameObject> giftRoot;
    Engine::ObjectRef<UserInfoItem> senderInfo;
    Engine::ObjectRef<ExButton> senderProfileButton;
    Engine::ObjectRef<ExTmpText> giftDateText;
    Engine::ObjectRef<Brivel::UI::NativeText> giftMessageText;
    Engine::Color normalExpiryColor{0.2f, 0.2f, 0.25f, 1};
    Engine::Color soonExpiryColor{0.9f, 0.2f, 0.3f, 1};
    Engine::ObjectRef<ExButton> nextButton;
    Engine::ObjectRef<ExTmpText> nextButtonLabel;
    Engine::ObjectRef<Engine::GameObject> nextDisabledRoot;
    Engine::ObjectRef<ExButton> nextDisabledButton;
    Engine::ObjectRef<Present::PresentRestrictionDescPop> presentRestrictionDescPop;
    Engine::ObjectRef<Engine::RectTransform> footerRect;
    Engine::ObjectRef<ExButton> footerButton;
    Engine::ObjectRef<ExTmpText> footerButtonLabel;
    Engine::ObjectRef<Engine::GameObject> expiryRoot;
    Engine::ObjectRef<ExTmpText> expiryText;
    Engine::ObjectRef<ExTmpText> noteText;
    Engine::ObjectRef<Engine::GameObject> countRoot;
    Engine::ObjectRef<ExTmpText> countText;
    Engine::ObjectRef<Engine::GameObject> ownedCountRoot;
    Engine::ObjectRef<ExTmpText> ownedCountText;
    Engine::ObjectRef<Engine::RectTransform> wishToggleRectTransform;
    // Taken off the view's height when the body is fitted.
    float offsetHeight = 0;

    ItemDetailView();
    ~ItemDetailView() override;

    void SetupCommon(const Proto::IItemMasterData& masterData,
                     std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> isWish,
                     Engine::Rx::Observable<std::string> onWishFailedObs);
    void SetupTheme(const std::vector<std::string>& themeNames);
    void SetupLabel(const std::string& label);
    // Times are server milliseconds; an end of 0 is a sale without end.
    void SetupShop(const std::string& shopTitle, std::int64_t startAt, std::int64_t endAt, bool canGotoShop,
                   const std::string& shopId, bool isShowEndSale);
    // A negative count shows as 0.
    void SetupHasItemCount(std::int32_t count);
    void SetPresentUI(const Tamsine::Present::PresentSendDisplayInfo& displayInfo);
    // The sender's texts are shown as plain text.
    void SetupGift(const ClientUser::IReadOnlyProfileBasicModel& profile, std::int64_t createdAt,
                   const std::string& message, bool isFromOperator);
    void SetupCountInfo(std::int32_t count);
    // expireAt in server milliseconds; 0 hides the expiry.
    void SetupFooter(const std::string& buttonText, std::int64_t expireAt, const std::string& note,
                     bool interactable);
    void SetupTitle(const std::string& title);
    void HideShopTermText();
    void HideWishToggle();
    void HideItemCount();

    Engine::Rx::Observable<WishChange> WishObservable() const { return wishSubject; }
    Engine::Rx::Observable<std::string> GotoShopObservable() const { return gotoShopSubject; }
    Engine::Rx::Observable<std::string> ConfirmObservable() const { return confirmSubject; }
    Engine::Rx::Observable<std::string> TextCopyObservable() const { return textCopySubject; }
    Engine::Rx::Observable<std::string> OpenGiftSenderProfileObservable() const { return openGiftSenderSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> FooterButtonObservable() const;
    // Where the wish hint points.
    Engine::RectTransform* WishToggleRect() const;

    // The item set up last; empty before.
    const std::string& ItemId() const { return itemId; }
    // How often the body was fitted to its contents.
    std::int32_t HeightFitCount() const { return heightFitCount; }
    // Fits the body to the header and content: shrunk to them when they fit, else scrolling.
    void UpdateHeight();

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void Update() override;
    void OnDestroy() override;

private:
    static std::optional<Engine::DateTime> ServerDate(std::int64_t serverMillis);
    // Empty for a time outside the calendar.
    static std::string DateText(std::int64_t serverMillis);
    // Hides every part only some set-ups show and undoes what set-ups change.
    void HideOptionalParts();

    std::string itemId;
    // The subscriptions of the current filling.
    Engine::CompositeDisposable disposables;
    // Those of the present form, replaced when it is set up again.
    Engine::CompositeDisposable presentSubscriptions;
    // The view's own: closing on its buttons.
    Engine::CompositeDisposable lifetime;
    Engine::Rx::Subject<std::string> gotoShopSubject;
    Engine::Rx::Subject<std::string> confirmSubject;
    Engine::Rx::Subject<std::string> textCopySubject;
    Engine::Rx::Subject<std::string> openGiftSenderSubject;
    Engine::Rx::Subject<WishChange> wishSubject;
    std::optional<float> lastHeaderHeight;
    std::optional<float> lastContentHeight;
    std::int32_t heightFitCount = 0;
    std::optional<std::string> templateNextLabel;
    std::optional<int> templateBottomPadding;
};

}  // namespace Tamsine::UI
