/*
 * Shows either the audience of a listing or the counterpart of a trade in one shared set of
 * labels, user row and message button. A caller picks the mode with one of the Setup methods and
 * may then adjust it with SetUser and SetDm. Clicks travel the other way: Awake forwards them into
 * two subjects, which outside code observes until OnDestroy completes them. References the
 * template leaves unset are skipped.
 */
#include "app/ui/trade/TradeTargetContent.h"

#include "app/trade/TradeDefine.h"
#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/trade/TradeUserInfoItem.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {

void TradeTargetContent::Awake() {
    if (userInfoItemButton) {
        // The handler captures a copy of the subject, not this, and relies on copies reaching the
        // same subscribers.
        auto subject = userInfoSubject;
        OnClickAsObservable(userInfoItemButton.Get())
            .Subscribe([subject](Engine::Rx::Unit) { subject.OnNext(Engine::Rx::Unit{}); })
            .AddTo(lifetime);
    }
    if (dmButton) {
        auto subject = dmSubject;
        OnClickAsObservable(dmButton.Get())
            .Subscribe([subject](Engine::Rx::Unit) { subject.OnNext(Engine::Rx::Unit{}); })
            .AddTo(lifetime);
    }
}

void TradeTargetContent::OnDestroy() {
    // Click subscriptions end first, so that no click is forwarded into a completed subject.
    lifetime.Dispose();
    userInfoSubject.OnCompleted();
    dmSubject.OnCompleted();
}

void TradeTargetContent::SetupListingMode(pb::TradeOpenType::Enum targetType) {
    if (titleLabel) titleLabel->SetText(ListingTitle);
    if (targetLabel) targetLabel->SetText(Trade::TradeDefine::ToLabel(targetType));
    if (userInfoRoot) userInfoRoot->SetActive(targetType == pb::TradeOpenType::PRIVATE);
    // SetupTradingMode leaves the button as it is, so after a listing it stays hidden until
    // SetDm(true).
    SetDm(false);
}

void TradeTargetContent::SetupTradingMode(const std::string& title, const std::string& nickname,
                                          const std::string& thumbUrl, bool fanOfSelf, bool isFollowing,
                                          bool isFollower, bool fanOfTarget) {
    if (titleLabel) titleLabel->SetText(title);
    if (targetLabel) targetLabel->SetText(std::string());
    if (userInfoRoot) userInfoRoot->SetActive(true);
    SetUser(nickname, thumbUrl, fanOfSelf, isFollowing, isFollower, fanOfTarget);
}

void TradeTargetContent::SetUser(const std::string& nickname, const std::string& thumbUrl, bool fanOfSelf,
                                 bool isFollowing, bool isFollower, bool fanOfTarget) {
    if (nickname.empty() || !userInfoItem) return;
    userInfoItem->Set(nickname, UserInfoItem::Thumb{thumbUrl, nullptr}, fanOfSelf, isFollowing, isFollower,
                      fanOfTarget);
}

void TradeTargetContent::SetDm(bool show) {
    if (dmRoot) dmRoot->SetActive(show);
}

}  // namespace Tamsine::UI
