#pragma once

#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/rx/Observer.h"
#include "engine/scene/MonoBehaviour.h"
#include "engine/ui/EventInterfaces.h"

namespace Tamsine::Home {

// Reports pointer clicks on its node: a world object with a collider, reached through a camera's
// physics raycaster. One value per click; the stream ends when the component is destroyed.
class ObjectTapHandler final : public Engine::MonoBehaviour, public Engine::IPointerClickHandler {
public:
    ObjectTapHandler();
    ~ObjectTapHandler() override;

    Engine::Rx::Observable<Engine::Rx::Unit> OnTapped() const { return onTapped.AsObservable(); }

    void OnPointerClick(Engine::PointerEventData& eventData) override;

protected:
    void OnDestroy() override;

private:
    Engine::Rx::Subject<Engine::Rx::Unit> onTapped;
};

}  // namespace Tamsine::Home
