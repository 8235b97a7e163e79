#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/coord/NewPostType.h"
#include "app/post/UiEvent.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"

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

// Asks how a permitted mix or mash-up starts (from an avatar, the choice or the history), offers the
// list of collaborations and shows the host with the follow relation. It only shows and emits.
class CollabConfirmView final : public AbstractSubLayer {
public:
    using HostInfo = std::shared_ptr<const ClientUser::IReadOnlyClientUserModel>;

    static constexpr const char* MashupTitle = "switch";
    static constexpr const char* MixTitle = "mix";

    // Set by the template.
    Engine::ObjectRef<ExTmpText> title;
    Engine::ObjectRef<Engine::GameObject> mixExplain;
    Engine::ObjectRef<Engine::GameObject> mashupExplain;
    Engine::ObjectRef<ExButton> avatarBtn;
    Engine::ObjectRef<ExButton> choiceBtn;
    Engine::ObjectRef<ExButton> historyBtn;
    Engine::ObjectRef<ExButton> listBtn;
    Engine::ObjectRef<ExRawImage> hostThumb;
    Engine::ObjectRef<UserInfoItem> hostInfoItem;
    Engine::ObjectRef<ExButton> hostPostButton;
    Engine::ObjectRef<ExButton> hostProfileButton;
    Engine::ObjectRef<Engine::GameObject> followerStatus;
    Engine::ObjectRef<Engine::GameObject> followingStatus;
    Engine::ObjectRef<Engine::GameObject> friendStatus;
    Engine::ObjectRef<Engine::GameObject> fanJoinedStatus;
    Engine::ObjectRef<Engine::GameObject> campaignObject;

    CollabConfirmView();
    ~CollabConfirmView() override;

    // uiEvent is Post::UiEvent::Mashup or Mix; the host may be null.
    void Setup(Post::UiEvent uiEvent, const std::string& hostThumbUrl, HostInfo hostInfo,
               std::vector<std::string> hostAvatarNames);
    void SetCampaignObjectActive(bool active);
    bool IsMix() const { return isMix; }

    Engine::Rx::Observable<Engine::Rx::Unit> HostPostButtonObs() const;
    Engine::Rx::Observable<Engine::Rx::Unit> HostProfileButtonObs() const;
    // isMix of each list tap.
    Engine::Rx::Observable<bool> ListObs() const { return listSubject; }
    // (isMix, the new post's kind) of each start tap.
    Engine::Rx::Observable<std::pair<bool, NewPostType>> CollabObs() const { return collabSubject; }

    static void RegisterTemplate();

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    void ShowRelation(const ClientUser::IReadOnlyClientUserModel& host);

    Engine::Rx::Subject<bool> listSubject;
    Engine::Rx::Subject<std::pair<bool, NewPostType>> collabSubject;
    bool isMix = false;
    Engine::CompositeDisposable disposables;
    // The start, list taps of the current opening; Setup leaves them alone.
    Engine::CompositeDisposable tapHandlers;
};

}  // namespace Tamsine::UI
