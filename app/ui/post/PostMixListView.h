#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "app/post/PostInfo.h"
#include "app/ui/post/PostThumbListView.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"

namespace Engine {
class GameObject;
}

namespace Tamsine::UI {

class ExButton;
class ExRawImage;
class ExTmpText;
class FollowButton;
class UserInfoItem;

// The collaborations of one post as a grid, under a header with the original post and its owner.
// The list holds the original first: the grid leaves it out and the header shows it.
class PostMixListView final : public PostThumbListView {
public:
    static constexpr const char* PostCountFormat = "{0}件";

    // Set by the template.
    Engine::ObjectRef<ExRawImage> mainThumb;
    Engine::ObjectRef<ExButton> thumbBtn;
    Engine::ObjectRef<UserInfoItem> userInfoItem;
    Engine::ObjectRef<ExButton> profileBtn;
    Engine::ObjectRef<FollowButton> followBtn;
    Engine::ObjectRef<ExTmpText> postCountText;
    Engine::ObjectRef<ExButton> mixBtn;
    Engine::ObjectRef<Engine::GameObject> mixIconOn;
    Engine::ObjectRef<Engine::GameObject> mixIconOff;
    Engine::ObjectRef<ExButton> mashupBtn;
    Engine::ObjectRef<Engine::GameObject> mashupIconOn;
    Engine::ObjectRef<Engine::GameObject> mashupIconOff;
    Engine::ObjectRef<Engine::GameObject> userRootObj;
    Engine::ObjectRef<Engine::GameObject> deletedObj;

    PostMixListView();
    ~PostMixListView() override;

    void Setup(std::int32_t sourceCount, GetSource getSource, bool isEmphasizeSelf) override;
    void UpdateCount(std::int32_t sourceCount) override;
    void SetPostCount(std::int32_t count);
    // The header: the original's picture and owner and the buttons the user may use on it.
    void SetupProfile(const std::string& thumbUrl, std::shared_ptr<Post::PostInfo> originalPostInfo,
                      Post::PostInfo::PostType postType);

    Engine::Rx::Observable<Engine::Rx::Unit> OpenProfileObservable() const;
    Engine::Rx::Observable<Engine::Rx::Unit> OpenPostObservable() const;
    // Whether the user may mix (mash up) the original, on each tap.
    Engine::Rx::Observable<bool> OpenMixObservable() const { return mixBtnSubject; }
    Engine::Rx::Observable<bool> OpenMashupObservable() const { return mashupBtnSubject; }
    // (owner mid, owner name) of each follow tap.
    Engine::Rx::Observable<std::pair<std::string, std::string>> OnFollowObservable() const { return followSubject; }

    static void RegisterTemplate();

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnDestroy() override;

private:
    void SetPermissionButtons(Post::PostInfo::PostType postType, const Post::PostInfo& original);

    std::shared_ptr<Engine::CancellationTokenSource> cts;
    std::shared_ptr<Engine::CompositeDisposable> disposables;
    Engine::Rx::Subject<bool> mixBtnSubject;
    Engine::Rx::Subject<bool> mashupBtnSubject;
    Engine::Rx::Subject<std::pair<std::string, std::string>> followSubject;
};

}  // namespace Tamsine::UI
