#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/audio/WindowSeType.h"
#include "app/define/LayerType.h"
#include "app/define/SubLayerType.h"
#include "app/ui/layer/TransitionType.h"
#include "engine/rx/Observable.h"
#include "engine/rx/Subjects.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "framework/ui/AbstractSubLayer.h"
#include "framework/ui/SafeAreaSize.h"

namespace Engine {
class Canvas;
class GraphicRaycaster;
}  // namespace Engine

namespace Tamsine {

namespace Audio {
class ISePlayer;
}

class SubLayerTransitionRunner;

// The base of the app's screens: the framework's sub-layer keyed by the app's layers and kinds, with
// an opening and a closing transition per template, open and close sounds, show and hide in place,
// and the back key swallowed while a transition runs.
class AbstractSubLayer : public Brivel::UI::AbstractSubLayer<LayerType, SubLayerType> {
public:
    // Set per template.
    TransitionType inTransitionType = TransitionType::None;
    TransitionType outTransitionType = TransitionType::None;
    float inTransitionDuration = 0.1f;
    float outTransitionDuration = 0.1f;
    Audio::WindowSeType openSound = Audio::WindowSeType::None;
    Audio::WindowSeType closeSound = Audio::WindowSeType::None;

    AbstractSubLayer();
    ~AbstractSubLayer() override;

    // Stores the sound-effect player and the safe-area insets every screen uses; set once at
    // start-up. The player is borrowed and must outlive the screens (null plays nothing).
    static void SetStaticMethod(Audio::ISePlayer* sePlayer, Brivel::UI::SafeAreaSize safeArea);
    static Brivel::UI::SafeAreaSize SafeAreaSize();

    // Emits once after every Show transition has ended.
    Engine::Rx::Observable<Engine::Rx::Unit> CompleteTransitionObs() const { return completeTransitionSubject; }

    // The screen's own canvas (null when it has none) and the touch receivers under it, each looked
    // up once.
    Engine::Canvas* GetCanvas();
    const std::vector<Engine::ObjectRef<Engine::GraphicRaycaster>>& GetRaycasters();

    // Shows (activates, takes touches, in-transition) or hides (out-transition, no touches, then
    // deactivates) the open screen without closing it; nothing when it is in that state already.
    // Not awaited: CompleteTransitionObs tells the end.
    void Show(bool active);
    void Show(bool active, TransitionType type);
    // The runner's transition; completed at once before the screen has opened.
    Engine::Task<void> Transition(TransitionType type, bool open);

    // The screen's drawing switch: off while the layer stack says a full screen lies above it,
    // whether or not the screen has a canvas of its own to turn off.
    bool DrawingEnabled() const { return drawingEnabled; }

    // Closes the screen at once, without transition or sound.
    virtual void Dispose();

    void PlaySe(const std::string& key, float delay = 0) const;
    void StopSe(const std::string& key) const;
    void PlayJingle(const std::string& key, float delay = 0) const;

protected:
    // Plays the open sound and runs the opening transition; subclasses call it after their own set-up.
    Engine::Task<void> OnOpen() override;
    // Unless forced: the close sound and the closing transition.
    Engine::Task<void> OnClose(bool force) override;
    // Taken without effect until the running transition has ended; then the screen closes.
    void OnBack(BackReason reason) override;
    void OnDestroy() override;
    // A covered screen stays active (keeping its state and streams); only its own canvas, when it
    // has one, stops drawing.
    void OnNoticeCanBeHidden(bool canHidden) override;
    // Switches the touch receivers under the screen rather than its canvas group.
    void SetHitEnable(bool enable) override;

private:
    std::shared_ptr<SubLayerTransitionRunner> transitionRunner;
    Engine::CancellationToken token;
    Engine::Rx::Subject<Engine::Rx::Unit> completeTransitionSubject;
    bool canvasLookedUp = false;
    Engine::ObjectRef<Engine::Canvas> canvas;
    bool raycastersLookedUp = false;
    std::vector<Engine::ObjectRef<Engine::GraphicRaycaster>> raycasters;
    bool drawingEnabled = true;
};

}  // namespace Tamsine
