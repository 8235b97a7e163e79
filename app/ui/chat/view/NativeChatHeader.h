#pragma once

#include "app/ui/control/ExButton.h"
#include <string>

#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/parts/UserInfoItem.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "proto/profile_enum.pb.h"

namespace Tamsine::UI::Chat {

// The chat room's header: back, the partner's user row and a way to their profile. The row shows
// once the partner's thumbnail is known and follows the partner's name, login status and whether
// they are a fan of the user.
class NativeChatHeader final : public AbstractSubLayer {
public:
    // Set by the template.
    Engine::ObjectRef<ExButton> backButton;
    Engine::ObjectRef<ExButton> openProfileButton;
    Engine::ObjectRef<UserInfoItem> userInfoItem;

    NativeChatHeader();
    ~NativeChatHeader() override;

    void Setup(Engine::Rx::ReadOnlyReactiveProperty<std::string> nickName, const std::string& mid,
               Engine::Rx::ReadOnlyReactiveProperty<std::string> avatarThumb,
               Engine::Rx::ReadOnlyReactiveProperty<pb::LoginStatus::Enum> loginStatus,
               Engine::Rx::ReadOnlyReactiveProperty<bool> fanOfMySelf);

    // The back button and the device's back key; the header never closes itself.
    Engine::Rx::Observable<Engine::Rx::Unit> BackObservable() const;
    Engine::Rx::Observable<Engine::Rx::Unit> OpenProfileObservable() const;

    UserInfoItem* UserInfo() const { return userInfoItem.Get(); }
    ExButton* BackButton() const { return backButton.Get(); }
    ExButton* OpenProfileButton() const { return openProfileButton.Get(); }

    static void RegisterTemplate();

protected:
    Engine::Task<void> OnOpen() override;
    void OnBack(BackReason reason) override;
    void OnDestroy() override;

private:
    Engine::Rx::ReactiveProperty<UserInfoItem::Thumb> thumb;
    Engine::CompositeDisposable setupSubscriptions;
    Engine::Rx::Subject<Engine::Rx::Unit> backSubject;
};

}  // namespace Tamsine::UI::Chat
