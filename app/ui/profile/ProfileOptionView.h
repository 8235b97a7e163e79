#pragma once

#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"

namespace Tamsine::UI {
class ExButton;
}

namespace Tamsine::UI::Profile {

// The profile's small option sheet ("UI/Profile/ProfileOptionView", 106): one button that removes
// the shown user from the own followers.
class ProfileOptionView : public AbstractSubLayer {
public:
    static constexpr const char* DeleteFollowerText = "フォロワーから削除";

    // Set by the template.
    Engine::ObjectRef<ExButton> deleteFollowerButton;

    ProfileOptionView();
    ~ProfileOptionView() override;

    Engine::Rx::Observable<Engine::Rx::Unit> OnClickDeleteFollowerObs() const;
};

}  // namespace Tamsine::UI::Profile
