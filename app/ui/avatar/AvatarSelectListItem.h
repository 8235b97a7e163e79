#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/MonoBehaviour.h"
#include "framework/ui/IListItem.h"

namespace Engine {
class GameObject;
class RawImage;
class RectTransform;
}  // namespace Engine

namespace Tamsine {
class AvatarInfo;
}

namespace Tamsine::UI {
class ExButton;
class ExTmpText;
}  // namespace Tamsine::UI

namespace Tamsine::UI::Avatar {

// The ids of the avatars already placed in the picture.
using DisplayedAvatarIds = std::vector<std::int64_t>;
// The record of an element, or null.
using AvatarInfoSource = std::function<std::shared_ptr<AvatarInfo>(int index)>;

// A cell of the choose-avatar list: the avatar's picture and name, and a badge with a disabled
// button while the avatar is already placed in the picture.
class AvatarSelectListItem : public Engine::MonoBehaviour, public Brivel::UI::IListItem {
public:
    // Set by the template.
    Engine::ObjectRef<ExButton> button;
    Engine::ObjectRef<Engine::RawImage> thumbImage;
    Engine::ObjectRef<Engine::GameObject> nameArea;
    Engine::ObjectRef<ExTmpText> nameText;
    Engine::ObjectRef<Engine::GameObject> displayedBadge;

    AvatarSelectListItem();
    ~AvatarSelectListItem() override;

    // Hides the badge.
    void Initialize(AvatarInfoSource getSource, Engine::Rx::ReadOnlyReactiveProperty<DisplayedAvatarIds> displayedAvatarIdsRp);

    Engine::RectTransform* RectTransform() override;
    bool UpdateData(int index) override;
    void Release() override;
    bool DataEquals(int index) override;

    // Clicks while a record is bound, as its avatar id. Completes when the cell is destroyed.
    Engine::Rx::Observable<std::int64_t> SelectObservable() const { return selectSubject; }
    const std::shared_ptr<AvatarInfo>& Record() const { return record; }

protected:
    void OnDestroy() override;

private:
    void ListenToButton();

    AvatarInfoSource getSource;
    Engine::Rx::ReadOnlyReactiveProperty<DisplayedAvatarIds> displayedAvatarIdsRp;
    std::shared_ptr<AvatarInfo> record;
    Engine::CompositeDisposable subscriptions;
    Engine::Disposable buttonSubscription;
    Engine::Rx::Subject<std::int64_t> selectSubject;
    Engine::RectTransform* rect = nullptr;
};

}  // namespace Tamsine::UI::Avatar
