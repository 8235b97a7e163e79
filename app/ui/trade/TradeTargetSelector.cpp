/*
 * Lets the user pick who may take a listing and reports the pick without applying it. Awake labels
 * the entries and merges their taps into one stream of audience values; the toggles move when
 * SetIsOn is called, so the owner has to answer a selection with that call. SetUser switches the
 * named-user area between its empty and filled states.
 */
#include "app/ui/trade/TradeTargetSelector.h"

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "app/ui/parts/UserInfoItem.h"
#include "app/ui/trade/TradeTargetSelectorItem.h"
#include "app/ui/trade/TradeUserInfoItem.h"
#include "app/ui/widget/ExTmpText.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI {

void TradeTargetSelector::Awake() {
    for (const TargetEntry& entry : targetList) {
        if (!entry.item) continue;
        entry.item->Setup(entry.targetType);
        auto subject = selectSubject;
        // The audience is copied because entry is a reference that ends with the loop pass, while
        // the handler runs at a later tap.
        const auto value = entry.targetType;
        entry.item->OnSelectObservable()
            .Subscribe([subject, value](Engine::Rx::Unit) { subject.OnNext(value); })
            .AddTo(lifetime);
    }
    const auto forward = [this](const Engine::ObjectRef<ExButton>& button, const Engine::Rx::Subject<Engine::Rx::Unit>& to) {
        if (!button) return;
        auto subject = to;
        OnClickAsObservable(button.Get())
            .Subscribe([subject](Engine::Rx::Unit) { subject.OnNext(Engine::Rx::Unit{}); })
            .AddTo(lifetime);
    };
    forward(searchButton, searchSubject);
    forward(userInfoItemButton, userInfoSubject);
}

void TradeTargetSelector::OnDestroy() {
    lifetime.Clear();
    selectSubject.OnCompleted();
    searchSubject.OnCompleted();
    userInfoSubject.OnCompleted();
}

void TradeTargetSelector::SetIsOn(pb::TradeOpenType::Enum targetType) {
    // An audience without an entry turns every choice off.
    for (const TargetEntry& entry : targetList)
        if (entry.item) entry.item->SetIsOn(entry.targetType == targetType);
    if (searchUserRoot) searchUserRoot->SetActive(targetType == pb::TradeOpenType::PRIVATE);
}

void TradeTargetSelector::SetUser(const std::string& nickname, const std::string& thumbUrl, bool fanOfSelf,
                                  bool isFollowing, bool isFollowed, bool fanOfTarget) {
    const bool hasUser = !nickname.empty();
    if (noUserObject) noUserObject->SetActive(!hasUser);
    if (userInfoRoot) userInfoRoot->SetActive(hasUser);
    // With a name the button offers 変更 and the row shows; with an empty name it offers 検索 and the
    // row is hidden with its old content.
    if (searchButtonLabel) searchButtonLabel->SetText(hasUser ? ChangeText : SearchText);
    if (hasUser && userInfoItem)
        userInfoItem->Set(nickname, UserInfoItem::Thumb{thumbUrl, nullptr}, fanOfSelf, isFollowing, isFollowed,
                          fanOfTarget);
}

}  // namespace Tamsine::UI
