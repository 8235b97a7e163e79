#pragma once

#include <memory>
#include <string>

#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"

namespace Engine {
class GameObject;
class Texture;
}  // namespace Engine

namespace Brivel::UI {
class NativeText;
}

namespace Tamsine::ClientUser {
class IReadOnlyProfileBasicModel;
}

namespace Tamsine::UI {

class ExButton;
class ExRawImage;
class ExTmpText;

// Asks whether to send a join request to a user's fan club, with a follow of that user when the
// signed-in user does not follow them yet. The caller handles JoinObs and closes the dialog; the
// back key closes it without a request.
class FanJoinDialog : public AbstractSubLayer {
public:
    static constexpr const char* JoinLabel = "参加リクエストを送る";
    static constexpr const char* FollowPrefix = "フォロー＆";
    static constexpr const char* FollowText = "フォローしていません";
    static constexpr const char* FriendText = "相互フォロー";
    static constexpr const char* FollowingText = "フォロー中";

    // Set by the template.
    Engine::ObjectRef<ExButton> joinBtn;
    Engine::ObjectRef<ExTmpText> joinBtnLabel;
    Engine::ObjectRef<ExRawImage> thumb;
    std::shared_ptr<Engine::Texture> defaultThumb;
    Engine::ObjectRef<Brivel::UI::NativeText> userName;
    Engine::ObjectRef<ExTmpText> userId;
    Engine::ObjectRef<Engine::GameObject> followLabel;
    Engine::ObjectRef<Engine::GameObject> followStatus;
    Engine::ObjectRef<ExTmpText> followStatusLabel;
    float nameMaxWidth = 0;

    FanJoinDialog();
    ~FanJoinDialog() override;

    // Fills the dialog from the profile; the thumbnail follows the profile's picture until the
    // dialog ends. A null profile leaves the user's part empty.
    void Setup(const std::shared_ptr<const ClientUser::IReadOnlyProfileBasicModel>& profile, bool isFollowing,
               bool isFollowed, bool withFollow);
    // A unit on each click of the join button after Setup.
    Engine::Rx::Observable<Engine::Rx::Unit> JoinObs() const { return joinSubject; }

    static std::string JoinLabelFor(bool isFollowing, bool withFollow);
    static std::string FollowStatusFor(bool isFollowed);

    static void RegisterTemplate();

protected:
    void OnDestroy() override;

private:
    void ShowThumb(const std::string& url, std::shared_ptr<Engine::Texture> texture);

    Engine::Rx::Subject<Engine::Rx::Unit> joinSubject;
    Engine::SerialDisposable thumbWatch;
    Engine::SerialDisposable thumbLoad;
};

}  // namespace Tamsine::UI
