#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "proto/fanclub_enum.pb.h"

namespace Engine {
class GameObject;
}

namespace Tamsine::ClientUser {
class IReadOnlyClientUserModel;
}

namespace Tamsine::UI {

class ExButton;
class ExRawImage;
class ExTmpText;
class UserInfoItem;

// Shown instead of the confirmation when the user may not mix or mash up a post yet: the owner's
// condition and the follow or fan-club action that would meet it. It only shows and emits.
class CollabInfoDialog final : public AbstractSubLayer {
public:
    using HostInfo = std::shared_ptr<const ClientUser::IReadOnlyClientUserModel>;
    using FanStatus = std::optional<Engine::Rx::ReadOnlyReactiveProperty<pb::FanclubJoinStatus::Enum>>;

    // Set by the template.
    Engine::ObjectRef<ExTmpText> title;
    Engine::ObjectRef<ExTmpText> text;
    Engine::ObjectRef<ExTmpText> subText;
    Engine::ObjectRef<ExTmpText> buttonLabel;
    Engine::ObjectRef<ExButton> button;
    Engine::ObjectRef<Engine::GameObject> followingButton;
    Engine::ObjectRef<Engine::GameObject> followertatus;
    Engine::ObjectRef<Engine::GameObject> followingStatus;
    Engine::ObjectRef<Engine::GameObject> friendStatus;
    Engine::ObjectRef<Engine::GameObject> fanJoinedStatus;
    Engine::ObjectRef<ExButton> fanClubButton;
    Engine::ObjectRef<Engine::GameObject> fanRequestedButton;
    Engine::ObjectRef<ExRawImage> hostThumb;
    Engine::ObjectRef<UserInfoItem> hostInfoItem;
    Engine::ObjectRef<ExButton> hostPostButton;
    Engine::ObjectRef<ExButton> hostProfileButton;

    CollabInfoDialog();
    ~CollabInfoDialog() override;

    void SetUp(const std::string& title, const std::string& text, const std::string& subText,
               const std::string& buttonLabel, bool showButton, bool isFollowing, bool isFollowed, bool showFanClub,
               FanStatus fanStatus, const std::string& hostThumbUrl, HostInfo hostInfo,
               std::vector<std::string> hostAvatarNames);
    void ChangeFanStatus(pb::FanclubJoinStatus::Enum status);
    // The user has just followed the host: the action turns into the following look.
    void ChangeFollowStatus();

    Engine::Rx::Observable<Engine::Rx::Unit> ButtonObs() const;
    Engine::Rx::Observable<Engine::Rx::Unit> FanClubButtonObs() const;
    Engine::Rx::Observable<Engine::Rx::Unit> HostPostButtonObs() const;
    Engine::Rx::Observable<Engine::Rx::Unit> HostProfileButtonObs() const;

    static void RegisterTemplate();

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    bool showFanClub = false;
    bool isFollowed = false;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI
