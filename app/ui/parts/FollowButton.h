#pragma once

#include <optional>

#include "app/utility/graphics/PaletteColorProperty.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/scene/MonoBehaviour.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Tamsine::UI {

class ExButton;
class ExImage;
class ExTmpText;

// The follow button: its label and colours follow two observable flags; the owner sends the
// follow or unfollow request on its taps.
class FollowButton : public Engine::MonoBehaviour {
public:
    static constexpr const char* TemplatePath = "UI/Parts/FollowButton";

    ExButton* button = nullptr;
    ExTmpText* buttonText = nullptr;
    ExImage* buttonImage = nullptr;
    PaletteColorProperty unfollowImageColor;
    PaletteColorProperty unfollowTextColor;
    PaletteColorProperty followImageColor;
    PaletteColorProperty followTextColor;

    Engine::Rx::Observable<Engine::Rx::Unit> OnClickObservable() const;

    // Drops the earlier bindings and follows both flags (either may be absent: false); each value
    // of one redraws with the other's current value.
    void Set(std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> isFollowing,
             std::optional<Engine::Rx::ReadOnlyReactiveProperty<bool>> isFollowed);

    // Label, colours and outline for the pair.
    void Redraw(bool isFollowing, bool isFollowed);

    // A plain button with its label, under "UI/Parts/FollowButton".
    static void RegisterTemplate();
    static Engine::GameObject* BuildTemplate(Engine::Transform* parent);

protected:
    void OnDestroy() override;

private:
    Engine::CompositeDisposable subscriptions_;
};

}  // namespace Tamsine::UI
