#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/avatar/AvatarSelectListItem.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Template.h"

namespace Engine {
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace Engine

namespace Brivel::UI {
class LayoutGroup;
class LayoutGroupScrollRect;
}  // namespace Brivel::UI

namespace Tamsine::UI {
class ExToggle;
}

namespace Tamsine::UI::Avatar {

// The choose-avatar screen: the records in a virtualised row, a title and a subtitle, an optional
// reset-outfit toggle and a back button. Choosing an avatar emits its id and closes the screen.
class AvatarSelectListView : public AbstractSubLayer {
public:
    // Set by the template. `itemTemplate` is the hidden sample cell whose size the elements take;
    // `itemSource` makes the cells.
    Engine::ObjectRef<Engine::ScrollRect> scrollRect;
    Engine::ObjectRef<Brivel::UI::LayoutGroupScrollRect> layoutGroupScrollRect;
    Engine::ObjectRef<AvatarSelectListItem> itemTemplate;
    Engine::Template<AvatarSelectListItem> itemSource;
    Engine::ObjectRef<ExTmpText> titleText;
    Engine::ObjectRef<ExTmpText> subTitleText;
    Engine::ObjectRef<ExButton> backButton;
    Engine::ObjectRef<Engine::GameObject> optionArea;
    Engine::ObjectRef<ExToggle> resetToggle;
    // The tutorial pointer.
    Engine::ObjectRef<Engine::RectTransform> pointerRect;

    AvatarSelectListView();
    ~AvatarSelectListView() override;

    AvatarSelectListView& Setup(AvatarInfoSource getSource, int sourceCount);
    AvatarSelectListView& SetTitle(const std::string& title);
    AvatarSelectListView& SetSubTitle(const std::string& subTitle);
    AvatarSelectListView& SetDisplayedBadges(std::vector<std::int64_t> displayedAvatarIds);
    void SetResetOption(bool isOn);
    AvatarSelectListView& ShowBackButton(bool show);
    // Moves the pointer over the first element whose record exists and whose avatar is not placed
    // yet; unmoved when there is none.
    Engine::RectTransform* GetFirstSelectableButtonTopRectTransform();

    Engine::Rx::Observable<std::int64_t> SelectObservable() const { return selectSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> BackObservable() const { return backSubject; }
    Engine::Rx::Observable<Engine::Rx::Unit> CurtainCloseObservable() const { return curtainCloseSubject; }
    Engine::Rx::Observable<bool> ResetOptionObservable() const;

    Brivel::UI::LayoutGroup* LayoutGroup();

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnBack(BackReason reason) override;
    void OnDestroy() override;

private:
    Brivel::UI::IListItem* Create();
    void EndStreams();

    AvatarInfoSource getSource;
    int sourceCount = 0;
    Engine::Rx::ReactiveProperty<DisplayedAvatarIds> displayedAvatarIdsRp{DisplayedAvatarIds{}};
    Engine::Rx::Subject<std::int64_t> selectSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> backSubject;
    Engine::Rx::Subject<Engine::Rx::Unit> curtainCloseSubject;
    Engine::CompositeDisposable disposables;
    bool streamsEnded = false;
};

}  // namespace Tamsine::UI::Avatar
