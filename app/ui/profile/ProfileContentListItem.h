#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/profile/ProfileRows.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"

namespace Engine {
class GameObject;
class Texture;
}  // namespace Engine

namespace Tamsine {
class AvatarInfo;
}

namespace Tamsine::UI {
class ExButton;
class ExRawImage;
class ExTmpText;
class LoginStatusItem;
}  // namespace Tamsine::UI

namespace Tamsine::UI::Profile {

class ProfileAvatarUiGroup;

// The header card of a profile: picture, name, "@" id, login state, the post, follower and
// following counts, the self-introduction that folds at maxCommentHeight, and the avatars.
class ProfileContentListItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    using Data = ProfileContentListItemData;

    static constexpr const char* TemplatePath = "UI/Profile/ListItem/ProfileContentListItem";
    static constexpr const char* FoldedText = "もっと見る";
    static constexpr const char* UnfoldedText = "閉じる";
    static constexpr const char* Ellipsis = "...";

    // Set by the template.
    std::vector<Engine::ObjectRef<ProfileAvatarUiGroup>> avatarUiGroups;
    Engine::ObjectRef<ExRawImage> thumbImage;
    Engine::ObjectRef<LoginStatusItem> loginStatusItem;
    Engine::ObjectRef<ExTmpText> postCountText;
    Engine::ObjectRef<ExTmpText> followerCountText;
    Engine::ObjectRef<ExButton> followerListButton;
    Engine::ObjectRef<ExTmpText> followingCountText;
    Engine::ObjectRef<ExButton> followingListButton;
    Engine::ObjectRef<ExTmpText> userNameText;
    Engine::ObjectRef<Engine::GameObject> fanIcon;
    Engine::ObjectRef<ExTmpText> userIdText;
    Engine::ObjectRef<ExTmpText> commentText;
    Engine::ObjectRef<ExButton> commentFoldButton;
    Engine::ObjectRef<ExTmpText> commentFoldButtonText;
    std::shared_ptr<Engine::Texture> defaultThumb;
    float maxCommentHeight = 145;
    // The card's vertical plan: where the self-introduction starts, the fold button's row, the
    // avatar row and the space under it.
    float commentTop = 0;
    float foldRowHeight = 0;
    Engine::ObjectRef<Engine::GameObject> avatarRoot;
    float avatarRowHeight = 0;
    float bottomPadding = 0;

    ProfileContentListItem();
    ~ProfileContentListItem() override;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    // Shows the avatars in the first group with as many slots; none when no group fits.
    void UpdateAvatars(const std::vector<std::shared_ptr<AvatarInfo>>& infos);

    // The shown user's name, on a tap on the follower or the following count.
    Engine::Rx::Observable<std::string> OnFollowerListObs() const { return followerListSubject; }
    Engine::Rx::Observable<std::string> OnFollowingListObs() const { return followingListSubject; }
    Engine::Rx::ReadOnlyReactiveProperty<bool> IsCommentFolded() const { return isCommentFolded; }
    const std::shared_ptr<Data>& CurrentData() const { return currentData; }
    // Whether the fold button shows (the self-introduction was shortened).
    bool IsFoldButtonShown() const;
    // A tap on the fold button.
    void ToggleFold();
    // While a binding takes the record's first values; the binding lays the card out itself.
    bool IsBinding() const { return isBinding; }

    static void RegisterTemplate();

protected:
    void OnDestroy() override;

private:
    void ApplyComment(const std::string& comment);
    void ShortenComment();
    void SetName(const std::string& name);
    void SetPlayerId(const std::string& id);
    // Places the self-introduction, the fold row and the avatars under each other and sets the
    // card's height.
    void Relayout();

    std::shared_ptr<Data> currentData;
    Engine::Rx::ReactiveProperty<bool> isCommentFolded{true};
    std::string currentName;
    bool hasName = false;
    std::string currentPlayerId;
    bool hasPlayerId = false;
    std::string currentComment;
    std::vector<std::shared_ptr<AvatarInfo>> currentAvatarInfos;
    Engine::Rx::Subject<std::string> followerListSubject;
    Engine::Rx::Subject<std::string> followingListSubject;
    Engine::SerialDisposable thumbLoad;
    // Cleared at the start of each binding.
    Engine::CompositeDisposable bindDisposables;
    Engine::CompositeDisposable avatarDisposables;
    Engine::CompositeDisposable buttons;
    bool created = false;
    // While a binding takes the first values of the record's observables.
    bool isBinding = false;
};

}  // namespace Tamsine::UI::Profile
