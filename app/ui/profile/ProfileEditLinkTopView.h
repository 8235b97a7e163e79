#pragma once

#include <cstdint>
#include <vector>

#include "app/ui/layer/AbstractSubLayer.h"
#include "app/ui/profile/ProfileLinkEditItem.h"
#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Template.h"

namespace Engine {
class Transform;
}

namespace Tamsine::UI {
class ExButton;
class ExImage;
class ExTmpText;
}  // namespace Tamsine::UI

namespace Tamsine::UI::Profile {

// The own link list ("UI/Profile/EditView/Link/ProfileLinkView", 100): one row per link with its
// edit button, and the add button, which turns the disabled colour once the list is full.
class ProfileEditLinkTopView : public AbstractSubLayer {
public:
    // Set by the template.
    Engine::ObjectRef<ExButton> linkAddButton;
    Engine::ObjectRef<ExImage> linkAddButtonImage;
    Engine::ObjectRef<ExTmpText> linkAddButtonText;
    // The hidden sample row, the template rows are made from, and where they go.
    Engine::ObjectRef<ProfileLinkEditItem> linkItemPrefab;
    Engine::Template<ProfileLinkEditItem> linkItemSource;
    Engine::ObjectRef<Engine::Transform> linkItemParent;
    int maxLinkCount = 5;
    PaletteColorProperty addEnableColor;
    PaletteColorProperty addDisableColor;

    ProfileEditLinkTopView();
    ~ProfileEditLinkTopView() override;

    static void RegisterTemplate();

    int MaxLinkCount() const { return maxLinkCount; }
    // The row id of the edit button pressed.
    Engine::Rx::Observable<std::int32_t> OnClickLinkEditObs() const { return linkEditSubject; }
    // Taps on the add button while the list has room, and while it is full.
    Engine::Rx::Observable<Engine::Rx::Unit> OnClickLinkAddObs() const { return linkAddSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> OnClickLinkAddDisableObs() const { return linkAddDisableSubject; }

    // The rows for `items`, in order, replacing the earlier ones.
    void Setup(const std::vector<ProfileLinkEditItem::LinkItem>& items);
    void AddLinkItem(const ProfileLinkEditItem::LinkItem& item);
    void CheckAddButtonActive();
    void DeleteAllItems();

    bool IsAddEnable() const { return isAddEnable; }
    const std::vector<Engine::ObjectRef<ProfileLinkEditItem>>& LinkItemObjects() const { return linkItemObjects; }

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    std::vector<Engine::ObjectRef<ProfileLinkEditItem>> linkItemObjects;
    bool isAddEnable = true;
    Engine::Rx::Subject<std::int32_t> linkEditSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> linkAddSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> linkAddDisableSubject;
    // The rows' edit buttons; dropped with the rows.
    Engine::CompositeDisposable rowSubscriptions;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI::Profile
