#pragma once

#include <cstdint>

#include "app/ui/avatar/AvatarProfileListItem.h"
#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/Template.h"

namespace Brivel::UI {
class LayoutGroup;
}

namespace Tamsine::UI::Avatar {

// The avatar row of a profile. Its opener sets up the layout group with `Create` cells.
class AvatarProfileListView : public AbstractSubLayer {
public:
    // Set by the template.
    Engine::ObjectRef<Brivel::UI::LayoutGroup> layoutGroup;
    Engine::ObjectRef<AvatarProfileListItem> itemTemplate;
    Engine::Template<AvatarProfileListItem> itemSource;
    AvatarInfoSource getSource;

    // A new cell under the group bound to `getSource`, its choices forwarded to SelectObservable.
    AvatarProfileListItem* Create();
    Engine::Rx::Observable<std::int64_t> SelectObservable() const { return selectSubject; }

protected:
    Engine::Task<void> OnOpen() override;
    void OnDestroy() override;

private:
    Engine::Rx::Subject<std::int64_t> selectSubject;
    Engine::CompositeDisposable disposables;
};

}  // namespace Tamsine::UI::Avatar
