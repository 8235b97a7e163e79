#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/ui/avatar/AvatarProfileListItem.h"
#include "app/ui/avatar/AvatarSelectListItem.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/profile/ProfileThumb.h"
#include "engine/core/DateTime.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Template.h"

namespace Engine {
class Texture;
}

namespace Brivel::UI {
class LayoutGroupScrollRect;
}

namespace Tamsine::UI {
class ExButton;
class ExRawImage;
class ExTmpText;
}  // namespace Tamsine::UI

namespace Tamsine::UI::Profile {

// The own profile's edit menu ("UI/Profile/ProfileEditView", 104): the picture, name, user id with
// its caution, self-introduction, number of links and the own avatars, each with its edit button.
class ProfileEditView : public AbstractSubLayer {
public:
    static constexpr const char* IdCautionText = "ユーザーIDは、一度変更すると60日間変更ができません。";
    // Ours, so the only markup these texts carry; {0} is the next date in local time.
    static constexpr const char* IdNextDateText = "次回は、<color=#525D73>{0:yyyy/MM/dd HH:mm}</color>以降に変更できます。";

    // Set by the template.
    Engine::ObjectRef<ExRawImage> thumbImage;
    Engine::ObjectRef<ExButton> thumbImageButton;
    Engine::ObjectRef<ExButton> thumbEditButton;
    std::shared_ptr<Engine::Texture> defaultThumb;
    Engine::ObjectRef<ExTmpText> nameText;
    Engine::ObjectRef<ExTmpText> idText;
    Engine::ObjectRef<ExTmpText> idCautionText;
    Engine::ObjectRef<ExTmpText> commentText;
    Engine::ObjectRef<ExTmpText> linkCountText;
    Engine::ObjectRef<ExButton> nameEditButton;
    Engine::ObjectRef<ExButton> idEditButton;
    Engine::ObjectRef<ExButton> commentEditButton;
    Engine::ObjectRef<ExButton> editLinkButton;
    Engine::ObjectRef<Brivel::UI::LayoutGroupScrollRect> scrollGroup;
    // The hidden sample whose size the avatar elements take, and the template they are made from.
    Engine::ObjectRef<Avatar::AvatarProfileListItem> itemPrefab;
    Engine::Template<Avatar::AvatarProfileListItem> itemSource;

    ProfileEditView();
    ~ProfileEditView() override;

    void Setup(Engine::Rx::ReadOnlyReactiveProperty<ProfileThumbValue> thumbRp,
               Engine::Rx::ReadOnlyReactiveProperty<std::string> nameRp,
               Engine::Rx::ReadOnlyReactiveProperty<std::string> idRp,
               Engine::Rx::ReadOnlyReactiveProperty<Engine::DateTime> idAvailableTimeRp,
               Engine::Rx::ReadOnlyReactiveProperty<std::string> commentRp,
               Engine::Rx::ReadOnlyReactiveProperty<std::int32_t> linkCountRp, Avatar::AvatarInfoSource getSource,
               std::int32_t sourceCount);

    Engine::Rx::Observable<Engine::Rx::Unit> OnClickThumbEditObs() const;
    Engine::Rx::Observable<Engine::Rx::Unit> OnClickThumbImageEditObs() const;
    Engine::Rx::Observable<Engine::Rx::Unit> OnClickNameEditObs() const;
    Engine::Rx::Observable<Engine::Rx::Unit> OnClickCommentEditObs() const;
    Engine::Rx::Observable<Engine::Rx::Unit> OnClickLinkEditObs() const;
    // Taps on the user-id edit button while the id may be changed.
    Engine::Rx::Observable<Engine::Rx::Unit> OnClickIdEditObs() const;
    // The avatar id of a tapped avatar.
    Engine::Rx::Observable<std::int64_t> SelectObservable() const { return selectSubject; }

    // Whether the last change lies far enough back: idAvailableTime is before the server's now.
    bool canEditId() const;
    Engine::DateTime IdAvailableTime() const { return idAvailableTime; }
    // The caution for an id that may be changed again at `availableTime` (UTC), seen at `now`.
    static std::string CautionTextOf(Engine::DateTime availableTime, Engine::DateTime now);

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    void SetupAvatarList(std::int32_t sourceCount);
    Avatar::AvatarProfileListItem* CreateAvatarItem();
    void SetComment(const std::string& comment);

    Avatar::AvatarInfoSource getSource;
    Engine::DateTime idAvailableTime = Engine::DateTime::MinValue;
    Engine::Rx::Subject<std::int64_t> selectSubject;
    Engine::SerialDisposable thumbLoad;
    Engine::CompositeDisposable setupDisposables;
    // The avatar cells' taps; they live as long as the cells.
    Engine::CompositeDisposable itemDisposables;
};

}  // namespace Tamsine::UI::Profile
