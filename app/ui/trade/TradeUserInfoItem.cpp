/*
 * Fits a user's name into the room left beside the icons and relation marks. Set stores the flags,
 * computes the width and then fills the row. SetMaxWidth works from the stored flags, so the refit
 * after enabling can repeat it without new data.
 */
#include "app/ui/trade/TradeUserInfoItem.h"

#include "app/ui/parts/RectSizeLimiter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Tasks.h"
#include "engine/ui/LayoutRebuilder.h"

namespace Tamsine::UI {

namespace {

// Other users' addresses: only web ones are loaded, anything else shows the default thumbnail.
bool IsWebAddressOfTrade(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

}  // namespace

void TradeUserInfoItem::Set(const std::string& nickName, const UserInfoItem::Thumb& thumbUrl, bool fanOfSelfValue,
                            bool isFollowingValue, bool isFollowedValue, bool fanOfTargetValue) {
    fanOfSelf = fanOfSelfValue;
    isFollowing = isFollowingValue;
    isFollowed = isFollowedValue;
    fanOfTarget = fanOfTargetValue;
    SetMaxWidth();
    if (!userInfoItem) return;
    UserInfoItem::Thumb thumb = thumbUrl;
    if (!thumb.url.empty() && !IsWebAddressOfTrade(thumb.url)) thumb.url.clear();
    userInfoItem->Set(nickName, thumb, fanOfSelf, false);
}

void TradeUserInfoItem::SetMaxWidth() {
    if (!userInfoItem) return;
    userInfoItem->SetRelation(isFollowing, isFollowed, fanOfTarget);
    // The marks set above can change the width of relationItem, which is measured below, so the
    // layout has to be rebuilt before that.
    if (Engine::RectTransform* rect = userInfoItem->Rect()) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    // With maxWidth 300, space 8, a profile icon limit of 40, marks 60 wide and no fan icon, the
    // name gets 300 - 48 - 68 = 184.
    float width = maxWidth;
    if (profIcon) width -= profIcon->MaxWidth() + space;
    if (relationItem && (isFollowing || isFollowed || fanOfTarget)) width -= relationItem->rect().width() + space;
    if (fanIcon && fanOfSelf) width -= fanIcon->MaxWidth() + space;
    userInfoItem->SetNameMaxWidth(width);
}

void TradeUserInfoItem::OnEnable() { RefitNextFrame().Forget(); }

Engine::Task<void> TradeUserInfoItem::RefitNextFrame() {
    // The row can be destroyed during the wait, so after it the code goes through this reference
    // and no longer touches its own members directly.
    const Engine::ObjectRef<TradeUserInfoItem> self(this);
    auto frame = Engine::Tasks::NextFrame();
    co_await frame;
    // Destroyed meanwhile: nothing to fit.
    TradeUserInfoItem* row = self.Get();
    if (!row || !row->userInfoItem) co_return;
    const std::string name = row->userInfoItem->CurrentUserName();
    if (name.empty()) co_return;
    row->SetMaxWidth();
    row->userInfoItem->SetUserName(name, true);
}

}  // namespace Tamsine::UI
