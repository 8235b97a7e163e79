/*
 * Fills the item pop-up, keeps its height fitted to its contents and turns taps into streams for
 * the callers. SetupCommon begins a filling: it drops the subscriptions of the one before, hides
 * the optional sections and keeps the item's id, so the other set-ups, which switch their own
 * sections on, have to follow it. Subscriptions of a filling live in two sets that are cleared by
 * SetupCommon and on closing, while those that close the view live in a third set until it is
 * destroyed. Update compares the header and content heights with the last ones and refits the body
 * when either differs. The small helpers at the top skip parts the template left unset.
 */
#include "app/ui/popup/ItemDetailView.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/asset/AssetHelper.h"
#include "app/asset/IconSize.h"
#include "app/define/SubLayerTypeExtension.h"
#include "app/network/proto/IItemMasterData.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/control/ExToggle.h"
#include "app/ui/parts/ItemInfoContent.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/popup/PresentRestrictionDescPop.h"
#include "app/ui/popup/PresentSendDisplayInfo.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/user/ProfileBasicModel.h"
#include "app/utility/time/TimeExtension.h"
#include "engine/core/DateTimeOffset.h"
#include "engine/core/Exceptions.h"
#include "engine/core/TimeSpan.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/ui/NativeText.h"

namespace Tamsine::UI {

namespace {

// One method shared by all views. Being a static inside the function, it is built on first use, so
// it can be set at start-up whatever order other statics are built in.
ItemDetailView::BodyColorMethod& BodyColorOfItemDetail() {
    static ItemDetailView::BodyColorMethod method;
    return method;
}

// Takes game objects and components alike, choosing at compile time. For a component its whole
// game object is switched, so its children and sibling components go with it.
template <class T>
void ShowOfItemDetail(const Engine::ObjectRef<T>& part, bool show) {
    if (!part) return;
    if constexpr (std::is_same_v<T, Engine::GameObject>)
        part->SetActive(show);
    else
        part->gameObject()->SetActive(show);
}

template <class T>
void SetTextOfItemDetail(const Engine::ObjectRef<T>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

// How near an expiry turns the footer's date to the warning colour.
const Engine::TimeSpan limitDays = Engine::TimeSpan::FromDays(1);

}  // namespace

// Read only while SetupCommon runs, so a swatch already on screen keeps its colour until its view
// is set up again.
void ItemDetailView::SetBodyColorMethod(BodyColorMethod method) { BodyColorOfItemDetail() = std::move(method); }

// Defined here, where the part types that the header only forward-declares are complete.
ItemDetailView::ItemDetailView() = default;
ItemDetailView::~ItemDetailView() = default;

// Must run before the set-ups: it hides sections switched on earlier, and it takes the label and
// padding found now as the template's. After SetPresentUI it could remember the in-use label
// instead.
Engine::Task<void> ItemDetailView::OnOpen() {
    // What the template shows, for the parts set-ups change.
    if (nextButtonLabel) templateNextLabel = nextButtonLabel->text();
    if (contentLayout) templateBottomPadding = contentLayout->padding().bottom;
    HideOptionalParts();
    // The screen closes on these whatever its callers do with them.
    lifetime.Add(gotoShopSubject.Subscribe([this](const std::string&) { Close(false); }));
    lifetime.Add(FooterButtonObservable().Subscribe([this](const Engine::Rx::Unit&) { Close(false); }));
    lifetime.Add(OnClickAsObservable(backButton.Get()).Subscribe([this](const Engine::Rx::Unit&) { Close(false); }));
    // Called only once the parts are hidden and the closing subscriptions are in place.
    Engine::Task<void> opening = AbstractSubLayer::OnOpen();
    co_await opening;
}

// Clear, unlike Dispose, leaves both sets usable for another filling. They are emptied before the
// base closes, so model changes arriving meanwhile no longer reach the parts. The closing
// subscriptions in lifetime stay.
Engine::Task<void> ItemDetailView::OnClose(bool force) {
    disposables.Clear();
    presentSubscriptions.Clear();
    Engine::Task<void> closing = AbstractSubLayer::OnClose(force);
    co_await closing;
}

// Dispose is final: a subscription added to these sets afterwards is dropped at once.
void ItemDetailView::OnDestroy() {
    disposables.Dispose();
    presentSubscriptions.Dispose();
    lifetime.Dispose();
    AbstractSubLayer::OnDestroy();
}

// The last heights start out empty, and an empty optional equals no number, so the first pass fits
// the body even when both heights are 0.
void ItemDetailView::Update() {
    AbstractSubLayer::Update();
    const float header = headerRect ? headerRect->rect().height() : 0;
    const float content = contentRect ? contentRect->rect().height() : 0;
    if (lastHeaderHeight == header && lastContentHeight == content) return;
    lastHeaderHeight = header;
    lastContentHeight = content;
    UpdateHeight();
}

// With offsetHeight 200 and a view 1334 high, 1134 is available. A header of 100 and content of
// 700 need 800, so the body becomes 800 high and stands still; content of 1200 needs 1300, so the
// body stops at 1134 and scrolls. An exact fit does not scroll. After a change of offsetHeight
// alone, call this directly, as Update watches only the header and content.
void ItemDetailView::UpdateHeight() {
    ++heightFitCount;
    const float needed = (contentRect ? contentRect->rect().height() : 0) +
                         (headerRect ? headerRect->rect().height() : 0);
    auto* own = static_cast<Engine::RectTransform*>(transform());
    const float available = own->rect().height() - offsetHeight;
    if (bodyRect) bodyRect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, std::min(needed, available));
    const bool scrolls = needed > available;
    if (bodyScroll) bodyScroll->SetVertical(scrolls);
    // Content that was scrolled before it shrank would otherwise stay shifted, with scrolling now
    // off and no way to drag it back.
    if (!scrolls && contentRect) contentRect->SetAnchoredPosition({0, 0});
}

// Runs on opening and at the start of each SetupCommon. Whatever a set-up newly hides, disables or
// relabels needs its undoing here, or it carries over to the next item in a reused view.
void ItemDetailView::HideOptionalParts() {
    // A braced list needs a single element type, so only the game object references go through the
    // loop; the buttons, texts and footer follow one by one.
    for (auto* part : {&detailRoot, &shopRoot, &labelRoot, &giftRoot, &presentRoot, &countRoot, &ownedCountRoot,
                       &nextDisabledRoot, &expiryRoot, &endSaleLabel})
        ShowOfItemDetail(*part, false);
    ShowOfItemDetail(gotoShopButton, false);
    ShowOfItemDetail(labelCopyButton, false);
    ShowOfItemDetail(titleText, false);
    ShowOfItemDetail(footerRect, false);
    ShowOfItemDetail(noteText, false);
    ShowOfItemDetail(nextButton, false);
    ShowOfItemDetail(backButton, false);
    // Shown again where a set-up before had turned them off or changed them.
    ShowOfItemDetail(termText, true);
    if (nextButton) nextButton->SetInteractable(true);
    if (templateNextLabel) SetTextOfItemDetail(nextButtonLabel, *templateNextLabel);
    if (footerButton) footerButton->SetInteractable(true);
    // SetupFooter makes room for the footer in this padding, so an item without a footer needs the
    // template's value back. Before OnOpen has read that value the padding is left alone.
    if (contentLayout && templateBottomPadding) {
        Engine::RectOffset padding = contentLayout->padding();
        padding.bottom = *templateBottomPadding;
        contentLayout->SetPadding(padding);
    }
}

// Without isWish the toggle is shown off and follows no model. The order matters: old
// subscriptions go first, then the parts are reset, and only then is the new item shown.
void ItemDetailView::SetupCommon(const Proto::IItemMasterData& masterData,
                                 std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> isWish,
                                 Engine::Rx::Observable<std::string> onWishFailedObs) {
    disposables.Clear();
    presentSubscriptions.Clear();
    // A reused pop-up shows nothing of the item before: what this item sets, its set-ups show.
    HideOptionalParts();
    itemId = masterData.ItemId();
    // A refused change leaves the item as the model holds it: off after a refused wish, still on
    // after a refused unwish.
    disposables.Add(onWishFailedObs.Subscribe([this, id = itemId, isWish](const std::string& failed) {
        // The id is captured by value and compared, so a failure for another item leaves this
        // toggle alone. Setting it without notifying keeps the correction from going out as a new
        // wish.
        if (failed == id && wishToggle) wishToggle->SetIsOnWithoutNotify(isWish && isWish->Value());
    }));

    const bool skin = masterData.Category() == pb::SKIN;
    ShowOfItemDetail(colorImage, skin);
    ShowOfItemDetail(thumbnailImage, !skin);
    if (skin) {
        // A skin has no thumbnail here: its colour is looked up from the colour id within the item
        // id, and is white while no method is set.
        const auto& method = BodyColorOfItemDetail();
        if (colorImage) colorImage->SetColor(method ? method(AssetHelper::GetColorId(itemId)) : Engine::Color::white());
    } else if (thumbnailImage) {
        // The picture arrives on its own time; nothing after this line waits for it.
        Engine::Task<void> loading = thumbnailImage->SetIconAsync(masterData.Category(), IconSize::L, itemId, false);
        loading.Forget();
    }

    if (itemInfoContent) {
        itemInfoContent->Setup(masterData, true);
        disposables.Add(itemInfoContent->TextCopyObservable().Subscribe(
            [this](const std::string& text) { textCopySubject.OnNext(text); }));
    }

    if (!wishToggle) return;
    ShowOfItemDetail(wishToggle, ItemInfoContent::IsWearable(masterData.Type()));
    wishToggle->SetIsOnWithoutNotify(isWish && isWish->Value());
    // Listeners are not held by disposables, so they are removed by hand. With the one for item
    // "a" left in place, a tap after setting up "b" would report a change for both.
    wishToggle->onValueChanged().RemoveAllListeners();
    wishToggle->onValueChanged().AddListener([this, id = itemId](bool isOn) { wishSubject.OnNext({id, isOn}); });
    // Through the notifying setter: a flag that differs from the toggle goes out on the wish
    // stream too, where the toggle model already holds it and sends nothing.
    if (isWish)
        disposables.Add(isWish->Subscribe([this](bool value) {
            if (wishToggle) wishToggle->SetIsOn(value);
        }));
}

// The names "A" and "B" show as the prefix followed by "A, B", while the copy button hands out
// just "A, B". Since the prefix is never empty, an empty list still shows the section with the
// prefix alone.
void ItemDetailView::SetupTheme(const std::vector<std::string>& themeNames) {
    std::string joined;
    for (const std::string& name : themeNames) joined += (joined.empty() ? "" : ", ") + name;
    SetupLabel(ShopPrefix + joined);
    // Has to come after SetupLabel, which hides the copy button.
    ShowOfItemDetail(labelCopyButton, true);
    if (labelCopyButton)
        disposables.Add(OnClickAsObservable(labelCopyButton.Get()).Subscribe(
            [this, joined](const Engine::Rx::Unit&) { textCopySubject.OnNext(joined); }));
}

// Labels and shop details share one area, so showing a label puts the shop part away, as SetupShop
// does the other way round. An empty label hides the whole area.
void ItemDetailView::SetupLabel(const std::string& label) {
    ShowOfItemDetail(detailRoot, !label.empty());
    ShowOfItemDetail(labelRoot, !label.empty());
    ShowOfItemDetail(shopRoot, false);
    ShowOfItemDetail(gotoShopButton, false);
    ShowOfItemDetail(labelCopyButton, false);
    SetTextOfItemDetail(labelText, label);
}

// 0 is a valid time, the Unix epoch, and not "none"; callers for whom 0 means no time test for it
// before asking.
std::optional<Engine::DateTime> ItemDetailView::ServerDate(std::int64_t serverMillis) {
    // The server's times are ours to show, not to trust: one outside the calendar shows as none.
    try {
        return Engine::DateTimeOffset::FromUnixTimeMilliseconds(serverMillis).UtcDateTime();
    } catch (const Engine::ArgumentOutOfRangeException&) {
        return std::nullopt;
    }
}

std::string ItemDetailView::DateText(std::int64_t serverMillis) {
    const std::optional<Engine::DateTime> date = ServerDate(serverMillis);
    return date ? TimeExtension::FormatDateTime(*date) : std::string();
}

// Call once per SetupCommon: the click subscriptions are added to disposables without removing
// earlier ones, so after a second call one tap would be reported twice.
void ItemDetailView::SetupShop(const std::string& shopTitle, std::int64_t startAt, std::int64_t endAt,
                               bool canGotoShop, const std::string& shopId, bool isShowEndSale) {
    ShowOfItemDetail(detailRoot, true);
    ShowOfItemDetail(shopRoot, true);
    ShowOfItemDetail(labelRoot, false);
    ShowOfItemDetail(gotoShopButton, canGotoShop);
    ShowOfItemDetail(endSaleLabel, isShowEndSale);
    SetTextOfItemDetail(shopTitleText, ShopPrefix + shopTitle);
    // An end of 0 leaves the term open: prefix, start, dash and nothing after it. An end outside
    // the calendar reads the same.
    SetTextOfItemDetail(termText, TermPrefix + DateText(startAt) + " - " + (endAt == 0 ? "" : DateText(endAt)));
    if (shopTitleCopyButton)
        disposables.Add(OnClickAsObservable(shopTitleCopyButton.Get()).Subscribe(
            [this, shopTitle](const Engine::Rx::Unit&) { textCopySubject.OnNext(shopTitle); }));
    // OnOpen listens to the same subject, so a tap both reports the shop and closes the view.
    if (gotoShopButton)
        disposables.Add(OnClickAsObservable(gotoShopButton.Get()).Subscribe(
            [this, shopId](const Engine::Rx::Unit&) { gotoShopSubject.OnNext(shopId); }));
}

void ItemDetailView::SetupHasItemCount(std::int32_t count) {
    ShowOfItemDetail(ownedCountRoot, true);
    SetTextOfItemDetail(ownedCountText, "x" + std::to_string(std::max(count, 0)));
}

void ItemDetailView::SetupCountInfo(std::int32_t count) {
    ShowOfItemDetail(countRoot, true);
    SetTextOfItemDetail(countText, "×" + std::to_string(count));
}

// A restricted present swaps the next button for the disabled one, which can still be tapped to
// bring up the explanation. An avatar in use keeps the next button in view but greyed, with its
// own label. If both hold, the restriction decides what is seen.
void ItemDetailView::SetPresentUI(const Tamsine::Present::PresentSendDisplayInfo& displayInfo) {
    ShowOfItemDetail(backButton, true);
    ShowOfItemDetail(nextButton, !displayInfo.IsPresentRestricted);
    // This branch only switches the button off; HideOptionalParts, through the next SetupCommon,
    // enables it again and restores the label.
    if (nextButton && displayInfo.IsAvatarInUse) {
        nextButton->SetInteractable(false);
        SetTextOfItemDetail(nextButtonLabel, AvatarInUseLabel);
    }
    ShowOfItemDetail(nextDisabledRoot, displayInfo.IsPresentRestricted);
    // Set up again, the buttons still answer once per tap.
    presentSubscriptions.Clear();
    if (nextButton)
        presentSubscriptions.Add(OnClickAsObservable(nextButton.Get()).Subscribe(
            [this, id = displayInfo.ItemId](const Engine::Rx::Unit&) { confirmSubject.OnNext(id); }));
    if (presentRestrictionDescPop) {
        presentRestrictionDescPop->Setup(displayInfo.RequiredAccountAgeInDays);
        if (nextDisabledButton)
            presentSubscriptions.Add(OnClickAsObservable(nextDisabledButton.Get()).Subscribe([this](const Engine::Rx::Unit&) {
                if (presentRestrictionDescPop) presentRestrictionDescPop->Show();
            }));
    }
    ShowOfItemDetail(presentRoot, displayInfo.Price > 0);
    SetTextOfItemDetail(priceText, std::to_string(displayInfo.Price));
}

// Name and login status are put in at once and then follow the profile. The row starts with an
// empty thumbnail, and the picture comes through the ThumbUrl subscription. The lambdas keep no
// reference to the profile, only a copy of its Mid.
void ItemDetailView::SetupGift(const ClientUser::IReadOnlyProfileBasicModel& profile, std::int64_t createdAt,
                               const std::string& message, bool isFromOperator) {
    ShowOfItemDetail(giftRoot, true);
    if (senderInfo) {
        UserInfoItem* row = senderInfo.Get();
        row->Set(profile.Name().Value(), profile.Mid(), UserInfoItem::Thumb{}, profile.LoginStatus().Value(),
                 profile.FanOfSelf(), false);
        disposables.Add(profile.Name().Subscribe([this](const std::string& name) {
            if (senderInfo) senderInfo->SetUserName(name, false);
        }));
        disposables.Add(profile.LoginStatus().Subscribe([this](pb::LoginStatus::Enum status) {
            if (senderInfo) senderInfo->SetLoginStatus(status);
        }));
        disposables.Add(profile.ThumbUrl().Subscribe([this](const ClientUser::ProfileThumb& thumb) {
            if (senderInfo) senderInfo->SetAvatarIcon(thumb.first, thumb.second);
        }));
    }
    SetTextOfItemDetail(giftDateText, DateText(createdAt));
    if (giftMessageText) giftMessageText->SetText(message);
    if (senderProfileButton) {
        // As with the wish toggle, listeners outlive disposables; without this, a reused view
        // would also open the sender of an earlier gift.
        senderProfileButton->onClick().RemoveAllListeners();
        senderProfileButton->onClick().AddListener(
            [this, mid = profile.Mid()] { openGiftSenderSubject.OnNext(mid); });
        senderProfileButton->SetInteractable(!isFromOperator);
    }
}

void ItemDetailView::SetupFooter(const std::string& buttonText, std::int64_t expireAt, const std::string& note,
                                 bool interactable) {
    ShowOfItemDetail(footerRect, true);
    SetTextOfItemDetail(footerButtonLabel, buttonText);
    if (footerButton) footerButton->SetInteractable(interactable);
    // Negative values count as no expiry too, and a time outside the calendar hides the expiry as
    // well.
    const std::optional<Engine::DateTime> expiry = expireAt > 0 ? ServerDate(expireAt) : std::nullopt;
    ShowOfItemDetail(expiryRoot, expiry.has_value());
    if (expiry) {
        const Engine::DateTime date = *expiry;
        const std::string text = TimeExtension::ToRemainingTimeOverDayDateTimeString(date, true);
        if (expiryText) {
            expiryText->SetText(text);
            expiryText->SetColor(TimeExtension::IsTimeLeft(date, limitDays) ? soonExpiryColor : normalExpiryColor);
            expiryText->gameObject()->SetActive(!text.empty());
        }
    }
    SetTextOfItemDetail(noteText, note);
    ShowOfItemDetail(noteText, !note.empty());
    if (footerRect) {
        // The height read below must already reflect the texts and visibility just set, so the
        // layout is not left until later.
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(footerRect.Get());
        if (contentLayout) {
            Engine::RectOffset padding = contentLayout->padding();
            // The footer lies over the content's lower end, so the last row needs this room to
            // scroll clear of it. Rounding up avoids a sliver of overlap: 179.4 gives 180. The
            // padding is replaced, not added to, so repeated calls do not pile up. The content
            // grows with it, and Update then refits the body.
            padding.bottom = static_cast<int>(std::ceil(footerRect->rect().height()));
            contentLayout->SetPadding(padding);
        }
    }
}

void ItemDetailView::SetupTitle(const std::string& title) {
    ShowOfItemDetail(titleText, true);
    SetTextOfItemDetail(titleText, title);
}

// These three undo what set-ups show, so call them after: SetupCommon brings back the term text
// and decides on the wish toggle, and SetupHasItemCount shows the owned count.
void ItemDetailView::HideShopTermText() { ShowOfItemDetail(termText, false); }
void ItemDetailView::HideWishToggle() { ShowOfItemDetail(wishToggle, false); }
void ItemDetailView::HideItemCount() { ShowOfItemDetail(ownedCountRoot, false); }

// OnOpen subscribes to the same clicks, so a press closes the view besides reaching the caller.
Engine::Rx::Observable<Engine::Rx::Unit> ItemDetailView::FooterButtonObservable() const {
    return OnClickAsObservable(footerButton.Get());
}

Engine::RectTransform* ItemDetailView::WishToggleRect() const { return wishToggleRectTransform.Get(); }

}  // namespace Tamsine::UI
