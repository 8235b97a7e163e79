/*
 * Passes a listing's data on to the child parts set by the template and sends the taps on them
 * back out as streams. Item, wish mark and cell taps go straight through to the trade item cell,
 * while taps on the lister go through a subject held here. Parts are checked before use, so a
 * template may leave some of them out.
 */
#include "app/ui/trade/TradeListedItemContent.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/trade/TradeItemContent.h"
#include "app/ui/trade/TradeUserInfoItem.h"
#include "app/ui/widget/ExImage.h"
#include "app/ui/widget/ExTmpText.h"
#include "app/utility/time/TimeExtension.h"
#include "app/utility/time/TimeUtility.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {

// Starts with the deadline, the lister and the own-listing mark hidden; SetOption and SetMyListing
// bring them up later.
void TradeListedItemContent::Awake() {
    if (expireTimeRoot) expireTimeRoot->SetActive(false);
    if (userInfoItem) userInfoItem->gameObject()->SetActive(false);
    if (myListingRoot) myListingRoot->SetActive(false);
    if (userInfoItemButton) {
        // The handler holds the subject itself and not the component, so a click never reads this
        // object.
        auto subject = userInfoSubject;
        OnClickAsObservable(userInfoItemButton.Get())
            .Subscribe([subject](Engine::Rx::Unit) { subject.OnNext(Engine::Rx::Unit{}); })
            .AddTo(lifetime);
    }
}

void TradeListedItemContent::OnDestroy() {
    // Clicks are cut off first, then subscribers learn that the stream has ended.
    lifetime.Dispose();
    userInfoSubject.OnCompleted();
}

Engine::Rx::Observable<std::string> TradeListedItemContent::OnSelectItemObservable() const {
    // Never neither emits nor completes, so callers can subscribe without asking whether the cell
    // exists. The cell is looked up at the call: one set afterwards does not feed a stream already
    // handed out.
    return tradeItemContent ? tradeItemContent->OnSelectItemObservable() : Engine::Rx::Never<std::string>();
}

Engine::Rx::Observable<std::string> TradeListedItemContent::OnUnselectItemObservable() const {
    return tradeItemContent ? tradeItemContent->OnUnselectItemObservable() : Engine::Rx::Never<std::string>();
}

Engine::Rx::Observable<Engine::Rx::Unit> TradeListedItemContent::OnAddItemObservable() const {
    return tradeItemContent ? tradeItemContent->OnAddItemObservable() : Engine::Rx::Never<Engine::Rx::Unit>();
}

void TradeListedItemContent::SetTitle(const std::string& title) {
    if (titleLabel) titleLabel->SetText(title);
}

void TradeListedItemContent::SetItem(const std::shared_ptr<const Proto::IItemMasterData>& itemMasterData,
                                     bool canDelete) {
    // canAdd is fixed to true, so the add button stays available with an item in place.
    if (tradeItemContent) tradeItemContent->SetItem(itemMasterData, canDelete, true);
}

void TradeListedItemContent::SetWish(bool isWish) {
    if (tradeItemContent) tradeItemContent->SetWish(isWish);
}

void TradeListedItemContent::SetOption(bool useExpireTime, bool useUserInfo) {
    if (expireTimeRoot) expireTimeRoot->SetActive(useExpireTime);
    if (userInfoItem) userInfoItem->gameObject()->SetActive(useUserInfo);
}

std::string TradeListedItemContent::ExpireLabel(std::int64_t expireTime, const std::string& colorCode, bool isRemain) {
    // The hash sign is added here, so colorCode has to come without it.
    return "<color=#" + colorCode + ">" +
           TimeExtension::ToRemainingTimeOverDayDateTimeString(TimeUtility::ServerTimeToUtcDateTime(expireTime),
                                                               isRemain) +
           "</color>";
}

void TradeListedItemContent::SetExpireTime(std::int64_t expireTime) {
    // One test picks the colour for both the icon and the label, so the two cannot disagree.
    const PaletteColorProperty& colour =
        TimeUtility::IsRemainOverOneDay(expireTime) ? remainOverOneDayColor : remainUnderOneDayColor;
    if (expireAtIcon) expireAtIcon->SetColor(colour.Color());
    if (expireTimeLabel) expireTimeLabel->SetText(ExpireLabel(expireTime, colour.ColorCode()));
}

void TradeListedItemContent::SetUserInfo(const std::string& nickName, const UserInfoItem::Thumb& thumbUrl,
                                         bool fanOfSelf, bool isFollowing, bool isFollower, bool fanOfTarget) {
    if (userInfoItem) userInfoItem->Set(nickName, thumbUrl, fanOfSelf, isFollowing, isFollower, fanOfTarget);
}

void TradeListedItemContent::SetMyListing(bool isMyListing) {
    if (myListingRoot) myListingRoot->SetActive(isMyListing);
}

}  // namespace Tamsine::UI
