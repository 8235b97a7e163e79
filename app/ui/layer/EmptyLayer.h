#pragma once

#include <cstdint>
#include <vector>

#include "app/ui/layer/AbstractSubLayer.h"
#include "engine/core/Object.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

namespace Tamsine::UI {

// A plain full-screen screen whose buttons report their index (0-based, in array order); the back
// key reports closeIndex. The splash screen is one without buttons.
class EmptyLayer : public AbstractSubLayer {
public:
    // Set by the template.
    bool closeClicked = false;
    std::int32_t closeIndex = -1;
    std::vector<Engine::ObjectRef<Engine::Button>> buttons;
    Engine::ObjectRef<Engine::GameObject> infoFrameScene;

    // Ends when the screen starts closing.
    Engine::Rx::Observable<std::int32_t> SelectObservable() const { return selectSubject; }
    std::int32_t CloseIndex() const { return closeIndex; }
    void SetVisibleScene(bool isVisible);

protected:
    Engine::Task<void> OnOpen() override;
    Engine::Task<void> OnClose(bool force) override;
    void OnBack(BackReason reason) override;

private:
    void Select(std::int32_t index);

    Engine::Rx::Subject<std::int32_t> selectSubject;
};

}  // namespace Tamsine::UI
