#pragma once

#include <memory>
#include <string>

#include "app/ui/profile/ProfileRows.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "framework/ui/AsyncScrollListView/AsyncListCellView.h"

namespace Engine {
class RectTransform;
}

namespace Tamsine::UI {
class ExButton;
class ExTmpText;
}  // namespace Tamsine::UI

namespace Tamsine::UI::Profile {

// Another user's follow, message and present buttons. The follow state decides which follow
// button shows and its label; the present button shows while following.
class ProfileOtherUserButtonListItem : public Brivel::AsyncScrollListView::AsyncListCellView {
public:
    using Data = ProfileOtherUserButtonListItemData;

    static constexpr const char* TemplatePath = "UI/Profile/ListItem/ProfileOtherUserButtonListItem";
    static constexpr float RowHeight = 110;
    static constexpr const char* MessageText = "メッセージ";
    static constexpr const char* PresentText = "プレゼント";

    // What the row shows for one follow state.
    struct ButtonState {
        bool followButtonShown = false;
        // The unfollow and present buttons.
        bool followingButtonsShown = false;
        const char* label = "";
    };
    static ButtonState StateOf(bool following, bool followed);

    // Set by the template.
    Engine::ObjectRef<ExButton> followButton;
    Engine::ObjectRef<ExTmpText> followButtonText;
    Engine::ObjectRef<ExButton> unfollowButton;
    Engine::ObjectRef<ExTmpText> unfollowButtonText;
    Engine::ObjectRef<ExButton> presentButton;
    Engine::ObjectRef<ExButton> messageButton;
    // Where the unfollow menu opens.
    Engine::ObjectRef<Engine::RectTransform> overlayTargetRect;

    ProfileOtherUserButtonListItem();
    ~ProfileOtherUserButtonListItem() override;

    Brivel::AsyncScrollListView::RowKind DataType() const override;
    void OnCreate() override;
    Engine::Task<void> UpdateData(std::shared_ptr<Brivel::AsyncScrollListView::AsyncListItemData> data) override;

    Engine::Rx::Observable<Engine::Rx::Unit> OnFollowObs() const;
    Engine::Rx::Observable<Engine::Rx::Unit> OnOpenPresentObs() const;
    Engine::Rx::Observable<Engine::Rx::Unit> OnOpenMessageObs() const;
    // A tap on the button that shows the follow state, with the menu's anchor.
    Engine::Rx::Observable<Engine::ObjectRef<Engine::RectTransform>> OnUnfollowObs() const { return unfollowSubject; }

    static void RegisterTemplate();

protected:
    void OnDestroy() override;

private:
    void Show(bool following, bool followed);

    std::shared_ptr<Data> currentData;
    Engine::Rx::Subject<Engine::ObjectRef<Engine::RectTransform>> unfollowSubject;
    Engine::CompositeDisposable bindDisposables;
    Engine::CompositeDisposable buttons;
    bool created = false;
    bool laidOut = false;
};

}  // namespace Tamsine::UI::Profile
