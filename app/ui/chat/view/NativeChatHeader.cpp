/*
 * Feeds the partner's live values into the user row and turns back and profile clicks into
 * streams. OnOpen hides the row; Setup subscribes to the thumbnail, which reveals it, hands the
 * values to the row and then follows the fan state. Back button and back key end up in one stream,
 * and the owner decides what happens next.
 */
#include "app/ui/chat/view/NativeChatHeader.h"

#include <utility>

#include "app/ui/control/ClickObservable.h"
#include "app/ui/control/ExButton.h"
#include "engine/rx/Factories.h"
#include "engine/scene/GameObject.h"

namespace Tamsine::UI::Chat {

NativeChatHeader::NativeChatHeader() = default;
NativeChatHeader::~NativeChatHeader() = default;

Engine::Task<void> NativeChatHeader::OnOpen() {
    // Setup has to come after this: hiding the row later would undo the reveal until another
    // thumbnail arrives.
    if (UserInfoItem* row = userInfoItem.Get()) row->gameObject()->SetActive(false);
    co_await AbstractSubLayer::OnOpen();
}

void NativeChatHeader::Setup(Engine::Rx::ReadOnlyReactiveProperty<std::string> nickName, const std::string& mid,
                             Engine::Rx::ReadOnlyReactiveProperty<std::string> avatarThumb,
                             Engine::Rx::ReadOnlyReactiveProperty<pb::LoginStatus::Enum> loginStatus,
                             Engine::Rx::ReadOnlyReactiveProperty<bool> fanOfMySelf) {
    setupSubscriptions.Clear();
    UserInfoItem* row = userInfoItem.Get();
    if (!row) return;
    setupSubscriptions.Add(avatarThumb.Subscribe([this](const std::string& url) {
        // Until a non-empty url arrives the row stays hidden; an empty one later leaves the last
        // picture in place.
        if (url.empty()) return;
        thumb.SetValue({url, nullptr});
        if (UserInfoItem* shown = userInfoItem.Get()) shown->gameObject()->SetActive(true);
    }));
    // The subscription above runs at once with the current url, so a known thumbnail is already in
    // `thumb` when the row gets it.
    row->Set(std::move(nickName), mid, thumb, std::move(loginStatus), fanOfMySelf.Value(), false);
    // The partner's fan state arrives with the room's first page, after the header opened.
    setupSubscriptions.Add(fanOfMySelf.Subscribe([this](bool fan) {
        if (UserInfoItem* shown = userInfoItem.Get()) shown->SetFanIcon(fan, false);
    }));
}

Engine::Rx::Observable<Engine::Rx::Unit> NativeChatHeader::BackObservable() const {
    return Engine::Rx::Merge(Engine::Rx::Observable<Engine::Rx::Unit>(backSubject), OnClickAsObservable(backButton.Get()));
}

Engine::Rx::Observable<Engine::Rx::Unit> NativeChatHeader::OpenProfileObservable() const {
    return OnClickAsObservable(openProfileButton.Get());
}

void NativeChatHeader::OnBack(BackReason) { backSubject.OnNext(Engine::Rx::Unit{}); }

void NativeChatHeader::OnDestroy() {
    setupSubscriptions.Dispose();
    backSubject.OnCompleted();
    AbstractSubLayer::OnDestroy();
}

}  // namespace Tamsine::UI::Chat
